/*
 * Asks whether to leave the game, on one of two cards built under the same root. Show() turns both
 * off, requests a native ad, and slides in the "ad" card if nativeShown_ is set, otherwise
 * "prize". Hide() slides out whichever card is active and then destroys the panel. Quitting takes
 * another path: it saves, waits briefly and ends the application without closing the panel first.
 */
#include "shell/panels/QuitPanel.h"

#include "engine/app/AppLifecycle.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/platform/AppInfo.h"
#include "engine/timer/Timers.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/AppGameHelper.h"
#include "shell/AppGameRoot.h"
#include "shell/PromoCalls.h"
#include "shell/popup/PanelOpen.h"
#include "shell/ui/PanelKit.h"
#include "shell/ui/SameTextSize.h"
#include "shell/ui/PanelStyle.h"

namespace shell {

using engine::Node;

void QuitPanel::Show() {
  MarkShown(true);
  closing_ = false;
  Node* root = GetNode();
  Node* ad = root->Find("Fit/ad");
  Node* prize = root->Find("Fit/prize");
  if (ad) ad->SetActive(false);
  if (prize) prize->SetActive(false);
  RegisterScreenChangeAction();
  auto* tweens = engine::TweenManager::Of(root);
  // Without a promoted game the question card closes up.
  if (prize)
    if (Node* promo = prize->Find("Promotion")) {
      // The promotion's active flag decides the layout. With it the card is 520 high, the title
      // sits at 190 and the buttons at -190; without it the height is 420 and they move to 140 and
      // -140.
      const bool withPromo = promo->ActiveSelf();
      const float h = withPromo ? 520.f : 420.f;
      prize->SetSize({640, h});
      if (Node* shadow = prize->Find("Shadow")) shadow->SetSize({640 + 2 * style::ShadowSpread, h + 2 * style::ShadowSpread});
      if (Node* title = prize->Find("TitleText")) title->SetAnchoredPosition({0, h * 0.5f - 70});
      if (Node* desc = prize->Find("DescText")) desc->SetAnchoredPosition({0, withPromo ? 70.f : 30.f});
      // Only y changes; each button keeps the x it was built with.
      for (const char* b : {"BtnStay", "BtnQuit"})
        if (Node* n = prize->Find(b)) n->SetAnchoredPosition({n->AnchoredPosition().x, -h * 0.5f + 70});
    }
  // The native ad when there is one, otherwise (or when it fails) the
  // promotion card.
  nativeShown_ = false;
  if (ad && NativeItem) {
    ad->SetActive(true);
    NativeItem->SetActive(true);
    // The ad callbacks hold a weak handle, so an answer that arrives after the panel is gone does
    // nothing.
    engine::Weak<QuitPanel> self(this);
    PromoCalls::ShowNativeAd(
        NativeItem, 3,
        [self](int type, int placement) {
          if (QuitPanel* p = self.Get()) p->NativeSuccessed(type, placement);
        },
        [self](int type, int placement) {
          if (QuitPanel* p = self.Get()) p->NativeFailed(type, placement);
        });
  }
  Node* shown = nativeShown_ ? ad : prize;
  // The two cards rest at different heights: "ad" at 0, "prize" at 10.
  const float target = shown == ad ? 0.f : 10.f;
  if (shown) {
    shown->SetActive(true);
    shown->SetAnchoredPosition({0, -1200});
    if (tweens) tweens->MoveAnchoredY(shown, target, 0.6f).SetEase(engine::Ease::OutBack).SetUpdate(true);
  }
  RegisterKey("QuitPanel", [this] { Hide(); });
}

void QuitPanel::NativeSuccessed(int, int) { nativeShown_ = true; }

void QuitPanel::NativeFailed(int, int) {
  nativeShown_ = false;
  // The slot is switched off again because Show() turned it on before asking for the ad.
  if (Node* root = GetNode())
    if (Node* ad = root->Find("Fit/ad")) ad->SetActive(false);
}

void QuitPanel::Hide() {
  Node* root = GetNode();
  if (!root) return;
  MarkShown(false);
  Node* ad = root->Find("Fit/ad");
  Node* prize = root->Find("Fit/prize");
  // The active flags tell which card is on screen, with "ad" checked first. With neither active
  // there is nothing to slide, and the panel is destroyed at once.
  Node* visible = ad && ad->ActiveSelf() ? ad : (prize && prize->ActiveSelf() ? prize : nullptr);
  auto* tweens = engine::TweenManager::Of(root);
  if (!visible || !tweens) {
    DestroySelfGo();
    return;
  }
  // A second call during the slide out completes that slide rather than starting another.
  if (closing_) {
    tweens->Complete(visible);
    return;
  }
  closing_ = true;
  engine::Weak<QuitPanel> self(this);
  // Stops a slide in that is still running, so that it does not compete for the card's y.
  tweens->Kill(visible);
  const bool native = visible == ad;
  tweens->MoveAnchoredY(visible, -1200, 0.6f).SetEase(engine::Ease::OutBack).SetUpdate(true).OnComplete([self, native] {
    if (!self) return;
    // The ad is hidden before the panel is destroyed, while NativeItem still exists.
    if (native) PromoCalls::HideNativeAd(self->NativeItem);
    self->DestroySelfGo();
  });
}

void QuitPanel::OnClick(int index) {
  switch (index) {
    case 0: Hide(); break;
    case 1: PromoCalls::MoreGameOnClick("_QuitPanel"); break;
    case 2: {
      // The application lives on for 0.2 seconds after the press, and another press in that time
      // must not save and schedule the end again. The flag is not reset here.
      if (quitting) return;
      quitting = true;
      // Saving comes first, before anything that leads to the end of the application.
      if (AppGameRoot* root = AppGameRoot::Instance()) root->DataSave();
      PromoCalls::MoreGameOnClose();
      engine::World* w = GetWorld();
      // Captures the world and not the panel, so the end does not depend on the panel still being
      // there.
      auto end = [w] {
        if (auto* life = w->FindService<engine::AppLifecycle>()) life->Quit();
        if (auto* app = w->FindService<engine::AppInfo>()) app->RequestQuit();
        game::AppGameHelper::QuitGame();
      };
      // Unscaled time keeps the delay at 0.2 seconds even when game time is slowed or paused.
      // Without a timer service the application ends straight away.
      if (auto* timers = w->FindService<engine::Timers>())
        timers->After(0.2, end, {}, engine::TimeMode::Unscaled);
      else
        end();
      break;
    }
    default: break;
  }
}

void QuitPanel::OnDestroy() {
  UnRegisterKey("QuitPanel");
  BasePopupPanel::OnDestroy();
}

engine::Node* QuitPanel::BuildTemplate(engine::World& world, engine::Node*) {
  if (engine::Node* open = ExistingSingleton<QuitPanel>()) return open;
  Node* root = kit::PanelRoot(world, "QuitPanel");
  auto* panel = root->AddComponent<QuitPanel>();
  Node* fit = kit::Fit(root);
  // The native-ad slot: filled by the ad service when it has an ad.
  Node* ad = kit::Sheet(fit, {640, 520}, {}, "ad");
  kit::Title(ad, "Quit.Title", 70);
  // Show() asks for an ad only when this node is set.
  panel->NativeItem = ad->CreateChild("NativeItem");
  panel->NativeItem->SetSize({592, 200});
  panel->NativeItem->SetAnchoredPosition({0, 30});
  Node* adStay = kit::Button(panel, ad, "BtnStay", {-150, -190}, {260, style::ButtonHeight}, ButtonKind::Secondary, "Quit.Stay", 0);
  Node* adQuit = kit::Button(panel, ad, "BtnQuit", {150, -190}, {260, style::ButtonHeight}, ButtonKind::Primary, "Quit.Quit", 2);
  SameTextSize::Attach(ad, {adStay, adQuit});
  ad->SetActive(false);

  // The card shown otherwise: the question, the promotion when there is one.
  Node* prize = kit::Sheet(fit, {640, 520}, {}, "prize");
  kit::Title(prize, "Quit.Title", 70);
  kit::Label(prize, "DescText", {0, 70}, {560, 120}, style::BodySize, style::InkSoft, "Quit.Desc", "",
             engine::TextAnchor::MiddleCenter, true);
  // The built positions fit the 520 high card. Show() rearranges the card when this node is
  // inactive.
  Node* promo = prize->CreateChild("Promotion");
  promo->SetSize({560, 110});
  promo->SetAnchoredPosition({0, -55});
  panel->BtnAdImage = kit::Box(promo, "BtnAdImage", {0, 0}, {560, 110}, style::Divider);
  panel->BtnAdImage->SetRaycastTarget(true);  // the card is the button a finger presses
  panel->IconImage = kit::Picture(promo, "IconImage", {-220, 0}, {84, 84}, "Moregame", "");
  // Name on one line, its description wrapped inside the card below it.
  panel->NameText = kit::Label(promo, "NameText", {50, 28}, {420, 36}, style::BodySize, style::Ink, "", "",
                               engine::TextAnchor::MiddleLeft);
  panel->DescText = kit::Label(promo, "PromoDescText", {50, -18}, {420, 56}, 20, style::InkSoft, "", "",
                               engine::TextAnchor::UpperLeft, true);
  // Index 1 is the promotion's case in OnClick(), while the buttons use 0 to stay and 2 to quit.
  kit::Wire(panel, promo, 1);
  promo->SetActive(false);  // no promoted game until the catalogue fills it
  Node* prizeStay = kit::Button(panel, prize, "BtnStay", {-150, -190}, {260, style::ButtonHeight}, ButtonKind::Secondary, "Quit.Stay",
              0);
  Node* prizeQuit = kit::Button(panel, prize, "BtnQuit", {150, -190}, {260, style::ButtonHeight}, ButtonKind::Primary, "Quit.Quit", 2);
  SameTextSize::Attach(prize, {prizeStay, prizeQuit});
  return root;
}

}  // namespace shell
