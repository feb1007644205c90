/*
 * Pins the rules behind the result texts and the replay offer by calling the code that computes
 * them, without opening a panel. The inputs are plain arguments, the PlayerData and GameData
 * singletons, and the PromoCalls wiring that tells whether a video can be offered. The wiring is
 * shared static state, so the tests that set it empty it again before they end. Time is passed in
 * as a DateTime or as tick lengths, so no test waits on a real clock.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "engine/ui/Text.h"
#include "shell/PromoCalls.h"
#include "shell/localization/DeviceLanguage.h"
#include "shell/localization/LanguageService.h"
#include "shell/results/GameOverPanel.h"
#include "shell/results/ReplayTimeElement.h"
#include "shell/results/StatisticsPanel.h"
#include "shell/results/UserCoinElement.h"
#include "shell/results/WinPanel.h"

namespace shelltest {

using profile::DateTime;

// The English texts of the packaged files.
class EnglishTexts : public RecordsFixture {
 protected:
  // The resource root and the system language have to be in place before RefreshLanguage, which
  // picks up the texts from them.
  void SetUp() override {
    RecordsFixture::SetUp();
    shell::LanguageService::SetResourceRoot(QUENBY_RESOURCE_DIR);
    shell::DeviceLanguage::SetSystemLanguageProvider([] { return std::string("English"); });
    shell::LanguageService::RefreshLanguage();
  }
  void TearDown() override {
    shell::LanguageService::RefreshLanguage();
    // The provider is installed through a static call and would outlive this test, so an empty
    // function takes its place.
    shell::DeviceLanguage::SetSystemLanguageProvider({});
    RecordsFixture::TearDown();
  }
};

TEST_F(EnglishTexts, WinRecordLineNamesTheRecordsJustBroken) {
  using R = profile::PlayerData::NewRecords;
  // The flags stand for score, time and moves, in that order. In these rows "and" comes only
  // before the moves, so score with time alone is joined by a comma, and no record at all gives an
  // empty line.
  struct Case {
    R records;
    const char* line;
  } cases[] = {
      {{true, true, true}, "New best score, best time and fewest moves"},
      {{false, false, true}, "New fewest moves"},
      {{true, false, false}, "New best score"},
      {{false, true, true}, "New best time and fewest moves"},
      {{true, true, false}, "New best score, best time"},
      {{false, false, false}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(shell::WinPanel::NewRecordLine(c.records), c.line);
}

TEST_F(EnglishTexts, ReplayButtonLabelFollowsTheOffer) {
  shell::ReplayTimeElement timer;
  engine::Text label;
  timer.ButtonText = &label;
  shell::PromoCalls::Wire().rewardAdHasReady = [] { return true; };
  // Time left and a ready video together make the offer. Either one missing gives the plain label,
  // as the next two calls show.
  timer.SetTimeLine(30);
  EXPECT_EQ(label.GetText(), "Watch & replay");
  EXPECT_FALSE(timer.timecomplete);
  timer.SetTimeLine(0);
  EXPECT_EQ(label.GetText(), "Replay");
  // Emptying the wiring takes the video away for the last case and also leaves nothing set for
  // later tests.
  shell::PromoCalls::Wire() = {};
  timer.SetTimeLine(30);  // no video anywhere: the plain label even with time left
  EXPECT_EQ(label.GetText(), "Replay");
  EXPECT_TRUE(timer.timecomplete);
}

TEST(ReplayCountdown, TicksEverySecondAndCompletesAtZero) {
  // Without a video SetTimeLine would complete at once and there would be no countdown to watch.
  shell::PromoCalls::Wire().isVideoAdAvailable = [] { return true; };
  shell::ReplayTimeElement timer;
  engine::Text seconds;
  timer.TimeLineText = &seconds;
  timer.SetTimeLine(3);
  EXPECT_EQ(seconds.GetText(), "3s");
  // 59 ticks of 1/60 add up to about 0.98 seconds, so the first second is not over yet.
  for (int i = 0; i < 59; ++i) timer.Tick(1.f / 60);
  EXPECT_EQ(seconds.GetText(), "3s");
  // The extra millisecond carries the sum safely past one second despite float rounding. The two
  // whole ticks below then reach about 2.001 and 3.001 seconds, and only the second of them
  // completes the three.
  timer.Tick(1.f / 60 + 0.001f);
  EXPECT_EQ(seconds.GetText(), "2s");
  timer.Tick(1.0f);
  EXPECT_FALSE(timer.timecomplete);
  timer.Tick(1.0f);
  EXPECT_TRUE(timer.timecomplete);
  shell::PromoCalls::Wire() = {};
}

class GameOverOffer : public RecordsFixture {};

TEST_F(GameOverOffer, EveryFifthShowingOpensAThirtySecondWindow) {
  auto& player = profile::PlayerData::Instance();
  DateTime now = DateTime::FromParts(2026, 5, 1, 12, 0, 0);
  std::vector<int> offers;
  for (int i = 0; i < 10; ++i) {
    offers.push_back(shell::GameOverPanel::CountShowing(player, now));
    now = now.AddSeconds(60);  // each showing a minute after the last: outside any window
  }
  // CountShowing returns the seconds left to accept the offer, and 0 means no offer. Only the
  // fifth and tenth showings open one.
  EXPECT_EQ(offers, (std::vector<int>{0, 0, 0, 0, 30, 0, 0, 0, 0, 30}));
  EXPECT_EQ(player.ShowGameOverPanelCount, 10);
}

TEST_F(GameOverOffer, ShowingTwelveSecondsIntoAWindowShowsEighteenAndIsNotCounted) {
  auto& player = profile::PlayerData::Instance();
  // Four showings already counted make the next one the fifth, which opens the window.
  player.ShowGameOverPanelCount = 4;
  const DateTime opened = DateTime::FromParts(2026, 5, 1, 12, 0, 0);
  EXPECT_EQ(shell::GameOverPanel::CountShowing(player, opened), 30);
  // 30 - 12 = 18 seconds remain, and the count stays at 5 because the window is still open.
  EXPECT_EQ(shell::GameOverPanel::CountShowing(player, opened.AddSeconds(12)), 18);
  EXPECT_EQ(player.ShowGameOverPanelCount, 5);
  EXPECT_TRUE(shell::GameOverPanel::WindowOpen(player, opened.AddSeconds(29.9)));
  // The end is exclusive: 29.9 seconds in is still open, 30 is closed.
  EXPECT_FALSE(shell::GameOverPanel::WindowOpen(player, opened.AddSeconds(30)));
  // Past the window a showing counts again. It is the sixth, so it brings no offer.
  EXPECT_EQ(shell::GameOverPanel::CountShowing(player, opened.AddSeconds(31)), 0);
  EXPECT_EQ(player.ShowGameOverPanelCount, 6);
}

class StatisticsTexts : public RecordsFixture {};

TEST_F(StatisticsTexts, WonAndLostWithAndWithoutAGameInProgress) {
  auto& player = profile::PlayerData::Instance();
  auto& game = profile::GameData::Instance();
  struct Case {
    int played, won;
    profile::GameState state;
    int gameMode;
    const char* wonText;
    const char* lostText;
  } cases[] = {
      {0, 0, profile::GameState::Start, 1, "0", "0"},
      {3, 1, profile::GameState::Start, 1, "1 (33%)", "2"},
      {3, 1, profile::GameState::Playing, 1, "1 (50%)", "1"},
      {3, 1, profile::GameState::Playing, 2, "1 (33%)", "2"},  // the game in progress is another variant
      {1, 0, profile::GameState::Playing, 1, "0", "0"},        // only the game in progress
      {2, 2, profile::GameState::Playing, 1, "2 (100%)", "0"},  // never below zero
      {8, 1, profile::GameState::Start, 1, "1 (13%)", "7"},     // 12.5 rounds up
  };
  // A game in progress of the same variant is left out of the games played. With 3 played and 1
  // won, that leaves 2 finished: 1 of 2 is 50% and 1 is lost. Each row overwrites all four inputs,
  // so none leaks into the next.
  for (const Case& c : cases) {
    player.OnePairPlayCounts = c.played;
    player.OnePairWonCounts = c.won;
    game.state = c.state;
    game.cardMode = c.gameMode;
    const auto col = shell::StatisticsPanel::ColumnFor(1, player, game);
    EXPECT_EQ(col.won, c.wonText) << c.played << "/" << c.won;
    EXPECT_EQ(col.lost, c.lostText) << c.played << "/" << c.won;
  }
}

TEST_F(StatisticsTexts, FreshProfileShowsZerosAndStartedIsRaisedToWon) {
  auto& player = profile::PlayerData::Instance();
  for (int mode : {1, 2, 4}) {
    const auto col = shell::StatisticsPanel::ColumnFor(mode, player, profile::GameData::Instance());
    EXPECT_EQ(col.won, "0");
    EXPECT_EQ(col.lost, "0");
    EXPECT_EQ(col.bestTime, "00:00");
    EXPECT_EQ(col.streak, "0");
  }
  // More wins than games started: ColumnFor corrects this in the player record itself, not just in
  // the text, so the count reads 3 afterwards.
  player.FourPairsPlayCounts = 1;
  player.FourPairsWonCounts = 3;
  player.FourPairsBestTime = 125;
  player.FourPairsWinningStreak = 2;
  const auto col = shell::StatisticsPanel::ColumnFor(4, player, profile::GameData::Instance());
  EXPECT_EQ(player.FourPairsPlayCounts, 3);
  // 125 seconds are 2 minutes and 5 seconds, both padded to two digits.
  EXPECT_EQ(col.bestTime, "02:05");
  EXPECT_EQ(col.streak, "2");
}

TEST(CoinCounter, RiseOfAHundredRunsTheDescribedSequence) {
  std::vector<int64_t> remaining;
  int64_t current = 0;
  const int64_t balance = 100;
  remaining.push_back(balance - current);
  // Ends only if Step lands exactly on the balance, so a step must never be zero or overshoot.
  while (current != balance) {
    current = shell::UserCoinElement::Step(current, balance);
    remaining.push_back(balance - current);
  }
  // Each step takes a fifth of what remains, rounded down but at least 1: 64 loses 12 (from 12.8),
  // 9 loses 1, and 4 still loses 1.
  const std::vector<int64_t> expected{100, 80, 64, 52, 42, 34, 28, 23, 19, 16, 13, 11, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
  EXPECT_EQ(remaining, expected);
  EXPECT_EQ(shell::UserCoinElement::Step(100, 0), 80);  // counting down works the same way
  EXPECT_EQ(shell::UserCoinElement::Step(5, 0), 4);
}

TEST(CoinCounter, Texts) {
  struct Case {
    int64_t coins;
    const char* text;
  } cases[] = {{0, "0"},           {999999, "999999"},         {1000000, "1M"},       {2500000, "2.50M"},
               {3000000, "3M"},    {1234567, "1.23M"},         {999990000, "999.99M"}, {1000000000, "1.000B"},
               {1234567890, "1.235B"}, {5000000000000, "5,000.000B"}};
  // Below a million the digits stand as they are. Millions get two decimals, dropped when whole,
  // while billions keep three even when whole and group their thousands with commas.
  for (const Case& c : cases) EXPECT_EQ(shell::UserCoinElement::FormatCoins(c.coins), c.text) << c.coins;
}

}  // namespace shelltest
