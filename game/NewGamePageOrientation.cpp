// The three arrangements of the page (portrait, portrait with big cards,
// landscape), the left-hand mirror and the re-layout of every card.
#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/render/TextEngine.h"
#include "engine/screen/Screen.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/NewGamePage.h"
#include "game/PhoneScreenChange.h"
#include "game/PokerCard.h"
#include "profile/CommonSetting.h"
#include "profile/PlayerData.h"

namespace game {

bool NewGamePage::IsLandscape() const { return gameOrientation_ >= 3; }

void NewGamePage::DeviceChangeDelayToCheck(float delayTime) {
  Timer().After(
      delayTime,
      [this] {
        PhoneScreenChange::InitScreenSetting();
        if (profile::CommonSetting::Instance().ScreenOrientation == 0) PhoneScreenChange::startCheck = true;
        PhoneScreenChange::ScreenAutoRotateSetting(true);
        if (PhoneScreenChange::DeviceOrientation == 0)
          PhoneScreenChange::DeviceOrientation = PhoneScreenChange::PlatformOrientation() >= 3 ? 3 : 1;
        DeviceChangeOnOnOrientationChange();
        Timer().After(
            0.2,
            [] {
              PhoneScreenChange::startCheck = true;
              PhoneScreenChange::InitAutoRotate();
            },
            this, engine::TimeMode::Unscaled);
      },
      this, engine::TimeMode::Unscaled);
  if (auto* screen = GetWorld()->FindService<engine::Screen>())
    screen->OnResize.Subscribe([w = engine::Weak<NewGamePage>(this)](int, int) {
      // A new window shape within one orientation can still change the card size.
      if (NewGamePage* page = w.Get(); page && PhoneScreenChange::startCheck) page->WaitForDevice();
    });
}

void NewGamePage::DeviceChangeOnOnOrientationChange() {
  CancelSelectCardList(true);
  CancelHintDisplay();
  WaitForDevice();
}

void NewGamePage::WaitForDevice() {
  Timer().After(0, [this] { LayOutForOrientation(); }, this, engine::TimeMode::Unscaled);
}

void NewGamePage::LayOutForOrientation() {
  CancelSelectCardList(true);
  const bool landscape = PhoneScreenChange::DeviceOrientation > 2;
  int w = 720, h = 1280;
  if (auto* screen = GetWorld()->FindService<engine::Screen>()) w = screen->Width(), h = screen->Height();
  const float aspect = static_cast<float>(w) / std::max(1, h);
  IpadScreen = aspect > PortraitScreen.x / PortraitScreen.y;
  IphoneXScreen = aspect > LandscapeScreen.x / LandscapeScreen.y;
  if (UICanvasScaler) {
    UICanvasScaler->SetReferenceResolution(landscape ? LandscapeScreen : PortraitScreen);
    // The whole reference area stays on the screen: match the side that limits.
    UICanvasScaler->SetMatchWidthOrHeight(landscape ? (IphoneXScreen ? 1.f : 0.f) : (IpadScreen ? 1.f : 0.f));
    UICanvasScaler->Refresh();
  }
  const float longSide = static_cast<float>(std::max(w, h)), shortSide = static_cast<float>(std::max(1, std::min(w, h)));
  arrangement_ = MakeArrangement(landscape, RootWidth(), longSide > 1.9f * shortSide);
  dealcardAreaIntervalX = arrangement_.pitch;
  ApplyArrangement();
  gameOrientation_ = landscape ? 3 : 1;
  profile::PlayerData::Instance().GameOrientation = gameOrientation_;
  if (profile::CommonSetting::Instance().LeftHand) RefreshLeftHandButRefreshOtherPos();
  RefreshPositionAfterLhOrDeviceChange();
  RefreshBackground();
}

float NewGamePage::BarTopInTableFrame() const {
  const Arrangement& a = arrangement_;
  const float barOrigin = (a.setBottomAnchor ? a.bottomAnchor.y : kBarOriginY) + bannerInset_;
  // The table frame's origin lies -middleAnchor.y below the root's top edge.
  return barOrigin + (kBarHeight - kBarOriginY) - (RootHeight() + a.middleAnchor.y);
}

void NewGamePage::ApplyArrangement() {
  FitStockAboveBar(arrangement_, BarTopInTableFrame(),
                   arrangement_.bigCards ? BigCardSize.y : PokerCard::CommonCardSize.y);
  const Arrangement& a = arrangement_;
  // Big cards take the places of their own size, so that an empty column's
  // place and the pile's lie exactly under the cards that go there.
  auto sizePlace = [](engine::Node* n, bool big) {
    if (n) n->SetSize(big ? BigCardSize : PokerCard::CommonCardSize);
  };
  for (int c = 0; c < kColumnCount; ++c) {
    engine::Node* p = dealcardbgground[c];
    if (!p) continue;
    p->SetLocalPosition(a.placeholders[c]);
    sizePlace(p, a.placeholderNativeSize);
  }
  if (cardCollectionbgground) {
    cardCollectionbgground->SetLocalPosition(a.pile);
    sizePlace(cardCollectionbgground, a.bigCards);
  }
  if (btnResetBackCards) {
    btnResetBackCards->SetLocalPosition(a.stock + engine::Vec3(0, a.stockLift, 0));
    sizePlace(btnResetBackCards, a.bigCards);
  }
  auto placeX = [](engine::Node* n, float x) {
    if (n) n->SetLocalPosition({x, 0, 0});
  };
  placeX(btnSetting, a.btnSetting);
  placeX(btnDaily, a.btnDaily);
  placeX(btnStartGame, a.btnStartGame);
  placeX(btnHint, a.btnHint);
  if (btnPopStep) placeX(btnPopStep->GetNode(), a.btnPopStep);
  placeX(btnMoreGame, a.btnMoreGame);
  if (btnMoreGame) btnMoreGame->SetActive(a.moreGameShown);
  if (TopUI) TopUI->SetAnchoredPosition(a.topAnchor);
  engine::Node* stats = TopUI ? TopUI->Find("Stats") : nullptr;
  if (!stats && BottomUI) stats = BottomUI->Find("Stats");
  if (stats) {
    engine::Node* home = a.statsInBottomBar ? BottomUI : TopUI;
    if (home && stats->Parent() != home) stats->SetParent(home);
    stats->SetLocalPosition(a.statsPos);
  }
  if (MiddleUI) MiddleUI->SetAnchoredPosition(a.middleAnchor);
  // The bar stands on a banner along the bottom edge.
  if (BottomUI) BottomUI->SetAnchoredPosition({0, (a.setBottomAnchor ? a.bottomAnchor.y : kBarOriginY) + bannerInset_});
  if (BatteryBgTransform) BatteryBgTransform->SetLocalPosition(a.batteryAt);
  if (CurrentTimeText) {
    engine::Node* clock = CurrentTimeText->GetNode();
    const engine::Vec3 status = clock->Parent() ? clock->Parent()->LocalPosition() : engine::Vec3{};
    clock->SetLocalPosition({a.clockAt.x - status.x, a.clockAt.y - status.y, 0});
  }
  if (BottomUIBg) BottomUIBg->SetActive(a.bottomBgShown);
  FitBarCaptionWidths();
  barCaptionsEqual_ = false;
  EqualiseBarCaptions();
}

std::vector<engine::Node*> NewGamePage::BarButtons() const {
  std::vector<engine::Node*> out;
  for (engine::Node* b : {btnSetting, btnDaily, btnStartGame, btnHint, btnMoreGame,
                          btnPopStep ? btnPopStep->GetNode() : nullptr})
    if (b) out.push_back(b);
  return out;
}

void NewGamePage::FitBarCaptionWidths() {
  // A caption is no wider than the distance to the next button less a gap,
  // so that neighbouring captions never run together (landscape puts the
  // buttons 100 units apart); EqualiseBarCaptions then shrinks them alike.
  std::vector<float> xs;
  for (engine::Node* b : BarButtons())
    if (b->ActiveSelf()) xs.push_back(b->LocalPosition().x);
  std::sort(xs.begin(), xs.end());
  float pitch = kBarCaptionWidth + kBarCaptionGap;
  for (size_t i = 1; i < xs.size(); ++i) pitch = std::min(pitch, xs[i] - xs[i - 1]);
  const float width = std::min(kBarCaptionWidth, pitch - kBarCaptionGap);
  for (engine::Node* b : BarButtons())
    if (engine::Node* label = b->Find("Text")) label->SetSize({width, label->Size().y});
}

void NewGamePage::EqualiseBarCaptions() {
  // One size for every caption of the bar: the smallest any of them needs.
  // Measuring needs the text engine, which the first drawn frame brings; the
  // page asks again each frame until then (it is never made from here, in
  // the middle of a world update).
  if (barCaptionsEqual_ || !GetWorld() || !GetWorld()->FindService<engine::TextEngine>()) return;
  barCaptionsEqual_ = true;
  std::vector<engine::Text*> captions;
  for (engine::Node* b : BarButtons())
    if (engine::Node* label = b->Find("Text"))
      if (auto* t = label->GetComponent<engine::Text>(); t && t->BestFit()) captions.push_back(t);
  int smallest = 0;
  for (engine::Text* t : captions) {
    t->SetBestFit(true, t->BestFitMinSize(), kBarCaptionSize);
    const int s = t->ResolvedFontSize();
    smallest = smallest == 0 ? s : std::min(smallest, s);
  }
  if (smallest > 0)
    for (engine::Text* t : captions) t->SetBestFit(true, std::min(t->BestFitMinSize(), smallest), smallest);
}

void NewGamePage::FollowBanner() {
  if (!Hooks().bannerHeight) return;
  const float scale = UICanvasScaler && UICanvasScaler->ScaleFactor() > 0 ? UICanvasScaler->ScaleFactor() : 1;
  const float inset = std::max(0.f, Hooks().bannerHeight()) / scale;
  if (std::fabs(inset - bannerInset_) < 0.5f) return;
  // Cards in flight or in the hand finish first; the change waits a frame.
  if (!pageStarted_ || !SelectedCardsList.empty() || State() == profile::GameState::Start || MaskBlocking()) return;
  bannerInset_ = inset;
  ApplyArrangement();
  // The stock may stand higher, its heaps closer, over a raised bar.
  RefreshCollectPostion();
  for (int i = 0; i < static_cast<int>(washedCardsList.size()); ++i)
    washedCardsList[i]->MoveTo(StockPilePosition(i), -1000, 0.1f, 0, false, -1);
  for (int c = 0; c < kColumnCount; ++c) {
    if (DealCardsTotalList[c].empty()) continue;
    CalcColumnSpace(c);
    RefreshColumnSite(c, false, -1, false, 0);
  }
}

void NewGamePage::RefreshLeftHand() {
  RefreshLeftHandButRefreshOtherPos();
  RefreshPositionAfterLhOrDeviceChange();
}

void NewGamePage::RefreshLeftHandButRefreshOtherPos() {
  arrangement_.landscape = IsLandscape();
  MirrorLeftHand(arrangement_, profile::CommonSetting::Instance().LeftHand);
  ApplyArrangement();
}

NewGamePage::CardPlaces NewGamePage::CurrentPlaces() const {
  return {dealCardsPosition, initCardPos,     firstEndPos, dealcardAreaIntervalX, CanUseBigCard(),
          IsLandscape(),     arrangement_.leftHand};
}

void NewGamePage::RefreshPositionAfterLhOrDeviceChange() {
  CancelSelectCardList(true);
  RefreshCollectPostion();
  if (dealcardbgground[0]) dealCardsPosition = dealcardbgground[0]->LocalPosition();
  // A re-layout that leaves every place where it was (the first layout after
  // the page starts, a resize within one arrangement) lets a running initial
  // deal fly on instead of finishing it at once.
  if (dealRunning_ && State() == profile::GameState::Start && CurrentPlaces() == laidPlaces_) return;
  laidPlaces_ = CurrentPlaces();
  const bool big = CanUseBigCard();
  auto& tweens = Tweens();
  for (int i = 0; i < static_cast<int>(CollectionCardsList_1.size()); ++i) {
    PokerCard* card = CollectionCardsList_1[i];
    card->CompleteMotions();
    tweens.Complete(card->GetNode());
    card->SetCurrentAndTarget(CollectPilePosition(i));
    card->TargetPosByTween = card->TargetPosition();
    card->SetCardSize(big);
  }
  for (int i = 0; i < static_cast<int>(washedCardsList.size()); ++i) {
    PokerCard* card = washedCardsList[i];
    card->CompleteMotions();
    card->SetCurrentAndTarget(StockPilePosition(i));
    card->SetCardSize(big);
  }
  for (int c = 0; c < kColumnCount; ++c) {
    auto& col = DealCardsTotalList[c];
    if (col.empty()) continue;
    for (PokerCard* card : col) card->CompleteMotions();
    CalcColumnSpace(c);
    RefreshColumnSite(c, true, -1, true, 0);
    for (PokerCard* card : col) card->SetCardSize(big);
  }
}

}  // namespace game
