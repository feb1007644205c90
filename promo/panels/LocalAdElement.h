#pragma once
// The small recommendation card some panels carry: an entry of kind 1 with its
// picture, icon, name and description. Picking the picture opens the store
// page and hides the card; an entry without a picture hides the card.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "promo/moregame/MoreGameItem.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace promo {

class LocalAdElement : public engine::Clonable<LocalAdElement> {
 public:
  // Fills the card with a drawn entry (kind 1; `mustOne` as the panel asks);
  // false and hidden when there is none or it has no picture.
  bool Refresh(bool mustOne = false);
  bool Show(const MoreGameItem& item);
  void OnClick();

  // Builds a card under `parent` (children "AdImage", "Icon", "NameText", "DescText").
  static LocalAdElement* Build(engine::Node* parent, engine::Vec2 position, engine::Vec2 size = {600, 260});

  std::optional<MoreGameItem> moreGameItem;

  void Awake() override;
};

}  // namespace promo
