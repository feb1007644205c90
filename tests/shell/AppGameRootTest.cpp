/*
 * Exercises the application's root object on the game's records. The crediting tests call its
 * static functions directly, while RootTest adds the component to a bare world and drives it by
 * ticks, lifecycle events and direct calls. The clock, the time sync and the promotion calls are
 * global hooks that tests replace with lambdas, so whoever sets one must put it back before the
 * objects it refers to are gone.
 */
#include <string>

#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "engine/app/AppLifecycle.h"
#include "engine/audio/Audio.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/platform/Random.h"
#include "profile/AppConfig.h"
#include "profile/PreferenceKeys.h"
#include "shell/AppGameRoot.h"
#include "shell/PromoCalls.h"
#include "shell/TimeCalls.h"

namespace shelltest {

using profile::DateTime;
using profile::GameState;
using shell::AppGameRoot;

class CreditWinTest : public RecordsFixture {};

TEST_F(CreditWinTest, UncreditedWinGetsBonusCountsAndBestsOnce) {
  // The expected score is the old one plus 1,000,000 divided by the seconds played, in whole
  // numbers: 100 s adds 10000 and 3 s adds 333333.
  struct Case {
    int mode, playTotalTime, steps, score;
    int expectScore;
    bool bestsChange;
  } cases[] = {
      {1, 100, 120, 500, 500 + 10000, true},
      {2, 0, 90, 700, 700, true},            // zero time: no bonus, still won
      {4, 3, 200, 10, 10 + 333333, true},
      {3, 50, 80, 100, 100 + 20000, false},  // no such variant: no best changes
  };
  for (const Case& c : cases) {
    ResetRecords();
    // Taken after the reset in each round, so that both references name the current records.
    auto& data = profile::GameData::Instance();
    auto& player = profile::PlayerData::Instance();
    data.state = GameState::Win;
    data.cardMode = c.mode;
    data.playTotalTime = c.playTotalTime;
    data.steps = c.steps;
    data.score = c.score;
    EXPECT_TRUE(AppGameRoot::CreditUncreditedWin(data, player));
    EXPECT_EQ(data.score, c.expectScore) << c.mode;
    // The state is the mark that the win was counted. Leaving it at Win would credit the same game
    // again at the next start.
    EXPECT_EQ(data.state, GameState::LevelClear);
    // Mode 3 still gets its bonus and its new state, but no best is written, so the getters give
    // 0.
    EXPECT_EQ(player.GetBestScore(), c.bestsChange ? c.expectScore : 0) << c.mode;
    EXPECT_EQ(player.GetBestTime(), c.bestsChange ? c.playTotalTime : 0);
    EXPECT_EQ(player.GetBestStep(), c.bestsChange ? c.steps : 0);
    // A second start finds LevelClear and counts nothing.
    EXPECT_FALSE(AppGameRoot::CreditUncreditedWin(data, player));
    EXPECT_EQ(data.score, c.expectScore);
  }
}

TEST_F(CreditWinTest, FirstCreditedWinSetsBestTimeAndStepsFromZero) {
  auto& data = profile::GameData::Instance();
  auto& player = profile::PlayerData::Instance();
  // Zero stands for no best yet. A plain "smaller than" test would never replace it, since 900 < 0
  // is false, and the first win would leave no time or steps behind.
  player.OnePairBestTime = 0;
  player.OnePairBestStep = 0;
  player.OnePairWonCounts = 4;
  player.OnePairWinningStreak = 2;
  data.state = GameState::Win;
  data.cardMode = 1;
  data.playTotalTime = 900;
  data.steps = 400;
  AppGameRoot::CreditUncreditedWin(data, player);
  EXPECT_EQ(player.OnePairBestTime, 900);
  EXPECT_EQ(player.OnePairBestStep, 400);
  EXPECT_EQ(player.OnePairWonCounts, 5);
  EXPECT_EQ(player.OnePairWinningStreak, 3);
}

TEST(TimeBonus, Cases) {
  EXPECT_EQ(AppGameRoot::TimeBonus(0), 0);
  EXPECT_EQ(AppGameRoot::TimeBonus(1), 1000000);
  EXPECT_EQ(AppGameRoot::TimeBonus(7), 142857);  // integer division
  // Zero and negative times earn no bonus, which also keeps the division away from zero.
  EXPECT_EQ(AppGameRoot::TimeBonus(-5), 0);
}

// A root object in a bare world, with the clock and the trusted-time hooks
// under the test's control.
class RootTest : public RecordsFixture {
 protected:
  // Services and hooks are in place before the component is added, so the root finds the silent
  // audio service and the test's clock from its first moment.
  void SetUp() override {
    RecordsFixture::SetUp();
    life = world.EmplaceService<engine::AppLifecycle>();
    audio = world.EmplaceService<engine::AudioService>(engine::AudioOutput::Silent);
    audio->LoadClip("win", std::string(QUENBY_RESOURCE_DIR) + "/Sounds/win.wav");
    audio->LoadClip("button_click", std::string(QUENBY_RESOURCE_DIR) + "/Sounds/button_click.wav");
    AppGameRoot::Now = [this] { return now; };
    shell::TimeCalls::exists = [] { return true; };
    shell::TimeCalls::startTimeSync = [this] { ++syncs; };
    node = world.CreateNode("AppGameRoot");
    root = node->AddComponent<AppGameRoot>();
    // Start-up runs on the first tick and not in AddComponent, so the flag is still in time to
    // keep the main scene from loading.
    root->LoadMainScene = false;
  }
  void TearDown() override {
    // These hooks outlive the fixture, and two of them captured `this`; left in place, they would
    // reach into a destroyed object in the next test.
    AppGameRoot::Now = [] { return DateTime::Now(); };
    shell::TimeCalls::exists = nullptr;
    shell::TimeCalls::startTimeSync = nullptr;
    RecordsFixture::TearDown();
  }
  engine::World world;
  // The pointers below are borrowed: `world` owns the services, the node and its component.
  engine::AppLifecycle* life = nullptr;
  engine::AudioService* audio = nullptr;
  engine::Node* node = nullptr;
  AppGameRoot* root = nullptr;
  // Late in the evening on purpose, so that adding two hours crosses midnight.
  DateTime now = DateTime::FromParts(2026, 3, 10, 23, 0, 0, profile::DateTimeKind::Local);
  int syncs = 0;
};

TEST_F(RootTest, StartUpCountsTheLaunchCreditsTheWinAndMakesTheSoundSource) {
  auto& data = profile::GameData::Instance();
  data.state = GameState::Win;
  data.cardMode = 1;
  data.playTotalTime = 10;
  // Read before the tick, because the launch is counted during it.
  const int launches = profile::PlayerData::Instance().LaunchCountForQuenby;
  world.Tick(0.016f);
  EXPECT_EQ(profile::PlayerData::Instance().LaunchCountForQuenby, launches + 1);
  EXPECT_EQ(profile::CommonSetting::Instance().LaunchCount, 1);
  EXPECT_EQ(data.state, GameState::LevelClear);
  EXPECT_EQ(profile::PlayerData::Instance().OnePairWonCounts, 1);
  ASSERT_NE(node->Find("AudioManager"), nullptr);
  EXPECT_EQ(root->SoundSource, audio);
  EXPECT_EQ(AppGameRoot::Instance(), root);
}

TEST_F(RootTest, DailyCountersResetOnlyAfterAWholeDay) {
  auto& player = profile::PlayerData::Instance();
  player.OpenDateTime = now;
  player.VideoPlayCount = 2;
  player.VideoRewardPlayCount = 3;
  now = now.AddSeconds(2 * 3600);  // past midnight, 2 hours later
  // 23:00 plus 2 h is 01:00 on the next date, yet only two hours have passed since OpenDateTime,
  // so the counters stay.
  root->CheckNewDay();
  EXPECT_EQ(player.VideoRewardPlayCount, 3);
  // 2 h + 22 h are exactly 24 hours, so the limit itself already counts as a whole day.
  now = now.AddSeconds(22 * 3600);  // 24 hours after the last reset
  root->CheckNewDay();
  EXPECT_EQ(player.VideoPlayCount, 0);
  EXPECT_EQ(player.VideoRewardPlayCount, 0);
  // The reset also moves the stamp, from which the next 24 hours are measured.
  EXPECT_EQ(player.OpenDateTime, now);
}

TEST_F(RootTest, PauseStoresTheTimeAndAResumeAfterTwoMinutesResyncs) {
  struct Case {
    // The limit is exclusive: exactly 120 s away does not resync, one tick more does.
    int64_t afterTicks;
    int syncs;
  } cases[] = {{60 * DateTime::TicksPerSecond, 0},
               {120 * DateTime::TicksPerSecond, 0},
               {120 * DateTime::TicksPerSecond + 1, 1}};
  for (const Case& c : cases) {
    syncs = 0;
    // Each round pauses at the moment the last one resumed, so the stamp has to be rewritten on
    // every pause for the differences to hold.
    const DateTime pausedAt = now;
    life->Pause();
    EXPECT_EQ(store_->GetString(AppGameRoot::kPauseTimeKey), std::to_string(pausedAt.Ticks()));
    now = pausedAt.AddTicks(c.afterTicks);
    life->Resume();
    EXPECT_EQ(syncs, c.syncs) << c.afterTicks;
  }
}

TEST_F(RootTest, ResumeWithoutTrustedClockOrWithABrokenStampDoesNotResync) {
  // The trusted clock is available here, so only the unreadable stamp can be what prevents the
  // sync.
  store_->SetString(AppGameRoot::kPauseTimeKey, "12x");
  root->OnApplicationPause(false);
  EXPECT_EQ(syncs, 0);
  // This stamp is readable and lies far more than two minutes back, so now only the absent clock
  // holds the sync off.
  store_->SetString(AppGameRoot::kPauseTimeKey, "0");
  shell::TimeCalls::exists = [] { return false; };
  root->OnApplicationPause(false);
  EXPECT_EQ(syncs, 0);
}

TEST_F(RootTest, PauseAndQuitSaveEveryRecord) {
  profile::CommonSetting::Instance().Coin = 4321;
  profile::PlayerData::Instance().OnePairWonCounts = 9;
  life->Quit();
  // Drops the records held in memory, so the values below can only come from what quitting wrote
  // to the store.
  ResetRecords();
  EXPECT_EQ(profile::CommonSetting::Instance().Coin, 4321);
  EXPECT_EQ(profile::PlayerData::Instance().OnePairWonCounts, 9);
}

TEST_F(RootTest, SoundPlaysOnlyWhenOnAndNeverTheButtonClick) {
  // The first tick runs start-up, which sets the SoundSource that PlayOneShot needs.
  world.Tick(0.016f);
  auto& setting = profile::CommonSetting::Instance();
  setting.IsSound = false;
  root->PlayOneShot("win");
  EXPECT_EQ(audio->PlayCount("win"), 0);
  setting.IsSound = true;
  root->PlayOneShot("win");
  // SetUp loaded this clip, so its count of 0 is a deliberate refusal and not a missing sound. The
  // unknown name after it must be ignored without failing.
  root->PlayOneShot("button_click");
  root->PlayOneShot("no_such_clip");
  EXPECT_EQ(audio->PlayCount("win"), 1);
  EXPECT_EQ(audio->PlayCount("button_click"), 0);
  EXPECT_EQ(audio->PlayCount(), 1);
}

TEST_F(RootTest, CoinVideoUsesTheSecondaryNetworkWhileItHasPlaysLeft) {
  auto& wire = shell::PromoCalls::Wire();
  int secondary = 0, main = 0;
  wire.isVideoAdAvailable = [] { return true; };
  wire.playVideoAd = [&] { ++secondary; return true; };
  wire.showRewardAdVideo = [&] { ++main; return false; };
  auto& player = profile::PlayerData::Instance();
  player.VideoRewardPlayCount = 3;
  // With 3 plays counted the secondary network is still allowed, and this play raises the count to
  // 4, which closes it for the next call.
  EXPECT_TRUE(root->PlayFreeCoinVideo());
  EXPECT_TRUE(root->GetFreeCoin);
  EXPECT_EQ(player.VideoRewardPlayCount, 4);
  EXPECT_FALSE(root->PlayFreeCoinVideo());  // over the daily limit: the main service, which has none
  // The main service answered false, so the flag left by the first video must be taken back;
  // otherwise a later reward could pay for a video that was not shown.
  EXPECT_FALSE(root->GetFreeCoin);
  EXPECT_EQ(secondary, 1);
  EXPECT_EQ(main, 1);
  // The lambdas refer to local counters, so the shared wiring must let go of them before the test
  // returns.
  wire = {};
}

TEST_F(RootTest, WinAdAfterTheFreeGamesAlwaysAndBeforeThemInFortyPercent) {
  // A fixed seed makes the thousand draws below the same on every run.
  world.EmplaceService<engine::Random>(7);
  int asked = 0;
  shell::PromoCalls::Wire().refreshFullAd = [&](int placement) {
    EXPECT_EQ(placement, 1);
    ++asked;
    return true;
  };
  auto& player = profile::PlayerData::Instance();
  // One game above the limit is the first count at which the ad is asked for every time; a count
  // equal to the limit still leaves it to chance.
  player.OnePairPlayCounts = profile::AppConfig::NoAdsGameCount + 1;
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(root->ShowWinAd());
  EXPECT_EQ(asked, 10);
  asked = 0;
  player.OnePairPlayCounts = profile::AppConfig::NoAdsGameCount;  // not more than the free games
  int shown = 0;
  for (int i = 0; i < 1000; ++i) shown += root->ShowWinAd() ? 1 : 0;
  // The hook grants every request, so the two counts differ only if ShowWinAd() reports something
  // other than the hook's answer.
  EXPECT_EQ(shown, asked);
  // 1000 draws at 40 percent average 400 with a standard deviation of about 15.5, so a margin of
  // 60 on each side is nearly four deviations.
  EXPECT_GT(asked, 340);
  EXPECT_LT(asked, 460);
  shell::PromoCalls::Wire() = {};
}

}  // namespace shelltest
