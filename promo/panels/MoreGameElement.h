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
  static constexpr engine::Color kOddRowColor{0.0196f, 0.7843f, 0.1882f, 1};

  void Setup(const MoreGameItem& item, int index);
  void OnClick();

  MoreGameItem moreGameItem;
  int Index = 0;

  void Awake() override;
};

}  // namespace promo
