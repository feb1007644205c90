/*
 * Fills a recommendation card placed inside another panel and handles the pick of its picture.
 * Build makes the child nodes, Awake connects the picture's button, Refresh draws an entry and
 * Show writes it into the children, which are found by name. The card is hidden rather than
 * destroyed when it has nothing to offer, so a later Refresh can bring it back.
 */
#include "promo/panels/LocalAdElement.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "promo/moregame/MoreGameManager.h"
#include "promo/panels/MoreGameDisplay.h"
#include "shell/ui/PanelStyle.h"

namespace promo {

using engine::Node;
namespace style = shell::style;

void LocalAdElement::Awake() {
  Node* picture = GetNode() ? GetNode()->Find("AdImage") : nullptr;
  auto* b = picture ? picture->GetComponent<engine::Button>() : nullptr;
  if (!b) return;
  // Leaves one handler on the button even if Awake meets one that was subscribed before.
  b->OnClick.Clear();
  // The button's handler may outlive this component; the weak handle then yields null and the
  // click does nothing.
  engine::Weak<LocalAdElement> self(this);
  b->OnClick.Subscribe([self] {
    if (auto* e = self.Get()) e->OnClick();
  });
}

bool LocalAdElement::Refresh(bool mustOne) {
  MoreGameManager* m = MoreGameManager::Instance();
  std::optional<MoreGameItem> item = m ? m->GetRandomMoreGameItem(1, mustOne) : std::nullopt;
  if (!item) {
    if (GetNode()) GetNode()->SetActive(false);
    return false;
  }
  return Show(*item);
}

bool LocalAdElement::Show(const MoreGameItem& item) {
  Node* n = GetNode();
  engine::World* world = GetWorld();
  if (!n || !world) return false;
  // Stored before the picture check, so a card hidden for lack of a picture still holds this
  // entry.
  moreGameItem = item;
  const MoreGameDisplay d = DescribeMoreGame(*world, item);
  if (!d.picture) {
    n->SetActive(false);
    return false;
  }
  // Brings back a card that an earlier Refresh or a click had hidden.
  n->SetActive(true);
  // A child missing from the card is skipped, so a layout without an icon, for instance, still
  // works.
  auto set = [n](const char* child, auto&& f) {
    if (Node* c = n->Find(child)) f(c);
  };
  set("AdImage", [&](Node* c) {
    if (auto* img = c->GetComponent<engine::Image>()) img->SetSprite(d.picture);
  });
  set("Icon", [&](Node* c) {
    c->SetActive(d.icon != nullptr);
    if (auto* img = c->GetComponent<engine::Image>()) img->SetSprite(d.icon);
  });
  set("NameText", [&](Node* c) {
    if (auto* t = c->GetComponent<engine::Text>()) t->SetText(d.name);
  });
  set("DescText", [&](Node* c) {
    // Also switches the child on again when the next entry does have a description.
    c->SetActive(!d.desc.empty());
    if (auto* t = c->GetComponent<engine::Text>()) t->SetText(d.desc);
  });
  return true;
}

void LocalAdElement::OnClick() {
  if (!moreGameItem) return;
  MarkMoreGameClicked(*moreGameItem);
  if (MoreGameManager* m = MoreGameManager::Instance()) m->OnClick(&*moreGameItem, "_LocalAdElement");
  if (GetNode()) GetNode()->SetActive(false);
}

LocalAdElement* LocalAdElement::Build(Node* parent, engine::Vec2 position, engine::Vec2 size) {
  Node* card = parent->CreateChild("LocalAdElement");
  card->SetSize(size);
  card->SetAnchoredPosition(position);
  card->AddComponent<engine::Image>()->SetColor(style::Divider);
  Node* picture = card->CreateChild("AdImage");
  // A 16:9 box at 80 % of the card's height: at the default height of 260 it is 208 high and about
  // 370 wide, with a left margin of 26.
  picture->SetSize({size.y * 16 / 9 * 0.8f, size.y * 0.8f});
  picture->SetAnchors({0, 0.5f}, {0, 0.5f});
  picture->SetPivot({0, 0.5f});
  picture->SetAnchoredPosition({size.y * 0.1f, 0});
  picture->AddComponent<engine::Image>()->SetPreserveAspect(true);
  picture->AddComponent<engine::Button>();
  // The icon, then the name on one line and its description wrapped below it,
  // all inside the card.
  const float iconSize = std::min(56.f, size.y * 0.5f);
  // Picture width plus two margins of a tenth of the height: at 260 that is 370 + 52, so the icon
  // starts at about 422.
  const float iconX = size.y * 0.2f + picture->Size().x;
  Node* icon = card->CreateChild("Icon");
  icon->SetSize({iconSize, iconSize});
  icon->SetAnchors({0, 0.5f}, {0, 0.5f});
  icon->SetPivot({0, 0.5f});
  icon->SetAnchoredPosition({iconX, 0});
  icon->AddComponent<engine::Image>()->SetRaycastTarget(false);
  const float textX = iconX + iconSize + 12;
  // What is left after the icon, a gap of 12 and a right margin of 16. At the default 600 x 260
  // the text starts near 490 and gets about 94 units; at that height a card needs more than about
  // 506 in width to have room for text.
  const float textW = size.x - textX - 16;
  auto label = [&](const char* name, float y, float h, int fontSize, engine::Color c, bool wrap) {
    Node* t = card->CreateChild(name);
    t->SetAnchors({0, 0.5f}, {0, 0.5f});
    t->SetPivot({0, 0.5f});
    t->SetSize({textW, h});
    t->SetAnchoredPosition({textX, y});
    auto* text = t->AddComponent<engine::Text>();
    text->SetFont(style::Font);
    text->SetFontSize(fontSize);
    // Text may shrink to three quarters of its size but not below 14: the description's 20 goes
    // down to 15.
    text->SetBestFit(true, std::max(14, fontSize * 3 / 4), fontSize);
    text->SetWrap(wrap);
    text->SetColor(c);
    text->SetAlignment(wrap ? engine::TextAnchor::UpperLeft : engine::TextAnchor::MiddleLeft);
    text->SetRaycastTarget(false);
  };
  // At height 260 the name covers 23 to 112 above the middle and the description 13 down to -117,
  // so the two do not overlap and both stay within the card's ±130.
  label("NameText", size.y * 0.26f, size.y * 0.34f, style::BodySize, style::Ink, false);
  label("DescText", -size.y * 0.2f, size.y * 0.5f, 20, style::InkSoft, true);
  // Added last, so the picture and its button exist by the time Awake looks for them.
  return card->AddComponent<LocalAdElement>();
}

}  // namespace promo
