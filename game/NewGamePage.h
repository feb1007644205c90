#pragma once
#include <algorithm>
// The controller of the game screen: it owns every card object and every list
// of cards, runs the state machine of a game, sets up new, continued,
// restarted and recorded deals, applies the table rules (game/rules) to the
// card objects with their animations, and answers the screen's buttons.
//
// The implementation is split by responsibility:
//   NewGamePage.cpp            start, frame loop, set-up, buttons, indicators
//   NewGamePageDeal.cpp        deck, shuffle, initial deal, stock deal
//   NewGamePageEnd.cpp         run removal, win and loss
//   NewGamePageCelebration.cpp celebration start and the preview of a won table
//   NewGamePageMoves.cpp       drop permission, moving runs, tap-to-move, turning up
//   NewGamePageSelect.cpp      lifting, dragging, dropping, returning
//   NewGamePageLayout.cpp      fans, squeezing, grey tint, piles
//   NewGamePageOrientation.cpp arrangements, left hand, re-layout
//   NewGamePageUndo.cpp        the undo button and the reversal of records
//   NewGamePageHint.cpp        hint search and its display
//   NewGamePageSave.cpp        saving and continuing a game
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/timer/Timers.h"
#include "game/CardListSpaceInfo.h"
#include "game/GamePageHooks.h"
#include "game/UserHintObj.h"
#include "game/UserStepAction.h"
#include "game/rules/CardFace.h"
#include "game/rules/MoveRules.h"
#include "game/rules/TableLayout.h"
#include "profile/GameState.h"
#include "profile/PokerCardsForRestart.h"

namespace engine {
class Image;
class Text;
class Button;
class CanvasScaler;
class TweenManager;
class Timers;
}  // namespace engine

namespace game {

class PokerCard;
class ScaleEff;

class NewGamePage : public engine::Component {
 public:
  static NewGamePage* Instance() { return instance_; }
  static GamePageHooks& Hooks();

  // Constants of the table.
  static constexpr engine::Color PopStepGrayColor{1, 1, 1, 1};
  static constexpr engine::Vec2 PortraitScreen{720, 1280};
  static constexpr engine::Vec2 LandscapeScreen{1280, 720};
  static constexpr int NoAdsGameCount = 5;
  // The bottom bar: its buttons' origin lies kBarOriginY above the bar's
  // lower edge and everything of it within the lowest kBarHeight units, under
  // the last card of a column squeezed to its limit (big cards included).
  static constexpr float kBarHeight = 84;
  static constexpr float kBarOriginY = 70;
  static constexpr int kBarCaptionSize = 19;
  // The widest a bar caption may be, and the least room between two captions.
  static constexpr float kBarCaptionWidth = 108;
  static constexpr float kBarCaptionGap = 8;
  // Big card pictures and the places beside them, in layout units.
  static constexpr engine::Vec2 BigCardSize{92, 132};

  // Lists of cards.
  std::vector<PokerCard*> initialCardsList;
  std::vector<PokerCard*> washedCardsList;
  std::vector<std::vector<PokerCard*>> DealCardsTotalList;
  std::vector<PokerCard*> CollectionCardsList_1;
  std::vector<PokerCard*> SelectedCardsList;
  int SelectedCardColumn = -2;
  engine::Weak<engine::Node> SelectedCardTransform;
  std::vector<int> CardListAbleToMoveNumber = std::vector<int>(kColumnCount, -1);
  std::vector<CardListSpaceInfo> CardListSpaceInfoList;
  std::vector<UserStepAction> StepActions;
  std::vector<UserHintObj> HintObjList;

  // Game fields.
  int score = 0;
  float clockTime = 0;
  float dealCardTime = 1.9f;
  int MoveCanCollect = -1;
  bool GameOver = false;
  int startwintext = 5;
  float popStepTime = 0.2f;
  bool haveCanMoveCards = false;
  int currentHint = -1;
  bool showHint = false;
  float hintDelay = 2;
  bool WinningDeal = false;
  float localtimeDelay = 0, localbatteryDelay = 0;
  bool IpadScreen = false, IphoneXScreen = false;

  // Geometry (table frame).
  engine::Vec3 dealCardsPosition{-201, 126, 0};
  float dealcardAreaIntervalX = 100;
  float dealcardAreaBackIntervalY = 10;
  float dealcardAreaIntervalY = 40;
  engine::Vec3 initCardPos{};
  engine::Vec3 firstEndPos{};
  float checkCollectAreaY = 130;
  float allBigCardMinWidth = kAllBigCardMinWidth;

  // Interface references, set by the scene builder.
  engine::Node* UIParent = nullptr;
  engine::CanvasScaler* UICanvasScaler = nullptr;
  engine::Node* TopUI = nullptr;
  engine::Node* MiddleUI = nullptr;
  engine::Node* BottomUI = nullptr;
  engine::Node* BottomUIBg = nullptr;
  engine::Node* BackgroundRectTransform = nullptr;
  engine::Node* WashCardsStorageTransform = nullptr;
  engine::Node* SelectListStorageTransform = nullptr;
  engine::Node* DealCardsStorageTransform = nullptr;
  engine::Node* CheckStorageTransform = nullptr;
  engine::Node* AnimationTransform = nullptr;
  engine::Node* CollectAreaStorageTransform = nullptr;
  std::array<engine::Node*, kColumnCount> DealAreaStorageTransforms{};
  engine::Image* GameBg = nullptr;
  engine::Image* BatteryFillImage = nullptr;
  engine::Node* ChargeImage = nullptr;
  engine::Node* BatteryBgTransform = nullptr;
  engine::Node* bgDoubleClickButton = nullptr;
  engine::Text* stepCountsNumber = nullptr;
  engine::Text* scoreValueNumber = nullptr;
  engine::Text* clockValueNumber = nullptr;
  engine::Text* CurrentTimeText = nullptr;
  engine::Text* HintDescText = nullptr;
  engine::Node* WinText = nullptr;
  std::array<engine::Node*, kColumnCount> dealcardbgground{};
  engine::Node* cardCollectionbgground = nullptr;
  engine::Node* btnResetBackCards = nullptr;
  engine::Button* btnPopStep = nullptr;
  engine::Text* btnPopStepText = nullptr;
  ScaleEff* btnNewGameEffect = nullptr;
  engine::Node* maskForDealCard = nullptr;
  engine::Node* maskForWin = nullptr;
  engine::Node* maskForSelect = nullptr;
  engine::Node* maskForCheck = nullptr;
  engine::Node* btnHint = nullptr;
  engine::Node* btnStartGame = nullptr;
  engine::Node* btnMoreGame = nullptr;
  engine::Node* btnSetting = nullptr;
  engine::Node* btnDaily = nullptr;

  // Set-up (NewGamePage.cpp).
  void StartGame(bool showAd);
  void ClearGame();
  void ClearLists();
  void StartANewGame();
  void ShowNewGameEffect(bool isenable);
  void Show();
  void ShowGuide();
  // The new-game panel's choices, for panels and the command mode.
  void NewRandomGame(bool showAd = true);
  void RestartSameDeal(bool showAd = true);
  // The variant (1, 2, 4) whose 104 cards a recorded order holds, or 0.
  static int RecordedDealVariant(const std::vector<profile::PokerCardsForRestart>& order, std::string* why = nullptr);
  // The variant a replay of the current deal is played in: the deal's own.
  static int ReplayVariant();
  bool PlayRecordedDeal(const std::string& dealText, bool showAd = true);
  // Winnable deals (game/windeal): through the world's WinDealService.
  void StartWinDealGame(bool showAd);
  void LoadRandomWinningDeal(int type, bool showAd);
  void PlayWinDeal(const std::string& windealnumber, const std::string& resetList, bool showAd);
  void ScoreChange(int delta);
  void CaculateTime(float totalTime);
  void SetStepsText(int steps);
  void EnableUndoButtonIfNeeded();
  void DisableUndoButton();

  // Button handlers.
  void OnStartGameRelease();
  void OnStatisticsRelease();
  void OnMoreGameRelease();
  void OnSettingRelease();
  void OnChallengeRelease();
  void OnHintRelease();
  void OnPopStepRelease();
  void OnAutoCompleteRelease();
  void OnBgDoubleClick();
  void ShowRecommandAd();
  void BackKeyPressed();
  void OnBackKeyRelease();

  // Deck and deal (NewGamePageDeal.cpp).
  void Initial52Cards();
  void WashAll52Cards();
  void InitCards();
  void InitialRestartCards();
  void DealCards();
  void ClickCardBackToOpen(PokerCard* card);
  engine::Vec3 StockPilePosition(int k) const;
  void RefreshWashedCardListCollider();

  // Removal, win and loss (NewGamePageEnd.cpp).
  void CheckCanCollect();
  void CollectCard(int column, int cardcount = 0);
  bool CheckIsWin();
  void WinGame();
  void Lose();
  void StartWinTextAnimation();
  void StartWinGameAnimation();
  void Wait(float waitTime);

  // Win celebration (NewGamePageCelebration.cpp): start one through the hook,
  // put the animation element back at rest, and the preview of the won state
  // (the whole table flies into the removed-runs pile, eight runs Ace to King).
  bool OnTestAnimation();
  void ResetAnimationTransform();
  void OnTestWinAnimation();
  PokerCard* GetIndex(int number);

  // Moves (NewGamePageMoves.cpp).
  void SetPokerCardList_Deal_ParaList_isMoveIn_Allowed(int selectColumn);
  bool CardsFromSelectedToPlayPool(int index, bool click, bool quickBackSite, bool totalMatch);
  int SetPokerCardList_Deal_ParaList_isMoveIn_AllowedForAutoMove();
  void AutoMoveToAvaiblePlace();
  void CheckLastCard(int column);
  void CheckLastCard_2();

  // Selection and dragging (NewGamePageSelect.cpp).
  void OnPlayerSelected(PokerCard* thispokercard);
  void RefreshSelected(int selectIndex);
  void OnPlayerRelease(PokerCard* thispokercard);
  void OnPlayerRelease(int cardColumn, int toColumn, bool reselect, bool cantmovecancelselect, bool click);
  void BackToTheOriginalColumnByTween(bool quicksite);
  void CancelSelectCardList(bool quick);
  void OnCardAreaRelease(int toColumn);
  void CheckEffectSetFalse();
  void OnBgClick(engine::Vec3 localPos);
  int ChooseDropColumn() const;

  // Layout (NewGamePageLayout.cpp).
  void ResetCardSpace(int column);
  void CalcColumnSpace(int column);
  void CalcColumnSpaceAvg(int column);
  engine::Vec3 RefreshColumnSite(int column, bool quick, int expect, bool downUpQuick, float delay);
  engine::Vec3 RefreshColumnSite(int column, float moveTime, float delay, bool cancollect);
  void RefreshColumnMask(int index, bool maskenable);
  void RefreshAllColumnMask();
  void RefreshAllColumnSite(bool quick);
  void RefreshColumnInfo(int column, bool quick);
  bool CanUseBigCard() const;
  // Every card takes the pictures of the present face, back and theme
  // settings (the appearance pickers call it after a change).
  void RefreshCardAppearance();
  // The table background for the theme, background setting and orientation.
  void RefreshBackground();
  void RefreshCollectPostion();
  void HideCoveredPileCards();
  engine::Vec3 ColumnTop(int column) const;
  engine::Vec3 CollectPilePosition(int i) const;
  float RootWidth() const;
  float RootHeight() const;
  // The height the columns may use: the root area less a banner along its
  // bottom edge (the bottom bar stands on the banner), and less what a long
  // screen's lower middle area (anchored 705 instead of 640 below the top)
  // takes, so the squeeze keeps the last card above the bar there too.
  float LayoutHeight() const {
    return RootHeight() - bannerInset_ - std::max(0.f, -arrangement_.middleAnchor.y - 640.f);
  }
  float BannerInset() const { return bannerInset_; }
  // The top edge of the bottom bar's buttons in the table frame.
  float BarTopInTableFrame() const;

  // Orientation (NewGamePageOrientation.cpp).
  void DeviceChangeDelayToCheck(float delayTime);
  void DeviceChangeOnOnOrientationChange();
  void WaitForDevice();
  void LayOutForOrientation();
  void RefreshLeftHand();
  void RefreshLeftHandButRefreshOtherPos();
  void RefreshPositionAfterLhOrDeviceChange();
  // The arrangement last laid out (placeholders, buttons), mirrored as shown.
  const Arrangement& CurrentArrangement() const { return arrangement_; }
  bool IsLandscape() const;

  // Hint (NewGamePageHint.cpp).
  void Hint();
  void OperateHint(bool oneBreak);
  void CheckGameColumns(bool oneBreak);
  int CheckMoveForHint(PokerCard* card);
  void UpdateHintDisplay(float dt);
  void CancelHintDisplay();

  // Saved game (NewGamePageSave.cpp).
  void GameDataSave();
  bool GameDataGet();
  // What the application root does on pause and quit: the table into the
  // game record, then (SaveAllRecords) the three records and a flush.
  void SaveOnPause();
  void SaveAllRecords();
  // Carries out a removal or turn-up that is still waiting for its animation.
  void SettleTable();
  // What a save does first: an initial deal still running ends at once (the
  // game is then one to continue), and every timed step of the table runs.
  void SettleBeforeSave();
  void FinishInitialDeal();

  // Undo (NewGamePageUndo.cpp).
  void UodoStep(const UserStepAction& step);

  // The rules' view of the table.
  Column FacesOf(const std::vector<PokerCard*>& list) const;
  Columns AllFaces() const;
  LiftStarts Starts() const;
  // Every one of the 104 cards lies in exactly one list (tests, the bot).
  bool CheckCardInvariant(std::string* why = nullptr) const;
  int RemovedRuns() const { return static_cast<int>(CollectionCardsList_1.size()) / 13; }

  // Panels and alerts opened by the page, by template path or alert name.
  engine::Node* OpenPanel(const std::string& path, bool singleton = true);
  std::vector<std::string> OpenPanelNames() const;
  void ShowAlert(int status);
  const std::vector<std::string>& AlertsShown() const { return alerts_; }
  void CloseAlerts() { alerts_.clear(); }
  // Plays a sound effect (gated by the sound setting).
  void PlayOneShot(const std::string& sound);
  const std::vector<std::string>& SoundsPlayed() const { return sounds_; }

  profile::GameState State() const;
  void SetState(profile::GameState s);
  bool MaskBlocking() const;
  int PlayerOrientation() const { return gameOrientation_; }
  // The game-over panel was asked for since the last set-up.
  bool LostShown() const { return lostShown_; }
  // Start() has run (the first-start guide deal, if any, is already laid).
  bool PageStarted() const { return pageStarted_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  friend struct UserStepAction;
  PokerCard* CreateCard(int suit, int number);
  void ShowMask(engine::Node* mask, bool show);
  void ShowMaskFor(engine::Node* mask, float seconds, std::function<void()> then = {});
  // The timed steps of the table (ShowMaskFor): a save runs them at once.
  void RunPendingWait(engine::TimerId id);
  void FinishPendingWaits();
  void DropPendingWaits();
  // The no-move check waits until every timed step of the table is over.
  void CheckNoMoveWhenSettled();
  void RunNoMoveCheck();
  void RefreshIndicators(float dt);
  void EndInitialDeal();
  void BindButtons();
  engine::TweenManager& Tweens() const;
  engine::Timers& Timer() const;
  void ApplyArrangement();
  // Everything the places of the cards are computed from.
  struct CardPlaces {
    engine::Vec3 deal, stock, pile;
    float pitch = 0;
    bool big = false, landscape = false, leftHand = false;
    bool operator==(const CardPlaces&) const = default;
  };
  CardPlaces CurrentPlaces() const;

  static NewGamePage* instance_;
  Arrangement arrangement_;
  int gameOrientation_ = 1;
  int orientationSubscription_ = 0;
  int backSubscription_ = 0;
  int pauseSubscription_ = 0;
  int quitSubscription_ = 0;
  bool dealRunning_ = false;
  bool dealDone_ = false;
  std::map<std::string, engine::Weak<engine::Node>> panels_;
  std::vector<std::string> alerts_;
  std::vector<std::string> sounds_;
  bool lostShown_ = false;
  bool pageStarted_ = false;
  CardPlaces laidPlaces_{};
  bool pointerWasDown_ = false;
  int maskHolds_ = 0;
  int tableGeneration_ = 0;
  struct PendingWait {
    engine::TimerId id = 0;
    std::function<void()> run;
  };
  std::vector<PendingWait> pendingWaits_;
  bool noMoveCheckPending_ = false;
  float bannerInset_ = 0;
  void FollowBanner();
  std::vector<engine::Node*> BarButtons() const;
  void FitBarCaptionWidths();
  void EqualiseBarCaptions();
  bool barCaptionsEqual_ = false;
};

}  // namespace game
