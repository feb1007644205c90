#pragma once
// The record of a won daily challenge: the day's state (1 won on the day, 2
// won later) and, at the day's first win, the month's count of won days. It
// needs the trusted date; the daily win panel records through it, and so does
// a daily game whose win was credited at start-up (the program ended during
// its celebration), once the trusted clock has answered.
#include "profile/DateTime.h"

namespace daily {

struct DailyWinRecord {
  bool firstWin = false;  // the day had no win before (the month count rose)
  bool onTheDay = false;  // won on the challenge's own date
};

// Records the win of the challenge of `day` at the trusted date `today` and
// saves the player's record at once.
DailyWinRecord RecordDailyWin(const profile::DateTime& day, const profile::DateTime& today);

// A daily game credited at start-up waits here for the trusted clock (kept in
// the store too, until it is recorded).
void RememberUnrecordedDailyWin(const profile::DateTime& day);
// At start-up without a daily win to credit: takes up the day an earlier
// session left waiting, if any.
void RememberStoredDailyWin();
// Records it when the trusted time is valid; true when it did.
bool RecordPendingDailyWin();

}  // namespace daily
