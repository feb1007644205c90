#include "daily/DailyWinRecord.h"

#include <optional>

#include "daily/DailyArt.h"
#include "profile/PlayerData.h"
#include "profile/ProfileStorage.h"

namespace daily {

namespace {
std::optional<profile::DateTime>& Pending() {
  static std::optional<profile::DateTime> day;
  return day;
}
}  // namespace

DailyWinRecord RecordDailyWin(const profile::DateTime& day, const profile::DateTime& today) {
  auto& player = profile::PlayerData::Instance();
  const profile::DateTime date = day.Date();
  const int64_t key = profile::PlayerData::DayKey(date);
  auto it = player.DayDailyInfoDic.find(key);
  DailyWinRecord r;
  r.firstWin = it == player.DayDailyInfoDic.end() || it->second == 0;
  r.onTheDay = today.Date() == date;
  player.DayDailyInfoDic[key] = r.onTheDay ? 1 : 2;
  if (r.firstWin) ++player.MonthDailyInfoDic[profile::PlayerData::MonthKey(date)];
  // The day's record is kept at once, not only at the next pause.
  player.SaveData();
  profile::ProfileStorage::Store().Flush();
  return r;
}

void RememberUnrecordedDailyWin(const profile::DateTime& day) { Pending() = day; }

bool RecordPendingDailyWin() {
  if (!Pending() || !TrustedTimeValid()) return false;
  const profile::DateTime day = *Pending();
  Pending().reset();
  RecordDailyWin(day, TrustedNow());
  return true;
}

}  // namespace daily
