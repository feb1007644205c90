/*
 * Exercises the player record on the shared memory-store fixture: daily-progress maps, per-mode
 * statistics, pruning and recovery from unusable text. The maps live in memory as dictionaries and
 * reach the store as two text fields that SaveData fills. Dropping the singleton with
 * ResetInstance and calling Instance again forces the read path. Tests about games set GameData
 * first, because the record takes the card mode, time and steps from that singleton and receives
 * just the score as an argument.
 */
#include <gtest/gtest.h>

#include <string>

#include "ProfileFixture.h"
#include "profile/PlayerData.h"
#include "profile/PreferenceKeys.h"
#include "profile/SerializerHelper.h"

using namespace profile;

namespace {

class PlayerDataTest : public profile_test::ProfileTest {
 protected:
  // Stores a record whose two map texts are `day` and `month` and reads it back.
  PlayerData& LoadWithMaps(const std::string& day, const std::string& month) {
    PlayerData p;
    p.Intial();
    p.DayDailyChallengeInfo = day;
    p.MonthDailyChallengeInfo = month;
    // SaveData fills the two texts from the maps, so the record is serialised directly here; that
    // way raw and even broken text reaches the store unchanged.
    StoreXml(PreferenceKeys::PlayerData, SerializerHelper::Serialize(p));
    // Without this, Instance() could hand back the record loaded for an earlier case and the new
    // text would not be read.
    PlayerData::ResetInstance();
    return PlayerData::Instance();
  }
};

TEST_F(PlayerDataTest, DayAndMonthMapsRoundTrip) {
  PlayerData& p = PlayerData::Instance();
  // The 17:30 is deliberate: day keys must drop the time of day, or lookups at different hours
  // would miss each other.
  const DateTime day = DateTime::FromParts(2026, 12, 5, 17, 30, 0);
  p.DayDailyInfoDic[PlayerData::DayKey(day)] = 1;
  p.DayDailyInfoDic[PlayerData::DayKey(day.AddDays(1))] = 2;
  p.MonthDailyInfoDic[PlayerData::MonthKey(day)] = 2;
  // A month key is the year followed by the month without zero padding, so May 2027 becomes
  // "20275" while December 2026 becomes "202612".
  p.MonthDailyInfoDic[PlayerData::MonthKey(DateTime::FromParts(2027, 5, 1))] = 1;
  p.SaveData();
  EXPECT_EQ(p.MonthDailyChallengeInfo, "202612_2|20275_1");
  // The day key is the tick count of midnight, so the next day lies exactly TicksPerDay higher.
  const int64_t key = DateTime::FromParts(2026, 12, 5).Ticks();
  EXPECT_EQ(p.DayDailyChallengeInfo,
            std::to_string(key) + "_1|" + std::to_string(key + DateTime::TicksPerDay) + "_2");
  // Copies: the record itself goes with ResetInstance.
  const auto days = p.DayDailyInfoDic;
  const auto months = p.MonthDailyInfoDic;
  ASSERT_EQ(days.size(), 2u);
  ASSERT_EQ(months.size(), 2u);
  PlayerData::ResetInstance();
  PlayerData& back = PlayerData::Instance();
  EXPECT_EQ(back.DayDailyInfoDic, days);
  EXPECT_EQ(back.MonthDailyInfoDic, months);
  // The argument still carries 17:30, yet it finds the entry stored under midnight.
  EXPECT_EQ(back.GetDayDailyInfo(day), 1);
  EXPECT_EQ(back.GetMonthDailyInfo("202612"), 2);
}

// Reading a map text stops at the first piece it cannot use: earlier entries stay and later ones
// are lost. From "100_1|200_2|300|400_1" the keys 100 and 200 survive, while the valid 400 after
// the bad piece does not. A repeated key also counts as bad, and the first value for it stays.
TEST_F(PlayerDataTest, BrokenPieceKeepsTheEntriesBeforeIt) {
  struct Case {
    const char* what;
    std::string day;
    size_t days;
  } cases[] = {
      {"piece lacking _", "100_1|200_2|300|400_1", 2},
      {"bad number", "100_1|x_2|400_1", 1},
      {"repeated key", "100_1|200_2|100_0|400_1", 2},
      {"empty piece", "100_1||400_1", 1},
      {"broken first", "oops|100_1", 0},
      {"all good", "100_1|200_2|400_1", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The log count keeps growing from case to case, so each case measures from its own starting
    // point.
    const int before = Errors();
    PlayerData& p = LoadWithMaps(c.day, "20261_3");
    EXPECT_EQ(p.DayDailyInfoDic.size(), c.days);
    if (c.days > 0) {
      EXPECT_EQ(p.DayDailyInfoDic.at(100), 1);
    }
    // Three entries occur in the fully valid case alone, so any other size must come with a logged
    // error.
    EXPECT_EQ(Errors() > before, c.days != 3);
    // The month map does not suffer from a broken day map.
    EXPECT_EQ(p.MonthDailyInfoDic.at("20261"), 3);
  }
  // The month text follows the same rule: 20262_x stops the reading, which leaves 20261 and drops
  // 20263.
  PlayerData& p = LoadWithMaps("", "20261_3|20262_x|20263_1");
  EXPECT_EQ(p.MonthDailyInfoDic.size(), 1u);
}

TEST_F(PlayerDataTest, LookingUpADayAddsItAndStoresIt) {
  PlayerData& p = PlayerData::Instance();
  const DateTime day = DateTime::FromParts(2026, 11, 30, 8, 0, 0);
  // The static lookups are not read-only: a missing key is inserted with 0, and the next SaveData
  // writes it out as "_0".
  EXPECT_EQ(PlayerData::GetDayDailyInfoDic(day), 0);
  EXPECT_EQ(PlayerData::GetMonthDailyInfoDic(day), 0);
  EXPECT_EQ(p.DayDailyInfoDic.count(PlayerData::DayKey(day)), 1u);
  p.SaveData();
  EXPECT_EQ(p.DayDailyChallengeInfo, std::to_string(DateTime::FromParts(2026, 11, 30).Ticks()) + "_0");
  EXPECT_EQ(p.MonthDailyChallengeInfo, "202611_0");
}

// A record needs a strictly higher score, or a strictly lower time or step count. A stored time or
// step count of 0 means none set yet, so the first win replaces it; a score has no such exception,
// so 0 against 0 is no record.
TEST_F(PlayerDataTest, WonGameRules) {
  struct Case {
    const char* what;
    int bestScore, bestTime, bestStep;   // before
    int score, time, steps;              // this game
    bool newScore, newTime, newStep;     // improved
  } cases[] = {
      {"first win sets time and moves", 0, 0, 0, 500, 900, 200, true, true, true},
      {"equal values are not records", 500, 900, 200, 500, 900, 200, false, false, false},
      {"better in all", 500, 900, 200, 501, 899, 199, true, true, true},
      {"worse in all", 500, 900, 200, 499, 901, 201, false, false, false},
      {"zero score never beats zero", 0, 900, 200, 0, 1000, 100, false, false, true},
  };
  for (int mode : {1, 2, 4}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " mode " + std::to_string(mode));
      // Must come before the references below are taken, since it drops the objects they would
      // refer to. It also brings the streak and win counters back to zero for each case.
      profile_test::ForgetRecords();
      GameData& g = GameData::Instance();
      g.cardMode = mode;
      g.playTotalTime = c.time;
      g.steps = c.steps;
      PlayerData& p = PlayerData::Instance();
      int* fields[3][3] = {{&p.OnePairHighScore, &p.OnePairBestTime, &p.OnePairBestStep},
                           {&p.TwoPairsHighScore, &p.TwoPairsBestTime, &p.TwoPairsBestStep},
                           {&p.FourPairsHighScore, &p.FourPairsBestTime, &p.FourPairsBestStep}};
      // Rows follow the variants and columns hold score, time and steps; mode 4 maps to row 2.
      int** f = fields[mode == 1 ? 0 : (mode == 2 ? 1 : 2)];
      *f[0] = c.bestScore;
      *f[1] = c.bestTime;
      *f[2] = c.bestStep;
      // One streak step here plus the one RecordGameWon adds gives the 2 expected below for the
      // played variant; the win count gets just the single 1.
      p.AddWinningStreakCount();
      const auto r = p.RecordGameWon(c.score);
      EXPECT_EQ(r.score, c.newScore);
      EXPECT_EQ(r.time, c.newTime);
      EXPECT_EQ(r.steps, c.newStep);
      EXPECT_EQ(p.GetBestScore(), c.newScore ? c.score : c.bestScore);
      EXPECT_EQ(p.GetBestTime(), c.newTime ? c.time : c.bestTime);
      EXPECT_EQ(p.GetBestStep(), c.newStep ? c.steps : c.bestStep);
      const int streaks[] = {p.OnePairWinningStreak, p.TwoPairsWinningStreak, p.FourPairsWinningStreak};
      const int wins[] = {p.OnePairWonCounts, p.TwoPairsWonCounts, p.FourPairsWonCounts};
      for (int v = 0; v < 3; ++v) {
        const bool mine = (v == 0 && mode == 1) || (v == 1 && mode == 2) || (v == 2 && mode == 4);
        EXPECT_EQ(streaks[v], mine ? 2 : 0);
        EXPECT_EQ(wins[v], mine ? 1 : 0);
      }
    }
  }
}

TEST_F(PlayerDataTest, OtherModesTouchNothing) {
  // Mode 3 belongs to none of the three variants, so counters must stay put and getters must
  // answer 0. The streaks start at 4 each, hence the sum of 12 afterwards.
  GameData::Instance().cardMode = 3;
  PlayerData& p = PlayerData::Instance();
  p.OnePairWinningStreak = p.TwoPairsWinningStreak = p.FourPairsWinningStreak = 4;
  p.AddNewGameCount();
  p.AddGameWonCount();
  p.ResetWinningStreak();
  const auto r = p.RecordGameWon(1000);
  EXPECT_FALSE(r.score || r.time || r.steps);
  EXPECT_EQ(p.GetBestScore(), 0);
  EXPECT_EQ(p.GetPlayGameCount(), 0);
  EXPECT_EQ(p.OnePairWinningStreak + p.TwoPairsWinningStreak + p.FourPairsWinningStreak, 12);
  EXPECT_EQ(p.OnePairWonCounts + p.TwoPairsWonCounts + p.FourPairsWonCounts, 0);
}

TEST_F(PlayerDataTest, StreakResetsOnlyItsVariantAndGamesAddUp) {
  PlayerData& p = PlayerData::Instance();
  GameData& g = GameData::Instance();
  // One, two and three games for the three variants, so a count credited to the wrong one shows
  // up.
  for (int mode : {1, 2, 2, 4, 4, 4}) {
    g.cardMode = mode;
    p.AddNewGameCount();
    p.AddWinningStreakCount();
  }
  g.cardMode = 2;
  p.ResetWinningStreak();
  // The play count sums all variants (1 + 2 + 3), although the current mode is 2.
  EXPECT_EQ(p.GetPlayGameCount(), 6);
  EXPECT_EQ(p.OnePairWinningStreak, 1);
  EXPECT_EQ(p.TwoPairsWinningStreak, 0);
  EXPECT_EQ(p.FourPairsWinningStreak, 3);
}

TEST_F(PlayerDataTest, ResetDataClearsStatisticsButNotTheDailyProgress) {
  PlayerData& p = PlayerData::Instance();
  p.OnePairHighScore = p.TwoPairsBestTime = p.FourPairsPlayCounts = 9;
  p.DayDailyInfoDic[5] = 1;
  p.MonthDailyInfoDic["20265"] = 1;
  p.VideoPlayCount = 2;
  p.ResetData();
  EXPECT_EQ(p.OnePairHighScore + p.TwoPairsBestTime + p.FourPairsPlayCounts, 0);
  EXPECT_EQ(p.DayDailyInfoDic.size(), 1u);
  EXPECT_EQ(p.MonthDailyInfoDic.size(), 1u);
  EXPECT_EQ(p.VideoPlayCount, 2);
}

// Days are kept from the first of the previous month on; months are kept if they fall in the
// current year or are the previous month. On 3 January 2027 that keeps "202612" from the old year
// but drops "202611".
TEST_F(PlayerDataTest, PruningKeepsThePreviousMonthAndThisYear) {
  struct Case {
    DateTime today;
    std::vector<DateTime> keptDays, droppedDays;
    std::vector<std::string> keptMonths, droppedMonths;
  } cases[] = {
      {DateTime::FromParts(2026, 12, 22, 15, 0, 0),
       {DateTime::FromParts(2026, 11, 1), DateTime::FromParts(2026, 12, 22)},
       {DateTime::FromParts(2026, 10, 31)},
       {"202611", "20261", "202612"},
       {"202512", "20259"}},
      {DateTime::FromParts(2027, 1, 3),
       {DateTime::FromParts(2026, 12, 1), DateTime::FromParts(2026, 12, 31)},
       {DateTime::FromParts(2026, 11, 30)},
       {"20271", "202612"},
       {"202611", "20261"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(RoundTripText(c.today));
    PlayerData p;
    for (auto d : c.keptDays) p.DayDailyInfoDic[PlayerData::DayKey(d)] = 1;
    for (auto d : c.droppedDays) p.DayDailyInfoDic[PlayerData::DayKey(d)] = 1;
    for (auto& m : c.keptMonths) p.MonthDailyInfoDic[m] = 1;
    for (auto& m : c.droppedMonths) p.MonthDailyInfoDic[m] = 1;
    p.PruneDailyInfo(c.today);
    for (auto d : c.keptDays) EXPECT_EQ(p.DayDailyInfoDic.count(PlayerData::DayKey(d)), 1u) << RoundTripText(d);
    for (auto d : c.droppedDays) EXPECT_EQ(p.DayDailyInfoDic.count(PlayerData::DayKey(d)), 0u) << RoundTripText(d);
    for (auto& m : c.keptMonths) EXPECT_EQ(p.MonthDailyInfoDic.count(m), 1u) << m;
    for (auto& m : c.droppedMonths) EXPECT_EQ(p.MonthDailyInfoDic.count(m), 0u) << m;
  }
}

TEST_F(PlayerDataTest, UnreadableRecordGivesZeroStatistics) {
  // Written straight to the store, bypassing the encryption in StoreXml, so the text cannot be
  // decoded. Instance() must still deliver a usable record with zero values.
  store_->SetString(PreferenceKeys::PlayerData, "garbage that is long enough to hold a key");
  const PlayerData& p = PlayerData::Instance();
  EXPECT_EQ(p.GetPlayGameCount(), 0);
  EXPECT_EQ(p.GetBestTime(), 0);
  EXPECT_TRUE(p.DayDailyInfoDic.empty());
}

}  // namespace
