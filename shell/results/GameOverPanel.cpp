/*
 * Decides what a lost game offers and carries out the player's choice. Show counts the showing
 * through CountShowing, which may open a timed replay offer, and hands the seconds to the replay
 * button's timer. Clicks arrive by button index: 1 and 2 go through OnClickAction, while 3 just
 * hides the panel. The start of the offer window lives in PlayerData, so the button's countdown
 * and the check made on a click are separate readings of the same window.
 */
#include "shell/results/GameOverPanel.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/NewGamePage.h"
#include "profile/AppConfig.h"
#include "profile/CommonSetting.h"
#include "profile/GameData.h"
#include "profile/PlayerData.h"
#include "profile/Saturating.h"
#include "shell/AppGameRoot.h"
#include "shell/PromoCalls.h"
#include "game/windeal/WinDealService.h"
#include "shell/effects/ScaleEffectByTween.h"
#include "shell/results/ReplayTimeElement.h"
#include "shell/ui/PanelKit.h"
#include "shell/ui/SameTextSize.h"
#include "shell/ui/PanelStyle.h"

namespace shell {

using engine::Node;

namespace {
constexpr int64_t kWindowTicks = static_cast<int64_t>(profile::AppConfig::ReplayTotalTime) * profile::DateTime::TicksPerSecond;
}

// The end is exclusive: with a 30-second window, an offer opened at second 100 is still open at
// 129 and closed at 130.
bool GameOverPanel::WindowOpen(const profile::PlayerData& player, profile::DateTime now) {
  return now.Ticks() < player.ShowGameOverDateTime.Ticks() + kWindowTicks;
}

// For example, with a cycle of 5 and a window of 30 seconds, the fifth showing returns 30. A
// showing 12 seconds later counts to 6, finds the window open, goes back to 5 and returns 18. The
// first one after the window stays counted as 6 and returns 0.
int GameOverPanel::CountShowing(profile::PlayerData& player, profile::DateTime now) {
  profile::SaturatingIncrement(player.ShowGameOverPanelCount);
  const int c = player.ShowGameOverPanelCount;
  // Tested before the open window, so a showing that completes the cycle starts a fresh window
  // even if an older one were still running.
  if (c % profile::AppConfig::ReplayCount == 0) {
    player.ShowGameOverDateTime = now;
    return static_cast<int>(profile::AppConfig::ReplayTotalTime);
  }
  if (WindowOpen(player, now)) {
    player.ShowGameOverPanelCount -= 1;
    // Whole seconds, rounded down: 12.9 seconds elapsed count as 12. Inside the window fewer than
    // 30 have passed, so the answer is at least 1 and the timer does not take it for "no offer".
    const int64_t since = (now.Ticks() - player.ShowGameOverDateTime.Ticks()) / profile::DateTime::TicksPerSecond;
    return static_cast<int>(profile::AppConfig::ReplayTotalTime) - static_cast<int>(since);
  }
  return 0;
}

// The panel may be shown again after Hide, which just deactivates it, so the root is reactivated
// and the screen and key registrations that Hide dropped are made anew.
void GameOverPanel::Show() {
  MarkShown(true);
  Node* root = GetNode();
  if (!root->ActiveSelf()) root->SetActive(true);
  RegisterScreenChangeAction();
  if (ScaleEffect) ScaleEffect->StartEffect();
  PromoCalls::LoadBannerAd(false);
  PlayOnShot("lost");
  const int seconds = CountShowing(profile::PlayerData::Instance(), AppGameRoot::Now());
  if (ReplayButton) ReplayButton->SetTimeLine(static_cast<float>(seconds));
  // Capturing this is sound because RegisterKey checks a weak handle to the panel before it calls
  // the lambda.
  RegisterKey("GameOverPanel", [this] { Hide(); });
}

void GameOverPanel::Hide() {
  MarkShown(false);
  if (GetNode()) GetNode()->SetActive(false);
  UnRegisterKey("GameOverPanel");
  PromoCalls::LoadBannerAd(false);
  CancelScreenChangeEvent();
}

// Covers a panel destroyed while still open, when Hide has not released the key.
void GameOverPanel::OnDestroy() {
  UnRegisterKey("GameOverPanel");
  BasePopupPanel::OnDestroy();
}

void GameOverPanel::OnClick(int index) {
  switch (index) {
    case 1: OnNewGameRelease(); break;
    case 2: OnReStartRelease(); break;
    case 3: OnContinueAndTryUndosRelease(); break;
    default: break;
  }
}

// Reaching this point gives up the lost game, so the winning streak ends for both the replay and
// the new game. Going back to undo moves calls Hide directly and keeps the streak.
void GameOverPanel::OnClickAction(int index) {
  Hide();
  auto& player = profile::PlayerData::Instance();
  auto& data = profile::GameData::Instance();
  player.ResetWinningStreak();
  game::NewGamePage* page = game::NewGamePage::Instance();
  bool video = false;
  if (index == 2) {
    const profile::DateTime now = AppGameRoot::Now();
    // The window is checked again at the click, since time has passed since Show; a late click
    // replays without a video.
    if (WindowOpen(player, now)) {
      if (PromoCalls::IsVideoAdAvailable()) {
        PromoCalls::SetVideoAdEnable(false);
        video = PromoCalls::PlayVideoAd();
      } else {
        video = PromoCalls::ShowRewardAdVideo();
      }
      // Spends the offer, whether or not a video played: a start 31 seconds in the past puts the
      // end of a 30-second window one second before now, so WindowOpen fails at once.
      player.ShowGameOverDateTime = now.AddSeconds(-31);
      PromoCalls::LogEvent("GameOver-ShowRewardAndReStart");
    } else {
      PromoCalls::LogEvent("GameOver-ReStart");
    }
    data.cardMode = game::NewGamePage::ReplayVariant();
    data.Intial();
    // Set after Intial() so that nothing done there can overwrite the flag.
    data.IsRestart = true;
  } else if (index == 1) {
    // Asked before the new game starts, because starting it may change the answer.
    if (game::NextGameAfterLoss() == game::NextGame::RandomDeal) PromoCalls::LogEvent("GameOver-StartNewGame");
    game::StartNewGameAfterLoss(*GetWorld());
    // StartNewGameAfterLoss takes over from here; the count and page start below serve the replay.
    return;
  } else {
    return;
  }
  player.AddNewGameCount();
  // The argument is false when a video was started and true for a plain replay.
  if (page) page->StartGame(!video);
}

engine::Node* GameOverPanel::BuildTemplate(engine::World& world, engine::Node*) {
  Node* root = kit::PanelRoot(world, "GameOverPanel");
  auto* panel = root->AddComponent<GameOverPanel>();
  panel->rect = root;
  Node* sheet = kit::Sheet(kit::Fit(root), {620, 640});
  panel->ScaleEffect = sheet->AddComponent<ScaleEffectByTween>();
  panel->ScaleEffect->InitScale = 0.6f;
  kit::Title(sheet, "GameOver.Title", 70);
  kit::Label(sheet, "DescText", {0, 160}, {540, 90}, style::BodySize, style::InkSoft, "GameOver.Desc", "",
             engine::TextAnchor::MiddleCenter, true);

  // Three buttons of one height, 24 units apart; the replay button's ring fits inside.
  const float h = 96, step = h + 24;
  // With a step of 120 the buttons sit at y 30, -90 and -210. This one gets no caption key,
  // because its timer owns a separate label and changes the text.
  Node* replay = kit::Button(panel, sheet, "ReplayButton", {0, 30}, {460, h}, ButtonKind::Primary, "", 2);
  auto* timer = replay->AddComponent<ReplayTimeElement>();
  timer->ButtonText = kit::Label(replay, "ButtonText", {30, 0}, {330, 70}, style::ButtonTextSize, style::PrimaryText,
                                 "", "Replay");
  Node* circle = replay->CreateChild("CircleImage");
  circle->SetSize({70, 70});
  // The ring spans x -210 to -140, and the caption box starts at 30 - 165 = -135, so the two do
  // not overlap.
  circle->SetAnchoredPosition({-175, 0});
  auto* ring = circle->AddComponent<engine::Image>(style::Disc());
  ring->SetColor(style::Gold);
  ring->SetType(engine::ImageType::Filled);
  ring->SetFillMethod(engine::FillMethod::Radial360);
  ring->SetFillOrigin(engine::Origin360::Top);
  ring->SetRaycastTarget(false);
  timer->CircleImage = ring;
  timer->TimeLineText = kit::Label(circle, "TimeLineText", {0, 0}, {64, 40}, style::SmallSize, style::Ink, "", "30s");
  // Hidden until SetTimeLine starts an offer.
  circle->SetActive(false);
  panel->ReplayButton = timer;

  Node* newGame = kit::Button(panel, sheet, "BtnNewGame", {0, 30 - step}, {460, h}, ButtonKind::Primary,
              "GameOver.NewGame", 1);
  Node* tryUndo = kit::Button(panel, sheet, "BtnTryUndo", {0, 30 - 2 * step}, {460, h}, ButtonKind::Secondary,
                              "GameOver.TryUndo", 3);
  // The replay caption is left out of this group, as its text changes while the panel is open.
  SameTextSize::Attach(sheet, {newGame, tryUndo});
  return root;
}

}  // namespace shell
