/*
 * Keeps the player's statistics and daily-challenge progress in one record that is loaded on first
 * use. The counting methods reach their fields through Variant, which turns the cardMode of the
 * current GameData into six field pointers, so the game record must hold the right variant before
 * they are called. Daily progress lives in two maps: RebuildMaps fills them from the stored texts
 * after loading, and SaveData writes the texts from them before storing. A change made only to
 * those texts is lost at the next save.
 */
#include "profile/PlayerData.h"

#include <iterator>
#include <memory>
#include <optional>
#include <type_traits>

#include "engine/core/Log.h"
#include "profile/GameData.h"
#include "profile/PreferenceKeys.h"
#include "profile/Saturating.h"
#include "profile/ProfileStorage.h"
#include "profile/SerializerHelper.h"
#include "profile/TextParse.h"

namespace profile {

namespace {

std::unique_ptr<PlayerData>& Slot() {
  static std::unique_ptr<PlayerData> instance;
  return instance;
}

// Loads the game record when it is not in memory yet, so counting for the player can trigger that
// load.
int CurrentMode() { return GameData::Instance().cardMode; }

// Reads "key_value|key_value|..." into `dic` until the first broken piece.
template <class Key, class ParseKey>
void ReadMap(const std::string& text, std::map<Key, int>& dic, const char* what, ParseKey parseKey) {
  if (text.empty()) return;
  for (std::string_view piece : SplitText(text, '|')) {
    // "20243_5" gives key 20243 and value 5. Parts after a second "_" are ignored.
    const auto parts = SplitText(piece, '_');
    std::optional<Key> key;
    std::optional<int> value;
    if (parts.size() >= 2) {
      key = parseKey(parts[0]);
      value = ParseInt32(parts[1]);
    }
    if (!key || !value) {
      engine::Log::Error(std::string("PlayerData: bad entry \"") + std::string(piece) + "\" in " + what +
                         ", the rest of it is dropped");
      return;
    }
    // emplace does not overwrite, so the value read first for a repeated key is the one that
    // stays.
    if (!dic.emplace(*key, *value).second) {
      engine::Log::Error(std::string("PlayerData: repeated key \"") + std::string(parts[0]) + "\" in " + what +
                         ", the rest of it is dropped");
      return;
    }
  }
}

// Entries come out in map order: days by number, months by character, so "202410" stands before
// "20242".
template <class Map>
std::string MapText(const Map& dic) {
  std::string s;
  for (const auto& [key, value] : dic) {
    // The choice is made at compile time because std::to_string has no overload for a string key.
    if constexpr (std::is_same_v<typename Map::key_type, std::string>)
      s += key;
    else
      s += std::to_string(key);
    s += '_';
    s += std::to_string(value);
    s += '|';
  }
  // ReadMap would log an empty piece after a closing "|" as a broken entry, so the last one is
  // removed.
  if (!s.empty()) s.pop_back();
  return s;
}

}  // namespace

PlayerData& PlayerData::Instance() {
  auto& slot = Slot();
  if (slot) return *slot;
  try {
    std::string xml;
    if (ProfileStorage::ReadRecordText(PreferenceKeys::PlayerData, xml)) {
      // The slot is filled before the maps are rebuilt, so an exception in the later steps keeps
      // the record as far as it was read; the fresh one below is made only for an empty slot.
      slot = SerializerHelper::Deserialize<PlayerData>(xml);
      if (slot) slot->RebuildMaps();
      if (slot)
        for (const std::string& repair : slot->Repair()) engine::Log::Warning("PlayerData: " + repair);
    }
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("PlayerData: ") + e.what());
  }
  if (!slot) {
    slot = std::make_unique<PlayerData>();
    slot->Intial();
  }
  return *slot;
}

// References from an earlier Instance() call are invalid afterwards, and unsaved changes are
// dropped.
void PlayerData::ResetInstance() { Slot().reset(); }

// The launch count, the guide and first-game flags, the orientation, the dates,
// VideoRewardPlayCount and ShowGameOverPanelCount keep their values. The stored daily texts stay
// filled until SaveData writes the emptied maps.
void PlayerData::Intial() {
  ResetData();
  VideoPlayCount = 0;
  DayDailyInfoDic.clear();
  MonthDailyInfoDic.clear();
}

void PlayerData::ResetData() {
  // The pointers are used without a null test, so each mode listed here needs its own case in
  // Variant.
  for (int mode : {1, 2, 4}) {
    const VariantFields v = Variant(mode);
    *v.playCounts = *v.wonCounts = *v.highScore = *v.bestTime = *v.bestStep = *v.winningStreak = 0;
  }
}

void PlayerData::SaveData() {
  DayDailyChallengeInfo = DayInfoText(DayDailyInfoDic);
  MonthDailyChallengeInfo = MonthInfoText(MonthDailyInfoDic);
  ProfileStorage::WriteRecordText(PreferenceKeys::PlayerData, SerializerHelper::Serialize(*this));
}

// The initializers are matched to VariantFields by position and all have the same type, so two
// swapped entries would still compile and mix up the statistics. The pointers hold only while this
// record lives.
PlayerData::VariantFields PlayerData::Variant(int mode) {
  switch (mode) {
    case 1:
      return {&OnePairPlayCounts, &OnePairWonCounts,   &OnePairHighScore,
              &OnePairBestTime,   &OnePairBestStep,    &OnePairWinningStreak};
    case 2:
      return {&TwoPairsPlayCounts, &TwoPairsWonCounts, &TwoPairsHighScore,
              &TwoPairsBestTime,   &TwoPairsBestStep,  &TwoPairsWinningStreak};
    case 4:
      return {&FourPairsPlayCounts, &FourPairsWonCounts, &FourPairsHighScore,
              &FourPairsBestTime,   &FourPairsBestStep,  &FourPairsWinningStreak};
    default:
      return {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  }
}

void PlayerData::AddNewGameCount() {
  // The pointer is also the test: with cardMode 0, as in a fresh GameData, nothing is counted.
  if (int* p = Variant(CurrentMode()).playCounts) SaturatingIncrement(*p);
}
void PlayerData::AddGameWonCount() {
  if (int* p = Variant(CurrentMode()).wonCounts) SaturatingIncrement(*p);
}
void PlayerData::AddWinningStreakCount() {
  if (int* p = Variant(CurrentMode()).winningStreak) SaturatingIncrement(*p);
}
void PlayerData::ResetWinningStreak() {
  if (int* p = Variant(CurrentMode()).winningStreak) *p = 0;
}
// A result of 0 means either that no best value is stored or that the variant is unknown; the time
// and step getters work the same way.
int PlayerData::GetBestScore() const {
  const int* p = Variant(CurrentMode()).highScore;
  return p ? *p : 0;
}
int PlayerData::GetBestTime() const {
  const int* p = Variant(CurrentMode()).bestTime;
  return p ? *p : 0;
}
int PlayerData::GetBestStep() const {
  const int* p = Variant(CurrentMode()).bestStep;
  return p ? *p : 0;
}
// Sums all variants, so unlike the getters above it does not depend on cardMode.
int PlayerData::GetPlayGameCount() const {
  return SaturatingAdd(SaturatingAdd(OnePairPlayCounts, TwoPairsPlayCounts), FourPairsPlayCounts);
}

// For best time and best step 0 also means "none yet", so a repaired value is replaced by the next
// win.
std::vector<std::string> PlayerData::Repair() {
  std::vector<std::string> done;
  auto floor0 = [&](int& field, const char* name) {
    if (field >= 0) return;
    done.push_back(std::string(name) + " " + std::to_string(field) + " is below 0; it is now 0");
    field = 0;
  };
  floor0(OnePairPlayCounts, "OnePairPlayCounts");
  floor0(OnePairWonCounts, "OnePairWonCounts");
  floor0(OnePairHighScore, "OnePairHighScore");
  floor0(OnePairBestTime, "OnePairBestTime");
  floor0(OnePairBestStep, "OnePairBestStep");
  floor0(OnePairWinningStreak, "OnePairWinningStreak");
  floor0(TwoPairsPlayCounts, "TwoPairsPlayCounts");
  floor0(TwoPairsWonCounts, "TwoPairsWonCounts");
  floor0(TwoPairsHighScore, "TwoPairsHighScore");
  floor0(TwoPairsBestTime, "TwoPairsBestTime");
  floor0(TwoPairsBestStep, "TwoPairsBestStep");
  floor0(TwoPairsWinningStreak, "TwoPairsWinningStreak");
  floor0(FourPairsPlayCounts, "FourPairsPlayCounts");
  floor0(FourPairsWonCounts, "FourPairsWonCounts");
  floor0(FourPairsHighScore, "FourPairsHighScore");
  floor0(FourPairsBestTime, "FourPairsBestTime");
  floor0(FourPairsBestStep, "FourPairsBestStep");
  floor0(FourPairsWinningStreak, "FourPairsWinningStreak");
  floor0(LaunchCountForQuenby, "LaunchCountForQuenby");
  floor0(VideoPlayCount, "VideoPlayCount");
  floor0(VideoRewardPlayCount, "VideoRewardPlayCount");
  floor0(ShowGameOverPanelCount, "ShowGameOverPanelCount");
  return done;
}

// Time and moves are read from GameData, so they must be final before the call. Each call counts
// one more win, so it belongs once to each won game.
PlayerData::NewRecords PlayerData::RecordGameWon(int finalScore) {
  AddWinningStreakCount();
  AddGameWonCount();
  const GameData& game = GameData::Instance();
  const VariantFields v = Variant(game.cardMode);
  NewRecords records;
  // Variant sets its six pointers together, so testing one covers the rest; the two increments
  // above have skipped an unknown variant by themselves.
  if (!v.highScore) return records;
  // The best score has no "none yet" case: a first win with 0 points does not exceed the initial 0
  // and sets no record.
  if (finalScore > *v.highScore) {
    *v.highScore = finalScore;
    records.score = true;
  }
  // With no best time yet, a win at 95 is stored; another 95 changes nothing, and 80 replaces it.
  if (*v.bestTime == 0 || game.playTotalTime < *v.bestTime) {
    *v.bestTime = game.playTotalTime;
    records.time = true;
  }
  if (*v.bestStep == 0 || game.steps < *v.bestStep) {
    *v.bestStep = game.steps;
    records.steps = true;
  }
  return records;
}

// March 2024 gives "20243" and December 2024 "202412".
std::string PlayerData::MonthKey(DateTime month) { return std::to_string(month.Year()) + std::to_string(month.Month()); }

int PlayerData::GetDayDailyInfoDic(DateTime day) { return Instance().GetDayDailyInfo(day); }
// Returns a copy, so progress is changed through the map itself. The 0 inserted for a missing day
// is written out by the next SaveData.
int PlayerData::GetDayDailyInfo(DateTime day) { return DayDailyInfoDic.try_emplace(DayKey(day), 0).first->second; }
int PlayerData::GetMonthDailyInfoDic(DateTime month) { return Instance().GetMonthDailyInfo(month); }
int PlayerData::GetMonthDailyInfoDic(const std::string& key) { return Instance().GetMonthDailyInfo(key); }
int PlayerData::GetMonthDailyInfo(DateTime month) { return GetMonthDailyInfo(MonthKey(month)); }
int PlayerData::GetMonthDailyInfo(const std::string& key) { return MonthDailyInfoDic.try_emplace(key, 0).first->second; }

std::string PlayerData::DayInfoText(const std::map<int64_t, int>& dic) { return MapText(dic); }
std::string PlayerData::MonthInfoText(const std::map<std::string, int>& dic) { return MapText(dic); }

void PlayerData::RebuildMaps() {
  // Both maps must be empty first, since ReadMap would take a key already present for a repeated
  // one and stop there.
  DayDailyInfoDic.clear();
  MonthDailyInfoDic.clear();
  ReadMap(DayDailyChallengeInfo, DayDailyInfoDic, "DayDailyChallengeInfo",
          [](std::string_view t) { return ParseInt64(t); });
  // Any text is accepted as a month key, so only a missing "_", a bad value or a repeat ends this
  // map.
  ReadMap(MonthDailyChallengeInfo, MonthDailyInfoDic, "MonthDailyChallengeInfo",
          [](std::string_view t) { return std::optional<std::string>(std::string(t)); });
}

void PlayerData::PruneDailyInfo(DateTime today) {
  // Stepping back from day 1 gives the first of the previous month whatever today's day is. For 15
  // March 2024 the limit is 1 February 2024, and for any day in January 2024 it is 1 December
  // 2023.
  const DateTime firstOfThisMonth = DateTime::FromParts(today.Year(), today.Month(), 1);
  const int64_t oldestDay = DayKey(firstOfThisMonth.AddMonths(-1));
  for (auto it = DayDailyInfoDic.begin(); it != DayDailyInfoDic.end();)
    it = it->first < oldestDay ? DayDailyInfoDic.erase(it) : std::next(it);
  const std::string thisYear = std::to_string(today.Year());
  const std::string lastDecember = std::to_string(today.Year() - 1) + "12";
  for (auto it = MonthDailyInfoDic.begin(); it != MonthDailyInfoDic.end();) {
    const std::string& key = it->first;
    // In January 2025 "20251" and "202412" stay and "202411" goes; from February on "202412" goes
    // too. The length test drops a key that is only the year with no month behind it.
    const bool keep = (key.size() > thisYear.size() && key.compare(0, thisYear.size(), thisYear) == 0) ||
                      (today.Month() == 1 && key == lastDecember);
    // key refers into the entry that may be erased here, so keep has to be worked out beforehand.
    // erase returns the following entry, which keeps the loop valid.
    it = keep ? std::next(it) : MonthDailyInfoDic.erase(it);
  }
}

// The order is that of the stored record and mixes the variants, so it should not be regrouped.
// The two maps are absent because their texts stand in for them.
void PlayerData::DescribeFields(RecordFields& f) {
  f.Int("FourPairsPlayCounts", FourPairsPlayCounts);
  f.Int("FourPairsWonCounts", FourPairsWonCounts);
  f.Int("FourPairsHighScore", FourPairsHighScore);
  f.Int("FourPairsBestTime", FourPairsBestTime);
  f.Int("FourPairsBestStep", FourPairsBestStep);
  f.Int("TwoPairsBestStep", TwoPairsBestStep);
  f.Int("TwoPairsWinningStreak", TwoPairsWinningStreak);
  f.Int("FourPairsWinningStreak", FourPairsWinningStreak);
  f.Bool("NotFirstGame", NotFirstGame);
  f.Int("LaunchCountForQuenby", LaunchCountForQuenby);
  f.Int("OnePairBestTime", OnePairBestTime);
  f.Int("OnePairWinningStreak", OnePairWinningStreak);
  f.Int("OnePairBestStep", OnePairBestStep);
  f.Int("OnePairPlayCounts", OnePairPlayCounts);
  f.Int("OnePairWonCounts", OnePairWonCounts);
  f.Int("OnePairHighScore", OnePairHighScore);
  f.Int("TwoPairsPlayCounts", TwoPairsPlayCounts);
  f.Int("TwoPairsWonCounts", TwoPairsWonCounts);
  f.Int("TwoPairsHighScore", TwoPairsHighScore);
  f.Int("TwoPairsBestTime", TwoPairsBestTime);
  f.Bool("NeedGuide", NeedGuide);
  f.String("DayDailyChallengeInfo", DayDailyChallengeInfo);
  f.String("MonthDailyChallengeInfo", MonthDailyChallengeInfo);
  f.Int("GameOrientation", GameOrientation);
  f.Int("VideoPlayCount", VideoPlayCount);
  f.Int("VideoRewardPlayCount", VideoRewardPlayCount);
  f.Int("ShowGameOverPanelCount", ShowGameOverPanelCount);
  f.Date("ShowGameOverDateTime", ShowGameOverDateTime);
  f.Date("OpenDateTime", OpenDateTime);
}

}  // namespace profile
