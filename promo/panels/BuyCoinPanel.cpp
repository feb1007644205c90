/*
 * Runs a small popup whose close and video buttons both end in OnClick, told apart by an index.
 * Show takes the back key and the screen-change action, Hide gives them back and destroys the
 * panel, and registered_ keeps the two balanced.
 */
#include "promo/panels/BuyCoinPanel.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "profile/AppConfig.h"
#include "shell/AppGameRoot.h"
#include "shell/panels/AlertPanel.h"
#include "shell/popup/AlertStatus.h"
#include "shell/ui/PanelKit.h"
#include "shell/ui/PanelStyle.h"

namespace promo {

using engine::Node;
namespace kit = shell::kit;
namespace style = shell::style;

void BuyCoinPanel::Show() {
  MarkShown(true);
  // A second Show without a Hide must not register the back key twice.
  if (!registered_) {
    RegisterBackKey();
    registered_ = true;
  }
  RegisterScreenChangeAction();
}

void BuyCoinPanel::Hide() {
  MarkShown(false);
  CancelScreenChangeEvent();
  if (registered_) UnRegisterBackKey();
  // Cleared so that OnDestroy does not unregister the key again.
  registered_ = false;
  DestroySelfGo();
}

void BuyCoinPanel::OnClick(int index) {
  PlayBtnClick();
  // Fetched before Hide, which destroys the panel; from there on the method works with locals.
  engine::World* world = GetWorld();
  Hide();
  if (index != 1 || !world) return;
  shell::AppGameRoot* root = shell::AppGameRoot::Instance();
  // A missing root counts as a video that did not start, so the player still gets the alert.
  const bool started = root && root->PlayFreeCoinVideo();
  if (!started)
    if (shell::AlertPanel* alert = shell::AlertPanel::Instance(*world)) alert->Show(shell::AlertStatus::NoVideoAlert);
}

void BuyCoinPanel::OnDestroy() {
  // Covers a panel destroyed without passing through Hide.
  if (registered_) UnRegisterBackKey();
  BasePopupPanel::OnDestroy();
}

engine::Node* BuyCoinPanel::BuildTemplate(engine::World& world, engine::Node*) {
  Node* root = kit::PanelRoot(world, "BuyCoinPanel");
  auto* panel = root->AddComponent<BuyCoinPanel>();
  Node* sheet = kit::Sheet(kit::Fit(root), {620, 520});
  kit::Title(sheet, "BuyCoin.Title");
  kit::CloseButton(panel, sheet, 0);
  kit::Label(sheet, "DescText", {0, 40}, {540, 160}, style::BodySize, style::InkSoft, "BuyCoin.Desc",
             "Not enough coins. Watch a short video to get " + std::to_string(profile::AppConfig::VideoCoin) +
                 " coins for free.",
             engine::TextAnchor::MiddleCenter, true);
  kit::Button(panel, sheet, "BtnVideo", {0, -170}, {380, style::ButtonHeight}, shell::ButtonKind::Gold,
              "Win.FreeCoins", 1, "Free coins");
  return root;
}

}  // namespace promo
