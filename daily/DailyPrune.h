#pragma once
// Clean-up after a successful time synchronisation, with the trusted time T:
// day entries before the first day of the previous month go; when any went,
// the cached daily deals ("DailyChallenge/" + yyyyMMdd + mode 1..3) of the
// month two months back are deleted too; month entries of other years go,
// except the previous December while T is in January.
#include "profile/DateTime.h"

namespace engine {
class PreferenceStore;
}

namespace daily {

// Prunes PlayerData's maps and the profile store's cached deals. Returns the
// number of day entries removed.
int PruneDailyRecords(profile::DateTime trustedNow);
int PruneDailyRecords(profile::DateTime trustedNow, engine::PreferenceStore& store);

}  // namespace daily
