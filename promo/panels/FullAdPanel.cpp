/*
 * Presents one promoted game in a popup and sends the pick on to the store. ShowRecommandAd draws
 * an entry, opens the panel if none exists and passes the entry to Show(item), which either fills
 * the widgets or closes the panel. The static instance_ set in Awake links the freshly opened
 * panel to its caller.
 */
#include "promo/panels/FullAdPanel.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "promo/moregame/MoreGameManager.h"
#include "promo/panels/MoreGameDisplay.h"
#include "shell/ui/PanelKit.h"
#include "shell/ui/PanelStyle.h"

namespace promo {

using engine::Node;
namespace kit = shell::kit;
namespace style = shell::style;

bool FullAdPanel::ShowRecommandAd(engine::World& world) {
  MoreGameManager* m = MoreGameManager::Instance();
  std::optional<MoreGameItem> item = m ? m->GetRandomMoreGameItem(1, false) : std::nullopt;
  if (!item) return false;
  if (!Instance()) OpenPanel(world, kPath);
  // Read again after opening, since OpenPanel may have produced no panel.
  FullAdPanel* panel = Instance();
  return panel && panel->Show(*item);
}

void FullAdPanel::Show() {
  // Keeps an entry that is already on display from being replaced by a new random draw.
  if (IsShown()) return;
  MoreGameManager* m = MoreGameManager::Instance();
  std::optional<MoreGameItem> item = m ? m->GetRandomMoreGameItem(1, false) : std::nullopt;
  if (item) Show(*item);
  else Hide();
}

bool FullAdPanel::Show(const MoreGameItem& item) {
  moreGameItem = item;
  engine::World* world = GetWorld();
  // Without a world the display stays empty, so its null picture leads to the same Hide as a
  // missing picture.
  const MoreGameDisplay d = world ? DescribeMoreGame(*world, item) : MoreGameDisplay{};
  if (!d.picture) {
    Hide();
    return false;
  }
  if (AdImage) AdImage->SetSprite(d.picture);
  if (NameText) NameText->SetText(d.name);
  if (DescText) DescText->SetText(d.desc);
  MarkShown(true);
  // The callback holds a bare this, so the key has to be released before the panel goes; Hide and
  // OnDestroy both see to it. If RegisterKey returns false, the next Show(item) tries again.
  if (!registered_) registered_ = RegisterKey(kBackKey, [this] { Hide(); });
  RegisterScreenChangeAction();
  return true;
}

void FullAdPanel::Hide() {
  MarkShown(false);
  CancelScreenChangeEvent();
  UnRegisterKey(kBackKey);
  registered_ = false;
  DestroySelfGo();
}

void FullAdPanel::OnClick(int index) {
  PlayBtnClick();
  if (index == 1 && moreGameItem) {
    // Recording the click and calling the manager both read moreGameItem, so they come before Hide
    // destroys the panel.
    MarkMoreGameClicked(*moreGameItem);
    if (MoreGameManager* m = MoreGameManager::Instance()) m->OnClick(&*moreGameItem, "_FullAdPanel");
  }
  Hide();
}

void FullAdPanel::OnDestroy() {
  if (registered_) UnRegisterKey(kBackKey);
  BasePopupPanel::OnDestroy();
  // Cleared only while it still points here: a newer panel may have put itself there in its Awake.
  if (instance_.Get() == this) instance_ = {};
}

engine::Node* FullAdPanel::BuildTemplate(engine::World& world, engine::Node*) {
  Node* root = kit::PanelRoot(world, "FullAdPanel", 0.75f);
  auto* panel = root->AddComponent<FullAdPanel>();
  Node* sheet = kit::Sheet(kit::Fit(root), {680, 720});
  Node* picture = sheet->CreateChild("AdImage");
  picture->SetSize({640, 360});
  picture->SetAnchoredPosition({0, 140});
  panel->AdImage = picture->AddComponent<engine::Image>();
  panel->AdImage->SetPreserveAspect(true);
  // Index 1 is also the index of BtnPlay, so picture and button take the same path through
  // OnClick.
  kit::Wire(panel, picture, 1);
  panel->NameText = kit::Label(sheet, "NameText", {0, -90}, {620, 56}, style::TitleSize, style::Ink, "", "");
  panel->DescText = kit::Label(sheet, "DescText", {0, -170}, {600, 100}, style::BodySize, style::InkSoft, "", "",
                               engine::TextAnchor::MiddleCenter, true);
  kit::Button(panel, sheet, "BtnPlay", {0, -290}, {320, style::ButtonHeight}, shell::ButtonKind::Primary,
              "MoreGame.Download", 1, "Get it");
  kit::CloseButton(panel, sheet, 0);
  return root;
}

}  // namespace promo
