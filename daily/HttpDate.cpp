/*
 * Turns a fixed-width date text into seconds since 1970 by checking its separators, then its
 * fields, then their ranges, and last the weekday against the computed day number. The later steps
 * lean on the earlier ones: the length check keeps every index inside the text, and DaysIn may
 * index its table because the month was found by name.
 */
#include "daily/HttpDate.h"

#include <array>

namespace daily {

namespace {

constexpr std::array<std::string_view, 7> kWeekdays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Signs and blanks are refused, and so is an empty field. The fields passed in have at most four
// digits, so out cannot overflow.
bool Digits(std::string_view s, int& out) {
  out = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  return !s.empty();
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysIn(int y, int m) {
  static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Days from 1970-01-01 to y-m-d (proleptic Gregorian calendar).
int64_t DaysFromEpoch(int y, int m, int d) {
  // The year is counted from March, so January and February belong to the year before and a leap
  // day comes last.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // For 7 May 2024 doy is 61 + 6 = 67, yoe is 24 and doe is 8833; with era 5 the result is 730485
  // + 8833 - 719468 = 19850.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

std::optional<int64_t> ParseHttpDate(std::string_view t) {
  // "Www, DD Mmm YYYY HH:MM:SS GMT" is exactly 29 characters.
  if (t.size() != 29) return std::nullopt;
  if (t[3] != ',' || t[4] != ' ' || t[7] != ' ' || t[11] != ' ' || t[16] != ' ' || t[19] != ':' || t[22] != ':' ||
      t[25] != ' ' || t.substr(26) != "GMT")
    return std::nullopt;
  int weekday = -1, month = -1;
  for (int i = 0; i < 7; ++i)
    if (t.substr(0, 3) == kWeekdays[i]) weekday = i;
  for (int i = 0; i < 12; ++i)
    if (t.substr(8, 3) == kMonths[i]) month = i + 1;
  int day = 0, year = 0, hour = 0, minute = 0, second = 0;
  if (weekday < 0 || month < 0 || !Digits(t.substr(5, 2), day) || !Digits(t.substr(12, 4), year) ||
      !Digits(t.substr(17, 2), hour) || !Digits(t.substr(20, 2), minute) || !Digits(t.substr(23, 2), second))
    return std::nullopt;
  // A leap second (60) is allowed by the grammar; it reads as the next second.
  if (year < 1970 || day < 1 || day > DaysIn(year, month) || hour > 23 || minute > 59 || second > 60)
    return std::nullopt;
  const int64_t days = DaysFromEpoch(year, month, day);
  // 1970-01-01 was a Thursday (4).
  if ((days + 4) % 7 != weekday) return std::nullopt;
  // 7 May 2024 at 10:00:00 is day 19850, so the result is 1715040000 + 36000 = 1715076000.
  return days * 86400 + hour * 3600 + minute * 60 + second;
}

}  // namespace daily
