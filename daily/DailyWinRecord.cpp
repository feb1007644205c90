/*
 * Writes a won daily challenge into the player's day and month maps, or holds its day back until
 * the trusted clock can date it. The waiting day lives in memory in Pending() and as a tick count
 * in the profile store. Only one day can wait, so remembering another replaces it.
 */
#include "daily/DailyWinRecord.h"

#include <charconv>
#include <optional>
#include <string>

#include "daily/DailyArt.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "profile/PlayerData.h"
#include "profile/PreferenceKeys.h"
#include "profile/ProfileStorage.h"

namespace daily {

namespace {
std::optional<profile::DateTime>& Pending() {
  static std::optional<profile::DateTime> day;
  return day;
}

// The waiting day is stored too: a session that ends before the trusted clock
// answers hands it on to the next start.
void StorePending(const std::optional<profile::DateTime>& day) {
  auto& store = profile::ProfileStorage::Store();
  if (day) store.SetString(profile::PreferenceKeys::DailyWinPending, std::to_string(day->Date().Ticks()));
  else if (store.HasKey(profile::PreferenceKeys::DailyWinPending)) store.DeleteKey(profile::PreferenceKeys::DailyWinPending);
  store.Flush();
}
}  // namespace

DailyWinRecord RecordDailyWin(const profile::DateTime& day, const profile::DateTime& today) {
  auto& player = profile::PlayerData::Instance();
  const profile::DateTime date = day.Date();
  const int64_t key = profile::PlayerData::DayKey(date);
  auto it = player.DayDailyInfoDic.find(key);
  DailyWinRecord r;
  // This must be read before the day is written below, or no win would count as the first. A
  // stored 0 counts as not won, like a missing entry.
  r.firstWin = it == player.DayDailyInfoDic.end() || it->second == 0;
  r.onTheDay = today.Date() == date;
  player.DayDailyInfoDic[key] = r.onTheDay ? 1 : 2;
  if (r.firstWin) ++player.MonthDailyInfoDic[profile::PlayerData::MonthKey(date)];
  // The day's record is kept at once, not only at the next pause.
  player.SaveData();
  profile::ProfileStorage::Store().Flush();
  return r;
}

void RememberUnrecordedDailyWin(const profile::DateTime& day) {
  Pending() = day;
  StorePending(day);
}

void RememberStoredDailyWin() {
  Pending().reset();
  auto& store = profile::ProfileStorage::Store();
  if (!store.HasKey(profile::PreferenceKeys::DailyWinPending)) return;
  const std::string text = store.GetString(profile::PreferenceKeys::DailyWinPending);
  long long ticks = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ticks);
  // The whole text must be one number in range: "12x" stops at the x and an empty text gives an
  // error. A refused text is deleted, so the next start does not meet it again.
  if (error != std::errc() || end != text.data() + text.size() || ticks < 0 || ticks > profile::DateTime::MaxTicks) {
    engine::Log::Warning("daily: unreadable " + std::string(profile::PreferenceKeys::DailyWinPending) + " '" + text + "'");
    StorePending(std::nullopt);
    return;
  }
  Pending() = profile::DateTime(ticks, profile::DateTimeKind::Unspecified);
}

bool RecordPendingDailyWin() {
  if (!Pending() || !TrustedTimeValid()) return false;
  const profile::DateTime day = *Pending();
  // Recording comes before clearing: if the program ends in between, the day is still stored, and
  // recording it again finds a non-zero state and leaves the month count alone.
  RecordDailyWin(day, TrustedNow());
  Pending().reset();
  StorePending(std::nullopt);
  return true;
}

}  // namespace daily
