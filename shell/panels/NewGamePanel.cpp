/*
 * Runs the new-game sheet: it slides in, offers its choices with an optional ad or promotion, and
 * passes the chosen action to the game page. Show starts the slide, registers the key and fills
 * the advertising slot. The buttons, the mask and the back key all arrive at OnClick, which hides
 * the sheet before it acts. While the sheet is active, LateUpdate keeps it narrow enough for the
 * landscape bar, and LayoutFor clears advertising that does not suit a new orientation.
 */
#include "shell/panels/NewGamePanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/platform/Random.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/NewGamePage.h"
#include "profile/GameData.h"
#include "shell/PromoCalls.h"
#include "shell/TimeCalls.h"
#include "game/windeal/WinDealService.h"
#include "shell/panels/AlertPanel.h"
#include "shell/ui/PanelKit.h"
#include "shell/ui/SameTextSize.h"
#include "shell/ui/PanelStyle.h"

namespace shell {

using engine::Node;
using engine::Vec3;

void NewGamePanel::Awake() {
  instance_ = this;
  AutoShow = false;  // shown by the new-game button
}

// Measured again on each late update, because buttons, captions and orientation can change while
// the sheet is up.
void NewGamePanel::LateUpdate() {
  if (PanelTransform && PanelTransform->ActiveSelf()) FitBetweenBarButtons();
}

void NewGamePanel::FitBetweenBarButtons() {
  // Stays 1 in portrait or without a page, which also restores a sheet that landscape had
  // narrowed.
  float k = 1;
  game::NewGamePage* page = game::NewGamePage::Instance();
  if (page && !IsPortraitLayout(GetWorld())) {
    // Screen boxes of the sheet (unscaled) and of each bar button with its caption.
    auto box = [](const Node* n, float& x0, float& x1) {
      const engine::Rect r = n->LocalRect();
      const float a = n->LocalToWorld({r.x, r.y}).x, b = n->LocalToWorld({r.x + r.w, r.y + r.h}).x;
      x0 = std::min(x0, std::min(a, b));
      x1 = std::max(x1, std::max(a, b));
    };
    const Vec3 scale = PanelTransform->LocalScale();
    // World size of one sheet unit with the sheet's own scale divided out, so the last result does
    // not feed into the next. With a total scale of 1.6 and an own scale of 0.8 the unit is 2, and
    // half of the 680 wide sheet is 680. The lower bound prevents a division by zero.
    const float unit = PanelTransform->LossyScale().x / std::max(1e-3f, scale.x);
    const float centre = PanelTransform->LocalToWorld({0, 0}).x;
    const float half = PanelTransform->Size().x * 0.5f * unit;
    float room = half;
    for (Node* button : {page->btnSetting, page->btnMoreGame, page->btnDaily, page->btnStartGame, page->btnHint,
                         page->btnPopStep ? page->btnPopStep->GetNode() : nullptr}) {
      if (!button || !button->ActiveInHierarchy()) continue;
      // Starts inverted, so the first corner measured sets both ends; the captions then widen the
      // same span.
      float x0 = 1e9f, x1 = -1e9f;
      box(button, x0, x1);
      std::vector<engine::Text*> captions;
      button->GetComponentsInChildren<engine::Text>(captions, false);
      for (engine::Text* t : captions) box(t->GetNode(), x0, x1);
      // The nearest edge on either side limits both halves, since the sheet shrinks about its
      // centre. A button whose span crosses the centre sets no limit.
      if (x1 <= centre) room = std::min(room, centre - x1);
      else if (x0 >= centre) room = std::min(room, x0 - centre);
    }
    const float margin = 8 * unit;
    // With unit 1, half 340 and room 300, the scale is (300 - 8) / 340, about 0.86. Below a room
    // of 212 it stops at 0.6.
    if (room - margin < half) k = std::max(0.6f, (room - margin) / half);
  }
  // The small tolerance avoids writing the scale again when nothing has really changed.
  if (std::fabs(PanelTransform->LocalScale().x - k) > 1e-4f) PanelTransform->SetLocalScale({k, k, 1});
}

void NewGamePanel::OnDestroy() {
  UnRegisterKey("NewGamePanel");
  BasePopupPanel::OnDestroy();
}

void NewGamePanel::Show() {
  MarkShown(true);
  // Follows rotations while it is open.
  RegisterScreenChangeAction();
  if (UIMask) UIMask->GetNode()->SetActive(true);
  if (PanelTransform) {
    PanelTransform->SetActive(true);
    if (auto* tweens = engine::TweenManager::Of(PanelTransform)) {
      // Ends a slide-out still running from Hide, whose completion would otherwise deactivate the
      // sheet just reopened.
      tweens->Kill(PanelTransform);
      // The sheet stands on a banner along the bottom edge.
      const float scale = CanvasScaler && CanvasScaler->ScaleFactor() > 0 ? CanvasScaler->ScaleFactor() : 1.f;
      // Brings the banner height into canvas units: a height of 100 at scale factor 2 lifts the
      // sheet by 50, to 220 instead of 170.
      const float lift = PromoCalls::BottomBannerHeight() / scale;
      tweens->MoveAnchoredY(PanelTransform, kShownY + lift, 0.5f).SetEase(engine::Ease::OutQuad).SetUpdate(true);
    }
  }
  RegisterKey("NewGamePanel", [this] { OnClick(0); });
  const bool portrait = IsPortraitLayout(GetWorld());
  nativeShown_ = false;
  if (portrait && NativeAdTransform) {
    NativeAdTransform->SetActive(true);
    // The ad's answer may come after the panel is gone, so the callbacks hold a weak handle and
    // check it.
    engine::Weak<NewGamePanel> self(this);
    PromoCalls::ShowNativeAd(
        NativeAdTransform, 0,
        [self](int type, int placement) {
          if (NewGamePanel* p = self.Get()) p->NativeSuccessed(type, placement);
        },
        [self](int type, int placement) {
          if (NewGamePanel* p = self.Get()) p->NativeFailed(type, placement);
        });
    // Set at this point only if the success callback ran inside ShowNativeAd. With no answer yet,
    // the promotion is chosen now.
    if (nativeShown_) return;
  }
  // Gives the mask its taps back, which a native ad in an earlier opening may have taken.
  if (UIMask) UIMask->SetInteractable(true);
  // Without a random service the roll stays 2, which means no promotion.
  int roll = 2;
  if (auto* rng = GetWorld()->FindService<engine::Random>()) roll = rng->Range(1, 4);
  Node* slot = MoreGameImage ? MoreGameImage->GetNode()->Parent() : nullptr;
  if (LocalAdElement) LocalAdElement->SetActive(false);
  if (slot) slot->SetActive(false);
  if (roll != 1) return;
  // One time in three the promotion: the card in portrait, the small entry in
  // landscape; a slot with nothing to show stays hidden.
  Node* shown = portrait ? LocalAdElement : slot;
  if (!shown) return;
  shown->SetActive(true);
  const bool filled = portrait ? PromoCalls::FillNewGamePromotion(LocalAdElement, nullptr, nullptr)
                               : PromoCalls::FillNewGamePromotion(nullptr, MoreGameImage, MoreGameText);
  if (!filled) shown->SetActive(false);
}

// The panel counts as closed at once, while the sheet stays active for the half second of its
// slide and is deactivated at the end.
void NewGamePanel::Hide() {
  MarkShown(false);
  CancelScreenChangeEvent();
  if (UIMask) UIMask->GetNode()->SetActive(false);
  if (NativeAdTransform && NativeAdTransform->ActiveSelf()) {
    PromoCalls::HideNativeAd(NativeAdTransform);
    NativeAdTransform->SetActive(false);
  }
  if (LocalAdElement && LocalAdElement->ActiveSelf()) LocalAdElement->SetActive(false);
  if (PanelTransform)
    if (auto* tweens = engine::TweenManager::Of(PanelTransform)) {
      tweens->Kill(PanelTransform);
      // The sheet may be destroyed before the slide ends, so the completion checks a weak handle.
      engine::Weak<Node> sheet(PanelTransform);
      tweens->MoveAnchoredY(PanelTransform, kHiddenY, 0.5f)
          .SetEase(engine::Ease::OutQuad)
          .SetUpdate(true)
          .OnComplete([sheet] {
            if (Node* s = sheet.Get()) s->SetActive(false);
          });
    }
  UnRegisterKey("NewGamePanel");
}

void NewGamePanel::OnClick(int index) {
  // The sheet slides away for half a second after a choice: a second tap on
  // it (a double tap) chooses nothing more.
  if (!IsShown()) return;
  Hide();
  game::NewGamePage* page = game::NewGamePage::Instance();
  engine::World& w = *GetWorld();
  // The indexes are the ones wired in BuildTemplate; 0 is closing without a choice, by the mask,
  // the close button or the back key.
  switch (index) {
    case 0:
      // Closing without a choice asks for the effect only when no game is being played.
      if (page && profile::GameData::Instance().state != profile::GameState::Playing) page->ShowNewGameEffect(true);
      break;
    case 1:
      if (page) page->NewRandomGame(true);
      break;
    case 2:
      if (page) page->RestartSameDeal(true);
      break;
    case 3:
      if (page) page->StartWinDealGame(true);
      break;
    case 4:
      // The daily challenge needs a synced time. Until then the alert appears instead, and its
      // "Try again" button starts the sync.
      if (!TimeCalls::TimeSync()) {
        if (AlertPanel* alert = AlertPanel::Instance(w)) alert->Show(AlertStatus::DailyNetFail);
      } else if (page) {
        page->OpenPanel("Prefabs/DailyChallengePanel");
      } else {
        OpenPanel(w, "Prefabs/DailyChallengePanel");
      }
      break;
    default: break;
  }
}

void NewGamePanel::NativeSuccessed(int, int) {
  nativeShown_ = true;
  if (UIMask) UIMask->SetInteractable(false);
}

void NewGamePanel::NativeFailed(int, int) {
  nativeShown_ = false;
  if (NativeAdTransform) NativeAdTransform->SetActive(false);
}

void NewGamePanel::OnNativeClick() { PromoCalls::MoreGameOnClick("_NewGamePanel"); }

void NewGamePanel::LayoutFor(bool portrait) {
  // The native ad and the card belong to portrait, the small promotion to
  // landscape: a rotation while open hides the one that no longer fits.
  Node* slot = MoreGameImage ? MoreGameImage->GetNode()->Parent() : nullptr;
  if (!portrait) {
    if (NativeAdTransform && NativeAdTransform->ActiveSelf()) {
      PromoCalls::HideNativeAd(NativeAdTransform);
      NativeAdTransform->SetActive(false);
      // NativeSuccessed had stopped the mask's taps; with the ad gone, a tap beside the sheet
      // closes it again.
      if (UIMask) UIMask->SetInteractable(true);
    }
    if (LocalAdElement) LocalAdElement->SetActive(false);
  } else if (slot) {
    slot->SetActive(false);
  }
}

// An empty list starts a winnable deal from the service; otherwise the given list is passed on to
// be played.
void NewGamePanel::PlayWinDeal(const std::string& resetList) {
  Hide();
  auto& deals = game::WinDealService::Of(*GetWorld());
  if (resetList.empty()) {
    deals.StartWinDealGame(true);
    return;
  }
  deals.PlayWinDeal("", resetList, true);
}

// Builds a new sheet on each call, without the lookup for an open panel that the other panels make
// first.
engine::Node* NewGamePanel::BuildTemplate(engine::World& world, engine::Node*) {
  Node* root = kit::PanelRoot(world, "NewGamePanel", 0.45f);
  auto* panel = root->AddComponent<NewGamePanel>();
  Node* mask = root->Find("UIMask");
  kit::Wire(panel, mask, 0);
  panel->UIMask = mask->GetComponent<engine::Button>();
  mask->SetActive(false);

  Node* sheet = kit::Sheet(kit::Fit(root), {680, 460}, {0, kHiddenY}, "PanelTransform");
  // Anchored to the middle of the parent's bottom edge, so kShownY and kHiddenY are heights
  // relative to that edge.
  sheet->SetAnchors({0.5f, 0}, {0.5f, 0});
  panel->PanelTransform = sheet;
  kit::Title(sheet, "NewGame.Title", 62);
  kit::CloseButton(panel, sheet, 0);
  const float w = 300, h = style::ButtonHeight;
  // The last argument of each button is the index OnClick receives, so these numbers and its cases
  // must change together.
  Node* buttons[4] = {
      kit::Button(panel, sheet, "BtnNewDeal", {-158, 60}, {w, h}, ButtonKind::Primary, "NewGame.NewDeal", 1),
      kit::Button(panel, sheet, "BtnReplay", {158, 60}, {w, h}, ButtonKind::Secondary, "NewGame.Replay", 2),
      kit::Button(panel, sheet, "BtnWinnable", {-158, -48}, {w, h}, ButtonKind::Secondary, "NewGame.Winnable", 3),
      kit::Button(panel, sheet, "BtnDaily", {158, -48}, {w, h}, ButtonKind::Gold, "NewGame.Daily", 4)};
  SameTextSize::Attach(sheet, {std::begin(buttons), std::end(buttons)});

  // The native ad and the promotion card share one place and size; both start hidden, and Show
  // decides which one appears.
  panel->NativeAdTransform = sheet->CreateChild("NativeAd");
  panel->NativeAdTransform->SetSize({640, 120});
  panel->NativeAdTransform->SetAnchoredPosition({0, 330});
  panel->NativeAdTransform->SetActive(false);
  panel->LocalAdElement = sheet->CreateChild("LocalAdElement");
  panel->LocalAdElement->SetSize({640, 120});
  panel->LocalAdElement->SetAnchoredPosition({0, 330});
  panel->LocalAdElement->SetActive(false);
  // The small promotion of landscape: a card above the sheet; a tap opens the game's page.
  Node* small = sheet->CreateChild("MoreGame");
  small->SetSize({480, 88});
  small->SetAnchoredPosition({0, 290});
  // The back takes raycasts so that a tap anywhere on the card can reach the button added to its
  // parent below.
  kit::Box(small, "Back", {0, 0}, {480, 88}, style::Sheet)->SetRaycastTarget(true);
  panel->MoreGameImage = kit::Picture(small, "MoreGameImage", {-196, 0}, {64, 64}, "Moregame", "");
  panel->MoreGameText = kit::Label(small, "MoreGameText", {40, 0}, {380, 72}, style::SmallSize, style::Ink, "", "",
                                   engine::TextAnchor::MiddleLeft, true);
  auto* smallButton = small->AddComponent<engine::Button>();
  engine::Weak<NewGamePanel> owner(panel);
  smallButton->OnClick.Subscribe([owner] {
    if (NewGamePanel* p = owner.Get()) p->OnNativeClick();
  });
  small->SetActive(false);
  // Starts inactive, which LateUpdate reads as nothing to fit, until Show turns the sheet on
  // together with the mask.
  sheet->SetActive(false);
  return root;
}

}  // namespace shell
