/*
 * Drives one list row: Setup writes an entry into the row's children, and a click passes the row's
 * own copy of that entry to the manager. Children are looked up by name, so those names must match
 * what the row template creates.
 */
#include "promo/panels/MoreGameElement.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "promo/moregame/MoreGameManager.h"
#include "promo/panels/MoreGameDisplay.h"

namespace promo {

void MoreGameElement::Awake() {
  engine::Node* n = GetNode();
  auto* b = n->GetComponent<engine::Button>();
  // A row without a button of its own gets no handlers, its download button included.
  if (!b) return;
  b->OnClick.Clear();
  engine::Weak<MoreGameElement> self(this);
  b->OnClick.Subscribe([self] {
    if (auto* e = self.Get()) e->OnClick();
  });
  if (engine::Node* download = n->Find("BtnDownload"))
    if (auto* db = download->GetComponent<engine::Button>()) {
      db->OnClick.Clear();
      // Leads to the same OnClick as the row, so it makes no difference which of the two is hit.
      db->OnClick.Subscribe([self] {
        if (auto* e = self.Get()) e->OnClick();
      });
    }
}

void MoreGameElement::Setup(const MoreGameItem& item, int index) {
  // Kept ahead of the node and world check, so a click has its entry even when the visuals could
  // not be filled.
  moreGameItem = item;
  Index = index;
  engine::Node* n = GetNode();
  engine::World* world = GetWorld();
  if (!n || !world) return;
  // Odd rows take the green stripe; every row the same rounded
  // "btn_blue" download button, so that the rows match.
  if (index % 2 == 1)
    if (auto* bg = n->GetComponent<engine::Image>()) bg->SetColor(kOddRowColor);
  // If any step of this chain fails, the button keeps the look of its template. White replaces the
  // template's colour so that the sprite shows untinted.
  if (engine::Node* download = n->Find("BtnDownload"))
    if (auto* img = download->GetComponent<engine::Image>())
      if (auto* res = world->FindService<engine::Resources>())
        if (auto sprite = res->GetSpriteByName("GameOver", "btn_blue")) {
          img->SetSprite(sprite);
          img->SetColor(engine::Color::White());
        }
  const MoreGameDisplay d = DescribeMoreGame(*world, item);
  if (engine::Node* icon = n->Find("Icon"))
    if (auto* img = icon->GetComponent<engine::Image>()) {
      img->SetSprite(d.icon);
      // An entry without an icon hides the node instead of leaving a blank image.
      icon->SetActive(d.icon != nullptr);
    }
  if (engine::Node* name = n->Find("NameText"))
    if (auto* t = name->GetComponent<engine::Text>()) t->SetText(d.name);
  if (engine::Node* hot = n->Find("NewBadge")) hot->SetActive(item.IsHot);
}

void MoreGameElement::OnClick() {
  // Unlike the recommendation panels, a pick here does not call MarkMoreGameClicked.
  if (MoreGameManager* m = MoreGameManager::Instance()) m->OnClick(&moreGameItem, "_MoreGameItem");
}

}  // namespace promo
