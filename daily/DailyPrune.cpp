/*
 * Removes outdated daily records from the player's data and, only when day entries went, one
 * month's cached deals; the one-argument form works on the profile's own store.
 */
#include "daily/DailyPrune.h"

#include "daily/DailyDealKey.h"
#include "engine/storage/PreferenceStore.h"
#include "profile/PlayerData.h"
#include "profile/ProfileStorage.h"

namespace daily {

int PruneDailyRecords(profile::DateTime trustedNow) {
  return PruneDailyRecords(trustedNow, profile::ProfileStorage::Store());
}

int PruneDailyRecords(profile::DateTime t, engine::PreferenceStore& store) {
  auto& player = profile::PlayerData::Instance();
  const std::size_t before = player.DayDailyInfoDic.size();
  player.PruneDailyInfo(t);
  const int removed = static_cast<int>(before - player.DayDailyInfoDic.size());
  if (removed > 0) {
    // Counting from the first keeps AddMonths on a day that every month has; 15 January 2024 gives
    // 1 November 2023, so the keys run over 30 days.
    const profile::DateTime m2 = profile::DateTime::FromParts(t.Year(), t.Month(), 1).AddMonths(-2);
    const int days = profile::DateTime::DaysInMonth(m2.Year(), m2.Month());
    for (int d = 1; d <= days; ++d)
      for (int mode = 1; mode <= 3; ++mode) {
        const std::string key = DailyDealKey(DayText(m2.AddDays(d - 1)), mode);
        if (store.HasKey(key)) store.DeleteKey(key);
      }
  }
  return removed;
}

}  // namespace daily
