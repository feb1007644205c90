/*
 * Builds and drives two popup sheets that greet the player. BuildTemplate() creates a node tree
 * and its panel component, Show() registers the key handler, and each button ends in Hide(). The
 * new-player sheet stores the guide choice in PlayerData, then lets the game page carry on. The
 * old-player sheet slides in and out, and opens the rules only once it has left the screen.
 */
#include "shell/panels/NewPlayerPanel.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "game/NewGamePage.h"
#include "profile/PlayerData.h"
#include "shell/panels/RulesPanel.h"
#include "shell/ui/PanelKit.h"
#include "shell/ui/PanelStyle.h"

namespace shell {

using engine::Node;

void NewPlayerPanel::Show() {
  MarkShown(true);
  RegisterKey("NewPlayerPanel", [this] { Hide(); });
  RegisterScreenChangeAction();
}

void NewPlayerPanel::OnClick(int index) {
  PlayBtnClick();
  // The choice is stored before Hide(), because Hide() calls ShowGuide() on the game page. Closing
  // by the back key leaves NeedGuide as it was.
  if (index == 1) profile::PlayerData::Instance().NeedGuide = true;
  if (index == 2) profile::PlayerData::Instance().NeedGuide = false;
  Hide();
}

void NewPlayerPanel::Hide() {
  // A second call would start ShowGuide() again, so only the first one gets through.
  if (closed_) return;
  closed_ = true;
  MarkShown(false);
  if (game::NewGamePage* page = game::NewGamePage::Instance()) page->ShowGuide();
  DestroySelfGo();
  CancelScreenChangeEvent();
  UnRegisterKey("NewPlayerPanel");
}

void NewPlayerPanel::OnDestroy() {
  // Repeated here for a panel destroyed without Hide(), since the registered handler captures
  // this.
  UnRegisterKey("NewPlayerPanel");
  BasePopupPanel::OnDestroy();
}

engine::Node* NewPlayerPanel::BuildTemplate(engine::World& world, engine::Node*) {
  Node* root = kit::PanelRoot(world, "NewPlayerPanel");
  auto* panel = root->AddComponent<NewPlayerPanel>();
  Node* sheet = kit::Sheet(kit::Fit(root), {620, 700});
  kit::Title(sheet, "NewPlayer.Title", 64);
  // Side by side, so that no card hides another's corner index.
  for (int i = 0; i < 5; ++i) {
    // The x values run from -148 to 148 in steps of 74, which leaves 8 units between cards 66
    // wide. The names count down from card_spade13 to card_spade9.
    engine::Image* card = kit::Picture(sheet, "Card" + std::to_string(i), {(i - 2) * 74.f, 160 + (i % 2) * 6.f},
                                       {66, 95}, "Card", "card_spade" + std::to_string(13 - i));
    card->SetPreserveAspect(false);
  }
  kit::Label(sheet, "DescText", {0, -10}, {540, 160}, style::BodySize, style::Ink, "NewPlayer.Desc", "",
             engine::TextAnchor::MiddleCenter, true);
  kit::Button(panel, sheet, "BtnGuide", {0, -160}, {440, style::ButtonHeight}, ButtonKind::Primary,
              "NewPlayer.WithGuide", 1);
  kit::Button(panel, sheet, "BtnNoGuide", {0, -270}, {440, style::ButtonHeight}, ButtonKind::Secondary,
              "NewPlayer.NoGuide", 2);
  return root;
}

void OldPlayerPanel::Show() {
  MarkShown(true);
  RegisterKey("OldPlayerPanel", [this] { Hide(); });
  RegisterScreenChangeAction();
  if (PanelRectTransform) {
    PanelRectTransform->SetAnchoredPosition({0, -1280});
    if (auto* tweens = engine::TweenManager::Of(GetNode()))
      tweens->MoveAnchoredY(PanelRectTransform, 0, 1).SetEase(engine::Ease::OutBack);
  }
  showrule = false;
}

void OldPlayerPanel::OnClick(int index) {
  PlayBtnClick();
  if (index == 1) showrule = true;
  Hide();
}

void OldPlayerPanel::Hide() {
  if (closing_) return;
  closing_ = true;
  MarkShown(false);
  CancelScreenChangeEvent();
  UnRegisterKey("OldPlayerPanel");
  // The slide outlasts this call by a second, so the callback checks through a weak handle that
  // the panel still exists.
  engine::Weak<OldPlayerPanel> self(this);
  auto finish = [self] {
    OldPlayerPanel* p = self.Get();
    if (!p) return;
    if (p->showrule)
      if (Node* rules = OpenPanel(*p->GetWorld(), RulesPanel::kPath))
        if (auto* r = rules->GetComponent<RulesPanel>()) r->showAd = false;
    p->DestroySelfGo();
  };
  auto* tweens = engine::TweenManager::Of(GetNode());
  if (tweens && PanelRectTransform) {
    // Show()'s slide may still be running, and two tweens would both drive the sheet's y.
    tweens->Kill(PanelRectTransform);
    tweens->MoveAnchoredY(PanelRectTransform, -1280, 1).SetEase(engine::Ease::InBack).OnComplete(finish);
  } else {
    finish();
  }
}

void OldPlayerPanel::OnDestroy() {
  UnRegisterKey("OldPlayerPanel");
  BasePopupPanel::OnDestroy();
}

engine::Node* OldPlayerPanel::BuildTemplate(engine::World& world, engine::Node*) {
  Node* root = kit::PanelRoot(world, "OldPlayerPanel");
  auto* panel = root->AddComponent<OldPlayerPanel>();
  Node* sheet = kit::Sheet(kit::Fit(root), {620, 560});
  // Show() and Hide() slide this node. Without it Hide() finishes at once.
  panel->PanelRectTransform = sheet;
  kit::Title(sheet, "OldPlayer.Title", 64);
  kit::Label(sheet, "DescText", {0, 80}, {540, 160}, style::BodySize, style::Ink, "OldPlayer.Desc", "",
             engine::TextAnchor::MiddleCenter, true);
  kit::Button(panel, sheet, "BtnRules", {0, -90}, {440, style::ButtonHeight}, ButtonKind::Primary,
              "OldPlayer.ShowRules", 1);
  kit::Button(panel, sheet, "BtnOk", {0, -200}, {440, style::ButtonHeight}, ButtonKind::Secondary, "UI.OK", 0);
  return root;
}

}  // namespace shell
