/*
 * Runs the life of a game on the table: start, deal, clock, end, and the panels and sounds around
 * them. Callers put the wanted game into GameData and then call StartGame, which restores the
 * saved table or fills the stock. Update notices a full stock, runs the deal and moves the state
 * from Start to Playing. Cards live in exclusive lists (stock, columns, selection, collected).
 * Delayed steps wait in pendingWaits_, so they can be run early before a save or dropped with
 * their table. GameData holds the state, score and time that outlive the page.
 */
#include "game/NewGamePage.h"

#include <algorithm>
#include <cctype>

#include "engine/app/AppLifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/input/PointerInput.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "engine/screen/Screen.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/AppGameHelper.h"
#include "game/DeviceIndicators.h"
#include "game/GameCommands.h"
#include "game/PhoneScreenChange.h"
#include "game/PokerCard.h"
#include "game/ScaleEff.h"
#include "game/SoundPlayer.h"
#include "game/input/ButtonDouble.h"
#include "game/rules/Deck.h"
#include "game/solver/DealText.h"
#include "game/windeal/WinDealService.h"
#include "profile/CommonSetting.h"
#include "profile/GameData.h"
#include "profile/GameDataText.h"
#include "profile/PlayerData.h"
#include "profile/ProfileStorage.h"

namespace game {

// Set in Awake and cleared on destruction.
NewGamePage* NewGamePage::instance_ = nullptr;

// One set of hooks for the whole program, made at the first call. Subsystems can fill it in before
// a page exists, and it keeps its contents when the page is rebuilt.
GamePageHooks& NewGamePage::Hooks() {
  static GamePageHooks hooks;
  return hooks;
}

// Tweens and timers are fetched with Service because the page cannot work without them; optional
// services go through FindService and are tested for null.
engine::TweenManager& NewGamePage::Tweens() const { return GetWorld()->Service<engine::TweenManager>(); }
engine::Timers& NewGamePage::Timer() const { return GetWorld()->Service<engine::Timers>(); }

// The state is kept in GameData rather than in the page, so it survives the page and is shared
// with whatever else reads GameData.
profile::GameState NewGamePage::State() const { return profile::GameData::Instance().state; }
void NewGamePage::SetState(profile::GameState s) { profile::GameData::Instance().state = s; }

void NewGamePage::Awake() {
  instance_ = this;
  // The arrangement last laid out, until the first layout of this start.
  gameOrientation_ = profile::PlayerData::Instance().GameOrientation >= 3 ? 3 : 1;
  if (DealCardsTotalList.empty()) DealCardsTotalList.resize(kColumnCount);
  // Sized already here so that code which reads the per-column lists before Start finds an entry
  // for each column.
  CardListSpaceInfoList.assign(kColumnCount, CardListSpaceInfo{});
}

// The handlers registered in Start capture this page, and the events they hang on can outlive it,
// so they have to be removed here. Both back-key routes are undone without asking which one was
// taken.
void NewGamePage::OnDestroy() {
  PhoneScreenChange::OnOrientationChange.Unsubscribe(orientationSubscription_);
  if (auto* input = GetWorld()->FindService<engine::PointerInput>()) input->OnBack.Unsubscribe(backSubscription_);
  if (Hooks().unregisterBackKey) Hooks().unregisterBackKey("NewGamePage");
  if (auto* life = GetWorld()->FindService<engine::AppLifecycle>()) {
    life->OnPause.Unsubscribe(pauseSubscription_);
    life->OnQuit.Unsubscribe(quitSubscription_);
  }
  // A newer page may already have put itself here; its pointer must stay.
  if (instance_ == this) instance_ = nullptr;
}

// Before the root is assigned, the portrait reference size stands in, so layout sums do not have
// to handle a missing node.
float NewGamePage::RootWidth() const {
  return BackgroundRectTransform ? BackgroundRectTransform->Size().x : PortraitScreen.x;
}
float NewGamePage::RootHeight() const {
  return BackgroundRectTransform ? BackgroundRectTransform->Size().y : PortraitScreen.y;
}

// The order matters: the geometry and the empty lists must be ready before Show, which may restore
// a saved game and lay out its columns at once.
void NewGamePage::Start() {
  pageStarted_ = true;
  // 1. Screen shape.
  if (auto* screen = GetWorld()->FindService<engine::Screen>()) {
    const float aspect = static_cast<float>(screen->Width()) / std::max(1, screen->Height());
    // Both flags ask only whether the screen is wider than a reference shape, whatever device
    // their names suggest.
    IpadScreen = aspect > PortraitScreen.x / PortraitScreen.y;
    IphoneXScreen = aspect > LandscapeScreen.x / LandscapeScreen.y;
  }
  if (bgDoubleClickButton)
    if (auto* dbl = bgDoubleClickButton->GetComponent<ButtonDouble>()) dbl->OnDoubleClicked = [this] { OnBgDoubleClick(); };
  // 2. Geometry from the places.
  if (dealcardbgground[0]) {
    dealCardsPosition = dealcardbgground[0]->LocalPosition();
    // With the first place at y 415 this gives 450, and places at -319.5 and -248.5 give an
    // interval of 71. The layout follows the scene's places instead of repeating their numbers.
    checkCollectAreaY = dealcardbgground[0]->LocalPosition().y + 35;
    if (dealcardbgground[1])
      dealcardAreaIntervalX = std::fabs(dealcardbgground[0]->LocalPosition().x - dealcardbgground[1]->LocalPosition().x);
  }
  RefreshCollectPostion();
  // 3. Texts.
  SetStepsText(0);
  if (clockValueNumber) clockValueNumber->SetText("00:00");
  if (BatteryFillImage) BatteryFillImage->SetFillAmount(1);
  // 4. Lists, masks, undo button.
  DealCardsTotalList.assign(kColumnCount, {});
  CardListSpaceInfoList.assign(kColumnCount, CardListSpaceInfo{});
  SelectedCardColumn = -2;
  for (engine::Node* m : {maskForDealCard, maskForWin, maskForSelect, maskForCheck}) ShowMask(m, false);
  StepActions.clear();
  ShowNewGameEffect(true);
  // Goes with the cleared StepActions: an enabled undo button would have nothing to take back.
  DisableUndoButton();
  BindButtons();
  // 5. Appearance, then continue a saved game.
  RefreshBackground();
  // Starts a game only when a saved one is to be continued; otherwise the table stays empty for
  // now.
  Show();
  // 6. Back key.
  bool registered = false;
  if (Hooks().registerBackKey) registered = Hooks().registerBackKey("NewGamePage", [this] { BackKeyPressed(); });
  if (!registered)
    if (auto* input = GetWorld()->FindService<engine::PointerInput>())
      backSubscription_ = input->OnBack.Subscribe([this] { BackKeyPressed(); });
  // 7. First start.
  auto& player = profile::PlayerData::Instance();
  if (!player.NotFirstGame) {
    // Set before the guide is started, because Update lets a full stock begin its deal only when
    // this flag is true.
    player.NotFirstGame = true;
    if (!OpenPanel("Prefabs/NewPlayerPanel")) ShowGuide();  // the panel's closing starts the guide
  }
  // 8. Orientation.
  orientationSubscription_ = PhoneScreenChange::OnOrientationChange.Subscribe([this] { DeviceChangeOnOnOrientationChange(); });
  DeviceChangeDelayToCheck(0.1f);
  // Saving when the program pauses or quits (until an application root does).
  if (auto* life = GetWorld()->FindService<engine::AppLifecycle>()) {
    // The flag is read when the event arrives, not when subscribing, so an application root that
    // starts later can still take over the saving.
    auto save = [this] {
      if (!Hooks().rootSavesTable) SaveAllRecords();
    };
    pauseSubscription_ = life->OnPause.Subscribe(save);
    quitSubscription_ = life->OnQuit.Subscribe(save);
  }
  RegisterGameCommands(*GetWorld());
  // 9. One-time panels.
  auto& setting = profile::CommonSetting::Instance();
  // Shown once, on the first start that finds the flag unset. The rating panel is in the other
  // branch, so the two do not open on the same start; it comes when the launch count is a multiple
  // of 3 and the player has not rated.
  if (!setting.Version128) {
    setting.Version128 = true;
    OpenPanel("Prefabs/OldPlayerPanel");
  } else if (!setting.IsRated && player.LaunchCountForQuenby % 3 == 0) {
    OpenPanel("Prefabs/RateUsPanel");
  }
}

// Each call adds subscriptions, so calling it twice would run every handler twice per press. Nodes
// that are missing or carry no button are skipped.
void NewGamePage::BindButtons() {
  auto bind = [](engine::Node* n, std::function<void()> f) {
    if (!n) return;
    if (auto* b = n->GetComponent<engine::Button>()) b->OnClick.Subscribe(std::move(f));
  };
  bind(btnSetting, [this] { OnSettingRelease(); });
  bind(btnDaily, [this] { OnChallengeRelease(); });
  bind(btnStartGame, [this] { OnStartGameRelease(); });
  bind(btnHint, [this] { OnHintRelease(); });
  if (btnPopStep) btnPopStep->OnClick.Subscribe([this] { OnPopStepRelease(); });
  bind(btnMoreGame, [this] { OnMoreGameRelease(); });
  // The column is captured by value; by reference, the handlers would refer to a loop variable
  // that no longer exists.
  for (int c = 0; c < kColumnCount; ++c) bind(dealcardbgground[c], [this, c] { OnCardAreaRelease(c); });
}

// The steps build on each other within one frame: a full stock sets Start, the deal then begins at
// once, and the clock runs only after Playing is reached.
void NewGamePage::Update() {
  const float dt = GetWorld()->GetClock().DeltaTime();
  // 1. Indicators and the undo debounce.
  RefreshIndicators(GetWorld()->GetClock().UnscaledDeltaTime());
  FollowBanner();
  EqualiseBarCaptions();
  popStepTime -= dt;
  // 2. A fresh table waits for its deal.
  if (washedCardsList.size() == kDeckSize) {
    initialCardsList.clear();  // every card went into the stock
    if (profile::PlayerData::Instance().NotFirstGame) SetState(profile::GameState::Start);
  }
  // 3. The initial deal.
  if (State() == profile::GameState::Start) {
    // Called on each frame of the Start state, so DealCards itself has to tell whether the deal
    // has begun.
    DealCards();
    if (dealCardTime > 0) {
      dealCardTime -= dt;
    } else if (dealRunning_) {
      // The flag separates a deal whose time has run out from one that has not started; without
      // it, a zero dealCardTime alone would end a deal that never took place.
      EndInitialDeal();
    }
  }
  // 4. The clock.
  if (State() == profile::GameState::Playing) {
    auto& data = profile::GameData::Instance();
    // Time is added only once StartCalcTime is set, and StartGame clears it; until then the label
    // keeps showing the starting time.
    if (data.StartCalcTime) clockTime += dt;
    CaculateTime(clockTime);
    data.playTimeShow = AppGameHelper::CaculateTime(clockTime, false);
    // The fraction is cut off: 75.9 seconds are stored as 75, and a game set up from this value
    // begins at 75.
    data.playTotalTime = static_cast<int>(clockTime);
  }
  // 5. Hints.
  UpdateHintDisplay(dt);
  HideCoveredPileCards();
}

void NewGamePage::EndInitialDeal() {
  dealRunning_ = false;
  // After the deal just the last card of a column can be lifted, so its index is stored: a column
  // of 6 gives 5. An empty column gives -1, the same value StartGame uses for nothing to lift.
  for (int c = 0; c < kColumnCount; ++c)
    CardListAbleToMoveNumber[c] = static_cast<int>(DealCardsTotalList[c].size()) - 1;
  SetState(profile::GameState::Playing);
  // Rotation is allowed again half a second later, in real time.
  Timer().After(0.5, [] { PhoneScreenChange::ScreenAutoRotateSetting(true); }, this, engine::TimeMode::Unscaled);
  ShowMask(maskForDealCard, false);
}

// Brings the initial deal to its end at once, without waiting for the animation. It also covers a
// stock that is full but not yet dealt, repeating what Update would do on the next frame, and does
// nothing when no deal is under way.
void NewGamePage::FinishInitialDeal() {
  if (!pageStarted_) return;
  // A fresh table whose deal has not begun yet (the frame after its set-up).
  if (washedCardsList.size() == kDeckSize &&
      (State() == profile::GameState::Start || profile::PlayerData::Instance().NotFirstGame)) {
    initialCardsList.clear();
    SetState(profile::GameState::Start);
    DealCards();
  }
  if (State() != profile::GameState::Start || !dealRunning_) return;
  // The cards are sent to the end of their motions first, so that play begins with them in their
  // places.
  for (auto& col : DealCardsTotalList)
    for (PokerCard* card : col) card->CompleteMotions();
  dealCardTime = 0;
  EndInitialDeal();
}

// Leaves the table in a state that can be written down. The deal is ended first so that waits left
// by it are run as well.
void NewGamePage::SettleBeforeSave() {
  if (!pageStarted_) return;
  FinishInitialDeal();
  FinishPendingWaits();
}

void NewGamePage::RefreshIndicators(float dt) {
  // Two separate countdowns, 30 seconds for the time and 20 for the battery, spare the page from
  // reading them on each frame.
  localtimeDelay -= dt;
  localbatteryDelay -= dt;
  if (localtimeDelay <= 0) {
    localtimeDelay = 30;
    if (CurrentTimeText) CurrentTimeText->SetText(LocalTimeText());
  }
  if (localbatteryDelay <= 0) {
    localbatteryDelay = 20;
    BatteryState b = ReadBattery(*GetWorld());
    // A computer without a battery shows none.
    if (BatteryBgTransform) BatteryBgTransform->SetActive(b.level >= 0);
    if (b.level >= 0 && BatteryFillImage) {
      BatteryFillImage->SetFillAmount(b.level);
      const engine::Color red{1, 0, 0, 1};
      const bool isRed = BatteryFillImage->GetColor() == red;
      // Below 0.2 the fill turns red, above it white again; at exactly 0.2 it keeps its present
      // colour. The colour is set only when it changes.
      if (b.level < 0.2f && !isRed) BatteryFillImage->SetColor(red);
      else if (b.level > 0.2f && isRed) BatteryFillImage->SetColor(engine::Color::White());
    }
    if (ChargeImage && b.level >= 0) ChargeImage->SetActive(b.charging);
  }
}

// Sets the table up from GameData and does not reset the score, steps or time itself: a caller
// that wants a fresh game calls Intial first. For a new game the cards end up in the stock and the
// visible deal follows in Update; a continued game is laid out here.
void NewGamePage::StartGame(bool showAd) {
  auto& data = profile::GameData::Instance();
  if (Hooks().requestBanner) Hooks().requestBanner();
  // The selection is undone while its cards and columns still exist, before a new game destroys
  // them.
  CancelSelectCardList(true);
  GameOver = false;
  lostShown_ = false;
  CloseAlerts();
  ShowNewGameEffect(false);
  DisableUndoButton();
  CardListAbleToMoveNumber.assign(kColumnCount, -1);
  CancelHintDisplay();
  if (HintDescText) HintDescText->SetText("");
  if (WinText) WinText->SetActive(false);
  ShowMask(maskForWin, false);
  if (data.IsContinue) {
    data.StartCalcTime = false;
    // False means the saved table could not be restored; then there is nothing to lay out.
    if (GameDataGet()) {
      RefreshAllColumnMask();
      RefreshAllColumnSite(true);
    }
  } else {
    StepActions.clear();
    ClearLists();
    score = data.score;
    SetStepsText(data.steps);
    if (scoreValueNumber) scoreValueNumber->SetText(std::to_string(data.score));
    clockTime = static_cast<float>(data.playTotalTime);
    CaculateTime(clockTime);
    // Must follow ClearLists, which lowers this same mask. It stays up until the deal ends, so no
    // card can be touched while it flies.
    ShowMask(maskForDealCard, true);
    // A restart keeps the flag of the game it repeats.
    if (!data.IsRestart) data.WinningDeal = WinningDeal;
    data.StartCalcTime = false;
    if (data.IsRestart || WinningDeal || data.DailyChallenge) {
      std::string why;
      // The recorded order is checked before use. Variant 0 means refused, and a random game is
      // dealt instead, so the player still gets a table.
      const int variant = RecordedDealVariant(data.PokerCardsListForRestart, &why);
      if (variant != 0) {
        data.cardMode = variant;  // the game is counted in the deal's own variant
        InitialRestartCards();
      } else {
        engine::Log::Warning("NewGamePage: the recorded deal is refused (" + why + "); dealing a random game");
        InitCards();
      }
      // The requests are used up here; left set, they would make the next new game replay a
      // recorded deal.
      data.IsRestart = false;
      WinningDeal = false;
    } else {
      InitCards();
    }
    bool adShown = false;
    if (showAd && profile::PlayerData::Instance().GetPlayGameCount() >= NoAdsGameCount && Hooks().showFullScreenAd) {
      // Once the player has reached NoAdsGameCount games, an ad is asked for in roughly seven
      // games out of ten. The deal sound is left out when an ad did show.
      if (UniformRandom(*GetWorld(), 0, 100) < 70) adShown = Hooks().showFullScreenAd();
    }
    if (!adShown) PlayOneShot("deal");
  }
  // Without a full stock no deal will follow, so nothing later would lower the mask and the table
  // would stay blocked.
  if (washedCardsList.size() != kDeckSize) ShowMask(maskForDealCard, false);
  // A saved table may already be complete, with the stock empty and the whole deck collected; the
  // win is then handled now, as no further move would trigger it.
  if (washedCardsList.empty() && CollectionCardsList_1.size() == kDeckSize) CheckIsWin();
  CardListSpaceInfoList.assign(kColumnCount, CardListSpaceInfo{});
  // The spacing was just reset, so a table already in play has to be laid out again.
  if (data.IsContinue || State() == profile::GameState::Playing) RefreshAllColumnSite(true);
}

void NewGamePage::ClearGame() {
  CancelSelectCardList(true);
  GameOver = false;
  ClearLists();
  SetStepsText(0);
  if (scoreValueNumber) scoreValueNumber->SetText("0");
  clockTime = 0;
  if (clockValueNumber) clockValueNumber->SetText("00:00");
  StepActions.clear();
  DisableUndoButton();
}

// Destroys the cards and ends whatever still refers to them: hints, the running deal and the
// pending waits.
void NewGamePage::ClearLists() {
  CancelHintDisplay();
  // The list is emptied along with the nodes, so no pointer to a destroyed card stays behind; null
  // entries are skipped.
  auto destroy = [](std::vector<PokerCard*>& list) {
    for (PokerCard* c : list)
      if (c) c->GetNode()->Destroy();
    list.clear();
  };
  destroy(initialCardsList);
  destroy(washedCardsList);
  destroy(SelectedCardsList);
  for (auto& col : DealCardsTotalList) destroy(col);
  destroy(CollectionCardsList_1);
  dealRunning_ = false;
  MoveCanCollect = -1;
  // The number changes each time the table is emptied, which tells one table from the next.
  ++tableGeneration_;
  // The waits may hold cards of the old table, so they are cancelled without being run.
  DropPendingWaits();
  ShowMask(maskForDealCard, false);
}

// Deals nothing itself; it only makes the next StartGame take the new-game branch instead of
// restoring.
void NewGamePage::StartANewGame() { profile::GameData::Instance().IsContinue = false; }

void NewGamePage::ShowNewGameEffect(bool isenable) {
  if (!btnNewGameEffect) return;
  btnNewGameEffect->IsEnable = isenable;
  btnNewGameEffect->SetEnabled(isenable);
  // Switching off in mid-pulse would otherwise leave the button slightly too large or too small.
  btnNewGameEffect->GetNode()->SetLocalScale({1, 1, 1});
}

void NewGamePage::Show() {
  GameOver = false;
  if (HintDescText) HintDescText->SetText("");
  if (profile::GameData::Instance().IsContinue) StartGame(false);
}

void NewGamePage::ShowGuide() {
  auto& data = profile::GameData::Instance();
  data.Intial();
  const int r = UniformRandom(*GetWorld(), 0, 6);
  // Emptied first, so that a missing or unreadable file does not replay the order of an earlier
  // game.
  data.PokerCardsListForRestart.clear();
  if (auto* res = GetWorld()->FindService<engine::Resources>())
    if (auto text = res->LoadText("Data/1/" + std::to_string(r))) {
      std::string error;
      std::vector<profile::PokerCardsForRestart> order;
      if (profile::ParseDealOrderText(*text, order, error)) data.PokerCardsListForRestart = order;
      else engine::Log::Warning("NewGamePage: guide deal unreadable: " + error);
    }
  data.cardMode = 1;
  data.Intial();
  profile::PlayerData::Instance().AddNewGameCount();
  // Sends StartGame down the recorded-deal branch, where the order loaded above is checked and
  // used.
  WinningDeal = true;
  char number[16];
  // The number is the file's index plus one, padded to ten digits: file 3 becomes 0000000004.
  std::snprintf(number, sizeof number, "%010d", r + 1);
  data.WinningDealNumber = number;
  StartGame(false);
  SetState(profile::GameState::Start);
  if (profile::PlayerData::Instance().NeedGuide) {
    if (Hooks().openGuideRules) Hooks().openGuideRules();
    else OpenPanel("Prefabs/RulesPanel");
  }
}

void NewGamePage::NewRandomGame(bool showAd) {
  auto& data = profile::GameData::Instance();
  data.cardMode = profile::CommonSetting::Instance().PlayCardMode;
  data.DailyChallenge = false;
  data.Intial();
  StartGame(showAd);
  profile::PlayerData::Instance().AddNewGameCount();
}

// The list is turned back into deal text so that a stored order and a typed one pass the same
// check. Zero means refused, with the reason in why.
int NewGamePage::RecordedDealVariant(const std::vector<profile::PokerCardsForRestart>& order, std::string* why) {
  return quenby::solver::VariantOfDeal(profile::DealOrderText(order), why);
}

// Tries the recorded order first, then the current mode if it is 1, 2 or 4, and last the player's
// setting. A mode of 3 therefore falls through to the setting.
int NewGamePage::ReplayVariant() {
  const auto& data = profile::GameData::Instance();
  if (const int variant = RecordedDealVariant(data.PokerCardsListForRestart)) return variant;
  if (data.cardMode == 1 || data.cardMode == 2 || data.cardMode == 4) return data.cardMode;
  return profile::CommonSetting::Instance().PlayCardMode;
}

void NewGamePage::RestartSameDeal(bool showAd) {
  auto& data = profile::GameData::Instance();
  data.cardMode = ReplayVariant();
  data.Intial();
  // Set after Intial so that the reset cannot undo it.
  data.IsRestart = true;
  profile::PlayerData::Instance().AddNewGameCount();
  StartGame(showAd);
}

void NewGamePage::StartWinDealGame(bool showAd) {
  if (engine::World* world = GetWorld()) WinDealService::Of(*world).StartWinDealGame(showAd);
}

void NewGamePage::LoadRandomWinningDeal(int type, bool showAd) {
  if (engine::World* world = GetWorld()) WinDealService::Of(*world).LoadRandomWinningDeal(type, showAd);
}

void NewGamePage::PlayWinDeal(const std::string& windealnumber, const std::string& resetList, bool showAd) {
  if (engine::World* world = GetWorld()) WinDealService::Of(*world).PlayWinDeal(windealnumber, resetList, showAd);
}

// A game starts in either case: false says that the text was refused and a random deal took its
// place, not that nothing happened.
bool NewGamePage::PlayRecordedDeal(const std::string& dealText, bool showAd) {
  auto& data = profile::GameData::Instance();
  std::vector<profile::PokerCardsForRestart> order;
  std::string error;
  const int variant = quenby::solver::VariantOfDeal(dealText, &error);
  std::string body = dealText;
  while (!body.empty() && std::isspace(static_cast<unsigned char>(body.back()))) body.pop_back();
  while (!body.empty() && std::isspace(static_cast<unsigned char>(body.front()))) body.erase(body.begin());
  // The tests stop at the first failure, so the reason given by the variant check is not
  // overwritten by the parser. The order must also hold the full deck.
  const bool ok = variant != 0 && profile::ParseDealOrderText(body, order, error) && order.size() == kDeckSize;
  if (!ok) engine::Log::Warning("NewGamePage: recorded deal refused (" + error + "); dealing a random game");
  data.cardMode = ok ? variant : profile::CommonSetting::Instance().PlayCardMode;
  data.DailyChallenge = false;
  data.Intial();
  if (ok) {
    data.PokerCardsListForRestart = order;
    data.IsRestart = true;
  }
  profile::PlayerData::Instance().AddNewGameCount();
  StartGame(showAd);
  return ok;
}

void NewGamePage::ScoreChange(int delta) {
  if (delta == 0) return;
  // The score stops at zero: 3 with a change of -5 gives 0, not -2. The result is copied to
  // GameData, from which the next set-up reads it.
  score = std::max(0, score + delta);
  if (scoreValueNumber) scoreValueNumber->SetText(std::to_string(score));
  profile::GameData::Instance().score = score;
}

void NewGamePage::CaculateTime(float totalTime) {
  if (clockValueNumber) clockValueNumber->SetText(AppGameHelper::CaculateTime(totalTime, false));
}

void NewGamePage::SetStepsText(int steps) {
  if (stepCountsNumber) stepCountsNumber->SetText(std::to_string(steps));
}

void NewGamePage::EnableUndoButtonIfNeeded() {
  // Nothing to do without steps to take back, or when the button is already enabled.
  if (StepActions.empty() || !btnPopStep || btnPopStep->Interactable()) return;
  btnPopStep->SetInteractable(true);
  // Despite its name, this is the caption's colour while the button can be used.
  if (btnPopStepText) btnPopStepText->SetColor(PopStepGrayColor);
}

void NewGamePage::DisableUndoButton() {
  if (!btnPopStep) return;
  btnPopStep->SetInteractable(false);
  if (btnPopStepText) btnPopStepText->SetColor(btnPopStep->DisabledColor());
}

void NewGamePage::OnStartGameRelease() {
  if (MaskBlocking()) return;
  // True from the hook means that the panel is open and will decide what is dealt; otherwise a
  // random game starts at once.
  if (Hooks().showNewGamePanel && Hooks().showNewGamePanel()) return;
  engine::Log::Info("NewGamePage: no new-game panel; dealing a new random game");
  NewRandomGame(true);
}

void NewGamePage::OnStatisticsRelease() { OpenPanel("Prefabs/StatisticsPanel"); }
// Not a singleton: each press makes a new panel instead of showing the last one again.
void NewGamePage::OnMoreGameRelease() { OpenPanel("Prefabs/MoreGamePanel", false); }
void NewGamePage::OnSettingRelease() { OpenPanel("Prefabs/SettingPanelWSA"); }
void NewGamePage::OnChallengeRelease() { OpenPanel("Prefabs/ThemePanel"); }
void NewGamePage::OnAutoCompleteRelease() { CheckEffectSetFalse(); }
void NewGamePage::OnBgDoubleClick() { CheckEffectSetFalse(); }
void NewGamePage::ShowRecommandAd() { OpenPanel("Prefabs/FullAdPanel"); }
void NewGamePage::BackKeyPressed() {
  // While a won game runs its celebration and waits for its win panel, the
  // back key opens no quit panel under that win panel.
  if (State() == profile::GameState::Win) return;
  OnBackKeyRelease();
}
void NewGamePage::OnBackKeyRelease() { OpenPanel("Prefabs/QuitPanel"); }

// Only the deal and win masks count; the selection and check masks do not hold back the new-game
// button.
bool NewGamePage::MaskBlocking() const {
  return (maskForDealCard && maskForDealCard->ActiveSelf()) || (maskForWin && maskForWin->ActiveSelf());
}

void NewGamePage::ShowMask(engine::Node* mask, bool show) {
  if (!mask) return;
  // Hiding the deal mask outright also forgets the holds of waits still running, so later holds
  // count from zero.
  if (!show && mask == maskForDealCard) maskHolds_ = 0;
  mask->SetActive(show);
}

// Overlapping waits share the mask through a count. With waits of 1 and 2 seconds the count is 2;
// the first to end brings it to 1 and the mask stays, the second brings it to 0 and hides it. The
// one count serves whatever mask is passed.
void NewGamePage::ShowMaskFor(engine::Node* mask, float seconds, std::function<void()> then) {
  if (mask) {
    mask->SetActive(true);
    ++maskHolds_;
  }
  auto run = [this, mask, then] {
    if (mask) {
      // The count may have been zeroed by ShowMask in the meantime and must not go below zero.
      if (maskHolds_ > 0) --maskHolds_;
      if (maskHolds_ == 0) mask->SetActive(false);
    }
    // Runs after the mask is released, so a follow-up step can raise it again for its own wait.
    if (then) then();
  };
  // The wait is dropped with its table (ClearLists): a new game set up
  // meanwhile never sees it.
  auto id = std::make_shared<engine::TimerId>(0);
  *id = Timer().After(seconds, [this, id] { RunPendingWait(*id); }, this, engine::TimeMode::Unscaled);
  // The timer carries only its id; the work itself lies in this list, which is what allows it to
  // be run early or dropped.
  pendingWaits_.push_back({*id, std::move(run)});
}

void NewGamePage::RunPendingWait(engine::TimerId id) {
  auto it = std::find_if(pendingWaits_.begin(), pendingWaits_.end(), [id](const PendingWait& w) { return w.id == id; });
  // A wait that was dropped or already run is no longer listed, and its timer then does nothing.
  if (it == pendingWaits_.end()) return;
  std::function<void()> run = std::move(it->run);
  // Removed before it runs, because the step may add waits of its own, which can move the list's
  // storage and invalidate the iterator.
  pendingWaits_.erase(it);
  run();
  // A no-move check put off earlier takes place once the last wait is over and the cards have
  // settled.
  if (pendingWaits_.empty() && noMoveCheckPending_) RunNoMoveCheck();
}

void NewGamePage::FinishPendingWaits() {
  // A step may start further ones (a removal after the wait of a move); each
  // runs in the order it would have fallen due.
  while (!pendingWaits_.empty()) {
    auto& timers = Timer();
    auto next = std::min_element(pendingWaits_.begin(), pendingWaits_.end(),
                                 [&](const PendingWait& a, const PendingWait& b) {
                                   return timers.Remaining(a.id) < timers.Remaining(b.id);
                                 });
    const engine::TimerId id = next->id;
    // The timer is cancelled before its step is run by hand. The id was copied because running the
    // step changes the list that next points into.
    timers.Cancel(id);
    RunPendingWait(id);
  }
}

// Neither runs the steps nor lowers the mask; ClearLists does the latter right afterwards.
void NewGamePage::DropPendingWaits() {
  for (const PendingWait& w : pendingWaits_) Timer().Cancel(w.id);
  pendingWaits_.clear();
  noMoveCheckPending_ = false;
}

// A pending step may still move or remove cards, so the search for moves waits for it; judging
// earlier could declare a loss too soon.
void NewGamePage::CheckNoMoveWhenSettled() {
  if (pendingWaits_.empty()) RunNoMoveCheck();
  else noMoveCheckPending_ = true;
}

void NewGamePage::RunNoMoveCheck() {
  noMoveCheckPending_ = false;
  // While the stock still holds cards the player can deal again, so the game is not lost.
  if (State() != profile::GameState::Playing || !washedCardsList.empty()) return;
  haveCanMoveCards = false;
  // The hint search reports through haveCanMoveCards, which is why that flag is cleared just
  // before.
  OperateHint(true);
  if (!haveCanMoveCards) Lose();
}

// A singleton panel that still exists is shown again instead of being built twice. Null means that
// the template is not registered, and callers can use that to go on another way, as Start does
// with the guide.
engine::Node* NewGamePage::OpenPanel(const std::string& path, bool singleton) {
  auto it = panels_.find(path);
  if (singleton && it != panels_.end())
    if (engine::Node* open = it->second.Get(); open && !open->IsDestroying()) {
      open->SetActive(true);
      return open;
    }
  auto& templates = engine::Templates::Of(*GetWorld());
  if (!templates.Has(path)) {
    engine::Log::Info("NewGamePage: template " + path + " is missing; going on without it");
    return nullptr;
  }
  engine::Node* panel = templates.Instantiate(path, UIParent);
  // Only the latest panel of a path is remembered; a second copy of a non-singleton replaces the
  // first here.
  if (panel) panels_[path] = panel;
  return panel;
}

std::vector<std::string> NewGamePage::OpenPanelNames() const {
  std::vector<std::string> out;
  for (auto& [path, weak] : panels_)
    if (engine::Node* n = weak.Get(); n && !n->IsDestroying() && n->ActiveInHierarchy()) out.push_back(path);
  return out;
}

void NewGamePage::ShowAlert(int status) {
  static const char* names[] = {"VegasAlert",  "DailyNetFail", "DailyDataError",        "EmptyDealCard",
                                "ChangePlayMode", "DailyNetCheckTimeAlert", "NoVideoAlert"};
  // Status 3 gives EmptyDealCard; a value outside 0 to 6 is recorded as its number, so 9 becomes
  // "9".
  const std::string name = status >= 0 && status < 7 ? names[status] : std::to_string(status);
  alerts_.push_back(name);
  if (Hooks().showAlert) Hooks().showAlert(status);
  else engine::Log::Info("NewGamePage: alert " + name);
}

void NewGamePage::PlayOneShot(const std::string& sound) {
  sounds_.push_back(sound);
  // The record is cut in blocks: on reaching 257 entries the oldest 128 go and 129 remain, so it
  // cannot grow without limit.
  if (sounds_.size() > 256) sounds_.erase(sounds_.begin(), sounds_.begin() + 128);
  SoundPlayer::PlayOneShot(*GetWorld(), sound);
}

// Copies the cards' values from bottom to top, so the rules can work on plain data without
// touching the nodes. The list must hold no null.
Column NewGamePage::FacesOf(const std::vector<PokerCard*>& list) const {
  Column col;
  col.reserve(list.size());
  for (const PokerCard* c : list) col.push_back({c->CardSuit, c->CardNumber, c->IsBack(), c->CardIndex});
  return col;
}

// Columns for which there is no list yet stay empty in the result.
Columns NewGamePage::AllFaces() const {
  Columns cols;
  for (int c = 0; c < kColumnCount && c < static_cast<int>(DealCardsTotalList.size()); ++c)
    cols[c] = FacesOf(DealCardsTotalList[c]);
  return cols;
}

LiftStarts NewGamePage::Starts() const {
  LiftStarts s{};
  for (int c = 0; c < kColumnCount; ++c) s[c] = CardListAbleToMoveNumber[c];
  return s;
}

// Checks that no card lies in two lists, that none is destroyed, and that the table holds either
// no cards or a full deck. The first breach ends the check and is described in why when given;
// initialCardsList is not counted.
bool NewGamePage::CheckCardInvariant(std::string* why) const {
  std::map<const PokerCard*, int> seen;
  auto count = [&](const std::vector<PokerCard*>& list) {
    for (const PokerCard* c : list) ++seen[c];
  };
  count(washedCardsList);
  count(SelectedCardsList);
  count(CollectionCardsList_1);
  for (auto& col : DealCardsTotalList) count(col);
  int total = 0;
  for (auto& [card, n] : seen) {
    // A card that was added to a column but not taken from the stock is counted twice and caught
    // here.
    if (n != 1) {
      if (why) *why = "a card lies in " + std::to_string(n) + " lists";
      return false;
    }
    if (!card || card->IsDestroying() || card->GetNode()->IsDestroying()) {
      if (why) *why = "a list holds a destroyed card";
      return false;
    }
    ++total;
  }
  // Zero is the cleared table; a number in between means that cards were lost or added.
  if (total != 0 && total != kDeckSize) {
    if (why) *why = std::to_string(total) + " cards on the table";
    return false;
  }
  return true;
}

}  // namespace game
