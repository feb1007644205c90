#pragma once
// One row of the more-games list: the game's icon and name, the "new" badge
// when it is hot, and a download button; rows with an odd index are green with
// the blue button. Clicking the row opens the game's store page.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "promo/moregame/MoreGameItem.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace promo {

class MoreGameElement : public engine::Clonable<MoreGameElement> {
 public:
  // Odd rows: the table's felt green laid lightly (15 %) over the sheet, a
  // calm stripe that keeps the names and the green icons readable.
  static constexpr engine::Color kOddRowColor = engine::Color::Rgb255(217, 228, 219);

  void Setup(const MoreGameItem& item, int index);
  void OnClick();

  MoreGameItem moreGameItem;
  int Index = 0;

  void Awake() override;
};

}  // namespace promo
