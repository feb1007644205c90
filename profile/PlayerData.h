#pragma once
// What the player has achieved: per-variant games started and won, winning
// streak, best score, best time and fewest moves; the daily-challenge progress
// per day and per month; launch and first-game flags; the game-over replay and
// daily video counters. Stored under "PlayerData".
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "profile/DateTime.h"
#include "profile/RecordFields.h"

namespace profile {

class PlayerData {
 public:
  static constexpr const char* kRecordName = "PlayerData";

  // The record, read on first use (fresh defaults when there is none or it
  // cannot be read). Never throws.
  static PlayerData& Instance();
  // Tests: forget the instance so the next Instance() reads the store again.
  static void ResetInstance();

  void Intial();
  // Clears the per-variant statistics; the daily progress stays.
  void ResetData();
  // Writes the two map texts and stores the record (not flushed).
  void SaveData();

  // Counters of the variant GameData::cardMode (1, 2 or 4; other modes: nothing).
  void AddNewGameCount();
  void AddGameWonCount();
  void AddWinningStreakCount();
  void ResetWinningStreak();
  int GetBestScore() const;
  int GetBestTime() const;
  int GetBestStep() const;
  // Games started over all three variants.
  int GetPlayGameCount() const;
  // Counts and best values below 0 are set to 0 (the repairs, in words).
  std::vector<std::string> Repair();

  // Which best values a won game improved.
  struct NewRecords {
    bool score = false;
    bool time = false;
    bool steps = false;
  };
  // Credits a won game of the variant GameData::cardMode with this final score:
  // streak and wins +1; best score when strictly higher; best time
  // (GameData::playTotalTime) and fewest moves (GameData::steps) when none yet
  // or strictly lower.
  NewRecords RecordGameWon(int finalScore);

  // Daily-challenge state of a day (0 not won, 1 won that day, 2 won later) and
  // won-day count of a month. A lookup of a missing entry inserts it with 0.
  static int GetDayDailyInfoDic(DateTime day);
  int GetDayDailyInfo(DateTime day);
  static int GetMonthDailyInfoDic(DateTime month);
  static int GetMonthDailyInfoDic(const std::string& key);
  int GetMonthDailyInfo(DateTime month);
  int GetMonthDailyInfo(const std::string& key);
  // Key of a day: the tick count of its date at 00:00.
  static int64_t DayKey(DateTime day) { return day.Date().Ticks(); }
  // Key of a month: the year followed by the month without a leading zero.
  static std::string MonthKey(DateTime month);

  // The stored texts of the maps: entries "key_value" joined by "|".
  static std::string DayInfoText(const std::map<int64_t, int>& dic);
  static std::string MonthInfoText(const std::map<std::string, int>& dic);
  // Rebuilds both maps from the stored texts. A broken piece (no "_", a bad
  // number, a repeated key) is logged and ends that map: the entries before it stay.
  void RebuildMaps();

  // Drops day entries before the first day of the month before `today`, and
  // month entries of other years than `today`'s (December of the year before
  // stays while `today` is in January).
  void PruneDailyInfo(DateTime today);

  void DescribeFields(RecordFields& f);

  // Stored members, in stored order.
  int FourPairsPlayCounts = 0;
  int FourPairsWonCounts = 0;
  int FourPairsHighScore = 0;
  int FourPairsBestTime = 0;
  int FourPairsBestStep = 0;
  int TwoPairsBestStep = 0;
  int TwoPairsWinningStreak = 0;
  int FourPairsWinningStreak = 0;
  bool NotFirstGame = false;
  int LaunchCountForQuenby = 0;
  int OnePairBestTime = 0;
  int OnePairWinningStreak = 0;
  int OnePairBestStep = 0;
  int OnePairPlayCounts = 0;
  int OnePairWonCounts = 0;
  int OnePairHighScore = 0;
  int TwoPairsPlayCounts = 0;
  int TwoPairsWonCounts = 0;
  int TwoPairsHighScore = 0;
  int TwoPairsBestTime = 0;
  bool NeedGuide = false;
  std::string DayDailyChallengeInfo;
  std::string MonthDailyChallengeInfo;
  int GameOrientation = 0;
  int VideoPlayCount = 0;
  int VideoRewardPlayCount = 0;
  int ShowGameOverPanelCount = 0;
  DateTime ShowGameOverDateTime;
  DateTime OpenDateTime;

  // Kept in memory only.
  std::map<int64_t, int> DayDailyInfoDic;
  std::map<std::string, int> MonthDailyInfoDic;

 private:
  struct VariantFields {
    int* playCounts;
    int* wonCounts;
    int* highScore;
    int* bestTime;
    int* bestStep;
    int* winningStreak;
  };
  // The fields of variant `mode`; all null for a mode other than 1, 2 or 4.
  VariantFields Variant(int mode);
  VariantFields Variant(int mode) const { return const_cast<PlayerData*>(this)->Variant(mode); }
};

}  // namespace profile
