/*
 * Credits a won daily game, shows its scores, coins and date, and leads on to the next game or
 * back to the calendar. Show does the crediting and keeps the outcome for later: showSuccessEffect
 * decides how BackToCalendar returns, showAd is passed on when the next game starts, and
 * videoReady steers the button layout. Hide runs its steps once and destroys the panel shortly
 * afterwards. After a first win BackToCalendar skips Hide and slides the sheet away, leaving the
 * panel for the calendar to hide.
 */
#include "daily/DailyChallengeWinPanel.h"

#include <cstdio>

#include "daily/DailyArt.h"
#include "daily/DailyChallengePanel.h"
#include "daily/DailyWinRecord.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/resources/Templates.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/timer/Timers.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/AppGameHelper.h"
#include "game/NewGamePage.h"
#include "game/windeal/WinDealService.h"
#include "profile/AppConfig.h"
#include "profile/CommonSetting.h"
#include "profile/GameData.h"
#include "profile/ProfileStorage.h"
#include "shell/AppGameRoot.h"
#include "shell/PromoCalls.h"
#include "shell/localization/LanguageText.h"
#include "shell/panels/AlertPanel.h"
#include "shell/results/UserCoinElement.h"
#include "shell/results/WinPanel.h"
#include "shell/ui/PanelStyle.h"

namespace daily {

using engine::Node;
using engine::Vec2;
using profile::DateTime;

namespace {
// In both orientations the coins' target lies 79 left of the counter's position at the same height
// (-296 against -217, -516 against -437), so change the two pairs together.
constexpr Vec2 kCoinFlightPortrait{-296, 513}, kCoinFlightLandscape{-516, 288};
constexpr Vec2 kCounterPortrait{-217, 513}, kCounterLandscape{-437, 288};
constexpr Vec2 kCoinGroupInSheet{0, -150};

// Pads with zeros, as in 2024/03/07. That takes 10 characters and the terminator, which fits the
// 16 bytes.
std::string SlashDate(DateTime d) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d", d.Year(), d.Month(), d.Day());
  return text;
}
}  // namespace

// The order of the steps matters: the win is recorded before the best values are read, so the
// texts already take this game into account.
void DailyChallengeWinPanel::Show() {
  engine::World& w = *GetWorld();
  auto& player = profile::PlayerData::Instance();
  auto& data = profile::GameData::Instance();
  // 1. The opening scale effect.
  if (!IsShown() && PanelTransform)
    if (auto* tweens = engine::TweenManager::Of(PanelTransform)) {
      // Runs only when the panel was not yet shown, so a repeated Show does not replay it. OutBack
      // grows slightly past full size before settling at 1.
      PanelTransform->SetLocalScale({0.6f, 0.6f, 1});
      tweens->Scale(PanelTransform, 1.f, 0.35f).SetEase(engine::Ease::OutBack).SetUpdate(true);
    }
  // Must follow the IsShown test above, or the opening effect would never start.
  MarkShown(true);
  // 2.
  videoReady = (player.VideoRewardPlayCount <= profile::AppConfig::VideoRewardPlayCount &&
                shell::PromoCalls::VideoAdEnable()) ||
               shell::PromoCalls::RewardAdHasReady();
  // Used by the delayed sound and the coin flight's callback, which may fire after the panel is
  // gone; the empty handle then makes them do nothing.
  engine::Weak<DailyChallengeWinPanel> self(this);
  if (auto* timers = w.FindService<engine::Timers>())
    timers->After(0.7, [self] {
      if (self) self->PlayOnShot("fireboom");
    }, this);
  auto& templates = engine::Templates::Of(w);
  if (templates.Has("Prefabs/Firework"))
    if (Node* fx = templates.Instantiate("Prefabs/Firework", GetNode())) {
      fx->SetSiblingIndex(1);  // above the dimming, below the sheet
      // Kept so that BackToCalendar can remove the firework ahead of the panel; OnDestroy clears
      // it on the other ways out.
      PariticeSystem = fx;
    }
  RegisterScreenChangeAction();
  // Roughly 0.71 opaque; BackToCalendar fades it on to 1 when the celebration follows.
  if (MaskImage) MaskImage->SetColor({0, 0, 0, 180 / 255.f});
  data.IsContinue = false;
  // 3. The win, on the score as it stands: no time bonus.
  records = player.RecordGameWon(data.score);
  if (data.state == profile::GameState::Win) data.state = profile::GameState::LevelClear;  // credited
  // 4.
  auto set = [](engine::Text* t, const std::string& s) {
    if (t) t->SetText(s);
  };
  set(BestScoreText, std::to_string(player.GetBestScore()));
  set(BestMoveText, std::to_string(player.GetBestStep()));
  set(BestTimeText, game::AppGameHelper::CaculateTime(static_cast<float>(player.GetBestTime()), false));
  set(YourScoreText, std::to_string(data.score));
  set(YourMoveText, std::to_string(data.steps));
  set(YourTimeText, game::AppGameHelper::CaculateTime(static_cast<float>(data.playTotalTime), false));
  set(NewRecordText, shell::WinPanel::NewRecordLine(records));
  // 5. Coins.
  if (CoinText) {
    CoinText->SetText("+" + std::to_string(profile::AppConfig::WinCoin));
    coinFlight_.Start(GetNode(), CoinText->GetNode()->Parent(),
                      {kCoinGroupInSheet, kCoinFlightPortrait, kCoinFlightLandscape}, [self] {
                        if (self) self->PlayOnShot("addcoins");
                      });
  }
  // Exactly one branch runs, so the reward is neither doubled nor lost when the panel has no
  // counter element.
  if (Counter) Counter->AddCoinDelay(1.5f, profile::AppConfig::WinCoin);
  else profile::CommonSetting::Instance().Coin += profile::AppConfig::WinCoin;
  if (shell::AppGameRoot* root = shell::AppGameRoot::Instance()) showAd = root->ShowWinAd();
  // 6.
  if (WinDealText) WinDealText->SetText(shell::LF("Win.DailyChallenge", {SlashDate(data.DailyDateTime)}));
  // 7. The day and the month, only with trusted time.
  showSuccessEffect = false;
  // Without trusted time no day is recorded and showSuccessEffect stays false, so there is no
  // celebration for this win.
  if (TrustedTimeValid()) {
    const DailyWinRecord record = RecordDailyWin(data.DailyDateTime, TrustedNow());
    // Two separate results: firstWin decides on the crown celebration, onTheDay on the ruby alone.
    showSuccessEffect = record.firstWin;
    if (RubyImage) RubyImage->SetActive(record.onTheDay);
  } else if (RubyImage) {
    RubyImage->SetActive(false);
  }
  // 8. Cross-promotion.
  if (BtnMoreGame) BtnMoreGame->SetActive(shell::PromoCalls::FillNewGamePromotion(nullptr, MoreGameIcon, nullptr));
  // 9.
  RegisterKey("DailyChallengeWinPanel", [this] { OnClick(1); });
}

// Lays out the parts that depend on orientation. It stops once Hide has run, because in the short
// wait before destruction LoadBannerAd(true) would undo the LoadBannerAd(false) made there.
void DailyChallengeWinPanel::DeviceChangeOnOnScreenChange() {
  BasePopupPanel::DeviceChangeOnOnScreenChange();
  Node* root = GetNode();
  if (!root || root->IsDestroying() || hidden_) return;
  const bool portrait = shell::IsPortraitLayout(GetWorld());
  FitSheet();
  coinFlight_.Refit();
  shell::PromoCalls::LoadBannerAd(true);
  coinTargetPos = portrait ? kCounterPortrait : kCounterLandscape;
  if (Counter) Counter->GetNode()->SetAnchoredPosition(coinTargetPos);
  // At most one of the two video buttons is visible, and neither when no video is ready.
  if (BtnVideoGo1) BtnVideoGo1->SetActive(videoReady && portrait);
  if (BtnVideoGo2) BtnVideoGo2->SetActive(videoReady && !portrait);
  // Without the coin video in the sheet the buttons move up into its place.
  const bool video = videoReady && portrait;
  // With the portrait video this button sits at -310 and the lower row at -400; otherwise at -250
  // and -350. BtnNext and BtnMoreGame share a height and have to move together.
  if (Node* calendar = root->Find("Fit/Sheet/BtnCalendar")) calendar->SetAnchoredPosition({0, video ? -310.f : -250.f});
  if (Node* next = root->Find("Fit/Sheet/BtnNext")) next->SetAnchoredPosition({70, video ? -400.f : -350.f});
  if (BtnMoreGame) BtnMoreGame->SetAnchoredPosition({-170, video ? -400.f : -350.f});
}

void DailyChallengeWinPanel::Hide() {
  if (hidden_) return;
  // Set first so that a second call returns at once and cannot schedule another destruction.
  hidden_ = true;
  MarkShown(false);
  UnRegisterKey("DailyChallengeWinPanel");
  CancelScreenChangeEvent();
  shell::PromoCalls::LoadBannerAd(false);
  // The wait uses unscaled time, so it also ends while game time is stopped. If there is no timer
  // service the panel is destroyed immediately.
  engine::Weak<DailyChallengeWinPanel> self(this);
  if (auto* timers = GetWorld()->FindService<engine::Timers>())
    timers->After(0.1, [self] {
      if (DailyChallengeWinPanel* p = self.Get()) p->DestroySelfGo();
    }, this, engine::TimeMode::Unscaled);
  else DestroySelfGo();
}

void DailyChallengeWinPanel::OnDestroy() {
  // Repeated here for a panel destroyed without Hide: the key handler captures a plain this and
  // must not outlive the panel.
  UnRegisterKey("DailyChallengeWinPanel");
  if (Node* fx = PariticeSystem.Get()) fx->Destroy();
  BasePopupPanel::OnDestroy();
}

void DailyChallengeWinPanel::OnClick(int index) {
  engine::World& w = *GetWorld();
  switch (index) {
    case 0: Hide(); break;
    case 1:
    // Both go back to the calendar; the index is passed along because 1 alone raises an alert when
    // time is not trusted. The registered key also sends 1.
    case 4: BackToCalendar(index); break;
    case 2:
      Hide();
      game::StartNextGameAfterWin(w, !showAd);
      break;
    case 3: shell::PromoCalls::MoreGameOnClick("_DailyWinPanel"); break;
    case kVideoButton: {
      shell::AppGameRoot* root = shell::AppGameRoot::Instance();
      // The alert appears when there is no game root or when the video could not be played.
      if (!root || !root->PlayFreeCoinVideo())
        if (shell::AlertPanel* alert = shell::AlertPanel::Instance(w)) alert->Show(shell::AlertStatus::NoVideoAlert);
      break;
    }
    default: break;
  }
}

// Clears the finished game, then opens the calendar on the day's month. Without trusted time it
// stops after hiding the panel, since the calendar is not opened in that case.
void DailyChallengeWinPanel::BackToCalendar(int index) {
  engine::World& w = *GetWorld();
  if (Node* fx = PariticeSystem.Get()) fx->Destroy();
  game::NewGamePage* page = game::NewGamePage::Instance();
  if (page) {
    page->ClearGame();
    page->ShowNewGameEffect(true);
  }
  if (!TrustedTimeValid()) {
    Hide();
    if (index == 1)
      if (shell::AlertPanel* alert = shell::AlertPanel::Instance(w)) alert->Show(shell::AlertStatus::DailyNetFail);
    return;
  }
  const auto& data = profile::GameData::Instance();
  if (showSuccessEffect) {
    // The sheet leaves; the calendar hides this panel when the crown falls.
    if (MaskImage)
      if (auto* tweens = engine::TweenManager::Of(MaskImage->GetNode()))
        tweens->Fade(MaskImage, 1.f, 0.2f).SetUpdate(true);
    if (PanelTransform)
      if (auto* tweens = engine::TweenManager::Of(PanelTransform))
        tweens->MoveLocalY(PanelTransform, -1500, 0.3f).SetUpdate(true);
    // Hide, which normally removes the key, is skipped on this path; left registered, the key
    // would run BackToCalendar a second time.
    UnRegisterKey("DailyChallengeWinPanel");
  } else {
    Hide();
  }
  if (page) page->OpenPanel(DailyChallengePanel::kPath);
  else OpenPanel(w, DailyChallengePanel::kPath);
  // Fetched after the opening call, because the calendar may not have existed before it.
  DailyChallengePanel* calendar = DailyChallengePanel::Instance();
  if (!calendar) return;
  calendar->GetNode()->SetActive(true);
  if (!showSuccessEffect) {
    // Show_2 expects the first day of the month, so a win for 2024/03/17 opens 2024/03/01.
    calendar->Show_2(DateTime::FromParts(data.DailyDateTime.Year(), data.DailyDateTime.Month(), 1));
    return;
  }
  if (CrownImage) {
    // The crown is copied into the calendar's tree, so it does not slide away or vanish with this
    // panel.
    Node* copy = calendar->GetNode()->CreateChild("CrownImage");
    copy->SetSize(CrownImage->Size());
    const float from = CrownImage->LossyScale().x, into = calendar->GetNode()->LossyScale().x;
    // Cancels the difference in scale between the two trees: from 0.9 into 0.6 gives 1.5, and 0.6
    // * 1.5 is 0.9 again, so the crown keeps its size on screen. A zero scale falls back to 1
    // instead of dividing.
    const float k = into > 0 ? from / into : 1.f;
    copy->SetLocalScale({k, k, 1});
    // Set in world coordinates so that the copy starts exactly over the original although its
    // parent differs.
    copy->SetWorldPosition(CrownImage->WorldPosition());
    auto* img = copy->AddComponent<engine::Image>(DailySprite(w, "crown"));
    img->SetPreserveAspect(true);
    img->SetRaycastTarget(false);
    // Handed over before ShowByWinPanel, which starts the celebrating mode. That call gets the
    // full date, as the crown needs the day and not just the month.
    calendar->CrownImage = copy;
  }
  calendar->ShowByWinPanel(data.DailyDateTime);
}

}  // namespace daily
