/*
 * Represents a time as 100-nanosecond ticks counted from 0001-01-01, with a kind and, for local
 * times, an offset in minutes that may be unknown. Calendar fields are derived on demand through a
 * day number relative to 1970, and local offsets come from the system's zone rules. The text
 * functions at the end write and read the same form; a time read with a numeric offset becomes
 * local time on this machine.
 */
#include "profile/DateTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "profile/TextParse.h"

namespace profile {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March so that a leap day comes last; January and February belong to the
  // year before.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year: 1 March gives 0, and 29 February gives 337 + 29 - 1 = 365.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 years have 146097 days. For 1970-01-01 the era is 4 and doe is 135080, so 584388 + 135080
  // - 719468 = 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
  int year;
  int month;
  int day;
};

Civil CivilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Taking out the leap days passed so far makes division by 365 exact. Day 1460, the first leap
  // day of the era, gives 1459 / 365 = 3, and day 1461 gives 1460 / 365 = 4.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

Civil CivilOf(int64_t ticks) {
  int64_t days = ticks / DateTime::TicksPerDay;
  return CivilFromDays(days - DateTime::UnixEpochTicks / DateTime::TicksPerDay);
}

int64_t TicksToUnixSeconds(int64_t ticks) {
  const int64_t t = ticks - DateTime::UnixEpochTicks;
  // Rounds down before 1970 too: one tick before the epoch is second -1, where plain division
  // would give 0.
  return t >= 0 ? t / DateTime::TicksPerSecond : -((-t + DateTime::TicksPerSecond - 1) / DateTime::TicksPerSecond);
}

// Offset of local time from universal time at the universal instant `utcSeconds`.
int OffsetSecondsAtUtc(int64_t utcSeconds) {
  const std::time_t t = static_cast<std::time_t>(utcSeconds);
  std::tm local{};
  // A time the system cannot convert is treated as having no offset from universal time.
  if (!localtime_r(&t, &local)) return 0;
  return static_cast<int>(local.tm_gmtoff);
}

int64_t ClampTicks(int64_t t) { return t < 0 ? 0 : (t > DateTime::MaxTicks ? DateTime::MaxTicks : t); }

// Reads exactly count digits and leaves out untouched on failure.
bool Digits(std::string_view s, size_t at, size_t count, int& out) {
  if (at + count > s.size()) return false;
  int v = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  out = v;
  return true;
}

}  // namespace

// An impossible date such as 30 February gives the default value instead of an error;
// ParseRoundTripText recognises it by its zero ticks.
DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
      hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    return {};
  const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
                       UnixEpochTicks / TicksPerDay;
  return {days * TicksPerDay + (hour * 3600LL + minute * 60LL + second) * TicksPerSecond, kind};
}

DateTime DateTime::UtcNow() {
  using namespace std::chrono;
  const auto since = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
  return {UnixEpochTicks + since / 100, DateTimeKind::Utc};
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

DateTime DateTime::FromUnixSeconds(int64_t seconds, DateTimeKind kind) {
  return {ClampTicks(UnixEpochTicks + seconds * TicksPerSecond), kind};
}

int DateTime::Year() const { return CivilOf(ticks_).year; }
int DateTime::Month() const { return CivilOf(ticks_).month; }
int DateTime::Day() const { return CivilOf(ticks_).day; }
int DateTime::Hour() const { return static_cast<int>(ticks_ % TicksPerDay / (3600 * TicksPerSecond)); }
int DateTime::Minute() const { return static_cast<int>(ticks_ % (3600 * TicksPerSecond) / (60 * TicksPerSecond)); }
int DateTime::Second() const { return static_cast<int>(ticks_ % (60 * TicksPerSecond) / TicksPerSecond); }
// Day 0 was a Monday, so adding 1 makes Sunday 0. 1970-01-01 is day 719162, and 719163 % 7 = 4, a
// Thursday.
int DateTime::DayOfWeek() const { return static_cast<int>((ticks_ / TicksPerDay + 1) % 7); }

int DateTime::DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

DateTime DateTime::AddMonths(int months) const {
  const Civil c = CivilOf(ticks_);
  // Counts months from zero so that the division carries into the year. 31 January 2023 plus one
  // month gives 24277, which is year 2023, month 2, and the day is then cut to 28.
  int total = c.year * 12 + (c.month - 1) + months;
  const int y = total / 12, m = total % 12 + 1;
  // A result outside years 1 to 9999 leaves the date unchanged.
  if (y < 1 || y > 9999) return *this;
  const int d = c.day > DaysInMonth(y, m) ? DaysInMonth(y, m) : c.day;
  const DateTime base = FromParts(y, m, d, 0, 0, 0, kind_);
  return {base.ticks_ + ticks_ % TicksPerDay, kind_};
}

DateTime DateTime::AddTicks(int64_t t) const {
  // With a known offset the sum is made in universal time, so a clock change in between counts
  // correctly: 01:30 at +01:00 plus one hour reads 03:30 if the zone moves to +02:00 meanwhile.
  if (kind_ == DateTimeKind::Local && offset_ != kOffsetUnknown)
    return DateTime(ClampTicks(ticks_ - offset_ * 60LL * TicksPerSecond + t), DateTimeKind::Utc).ToLocalTime();
  return {ticks_ + t, kind_};
}

DateTime DateTime::ToLocalTime() const {
  if (kind_ == DateTimeKind::Local) return *this;
  // An unspecified time is taken as universal here, whereas ToUniversalTime takes it as local.
  const int offset = OffsetSecondsAtUtc(TicksToUnixSeconds(ticks_));
  return DateTime(ClampTicks(ticks_ + offset * TicksPerSecond), offset / 60);
}

int DateTime::LocalOffsetMinutes() const {
  if (offset_ != kOffsetUnknown) return offset_;
  // Find the universal instant whose local reading is this time: start from the
  // offset at this reading taken as universal, then correct once.
  const int64_t asUtc = TicksToUnixSeconds(ticks_);
  // The second lookup matters near a clock change. If a zone goes from +01:00 to +02:00 at 01:00
  // universal time, a reading of 01:30 first finds 120 minutes; looking again at 23:30 the day
  // before finds the right 60.
  int offset = OffsetSecondsAtUtc(asUtc);
  offset = OffsetSecondsAtUtc(asUtc - offset);
  return offset / 60;
}

DateTime DateTime::ToUniversalTime() const {
  if (kind_ == DateTimeKind::Utc) return *this;
  return {ClampTicks(ticks_ - LocalOffsetMinutes() * 60LL * TicksPerSecond), DateTimeKind::Utc};
}

std::string RoundTripText(DateTime value) {
  const int64_t t = value.Ticks();
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", value.Year(), value.Month(), value.Day(),
                value.Hour(), value.Minute(), value.Second());
  std::string text = buf;
  int fraction = static_cast<int>(t % DateTime::TicksPerSecond);
  if (fraction != 0) {
    std::snprintf(buf, sizeof buf, ".%07d", fraction);
    // Trailing zeros are dropped, so half a second is written ".5". The fraction is not zero, so
    // the loop stops at a digit before it reaches the point.
    std::string f = buf;
    while (f.back() == '0') f.pop_back();
    text += f;
  }
  switch (value.Kind()) {
    case DateTimeKind::Utc:
      text += 'Z';
      break;
    case DateTimeKind::Local: {
      const int offset = value.LocalOffsetMinutes();
      // The sign is written separately so that both parts stay positive: -210 becomes "-03:30".
      const int a = offset < 0 ? -offset : offset;
      std::snprintf(buf, sizeof buf, "%c%02d:%02d", offset < 0 ? '-' : '+', a / 60, a % 60);
      text += buf;
      break;
    }
    case DateTimeKind::Unspecified:
      break;
  }
  return text;
}

std::optional<DateTime> ParseRoundTripText(std::string_view text) {
  const std::string_view s = TrimBlanks(text);
  int year, month, day, hour = 0, minute = 0, second = 0;
  // The length test comes before the direct indexing, which needs ten characters. The time part
  // may be missing, and so may the seconds or the fraction.
  if (!Digits(s, 0, 4, year) || s.size() < 10 || s[4] != '-' || !Digits(s, 5, 2, month) || s[7] != '-' ||
      !Digits(s, 8, 2, day))
    return std::nullopt;
  size_t at = 10;
  int64_t fraction = 0;
  if (at < s.size() && s[at] == 'T') {
    if (!Digits(s, at + 1, 2, hour) || at + 3 >= s.size() || s[at + 3] != ':' || !Digits(s, at + 4, 2, minute))
      return std::nullopt;
    at += 6;
    if (at < s.size() && s[at] == ':') {
      if (!Digits(s, at + 1, 2, second)) return std::nullopt;
      at += 3;
      if (at < s.size() && s[at] == '.') {
        ++at;
        int digits = 0;
        while (at < s.size() && s[at] >= '0' && s[at] <= '9') {
          // Digits after the seventh are skipped without rounding, as a tick is the smallest unit.
          if (digits < 7) fraction = fraction * 10 + (s[at] - '0');
          ++digits;
          ++at;
        }
        if (digits == 0) return std::nullopt;
        // Scales a short fraction to ticks: ".5" becomes 5000000.
        for (int i = digits; i < 7; ++i) fraction *= 10;
      }
    }
  }
  const DateTime base = DateTime::FromParts(year, month, day, hour, minute, second);
  // Zero ticks mean a refused date, unless the text really names the first instant of year 1.
  if (base.Ticks() == 0 && !(year == 1 && month == 1 && day == 1 && hour == 0 && minute == 0 && second == 0))
    return std::nullopt;
  const int64_t ticks = base.Ticks() + fraction;
  if (at == s.size()) return DateTime(ticks, DateTimeKind::Unspecified);
  if (s[at] == 'Z' && at + 1 == s.size()) return DateTime(ticks, DateTimeKind::Utc);
  if ((s[at] == '+' || s[at] == '-') && at + 6 == s.size() && s[at + 3] == ':') {
    int oh, om;
    if (!Digits(s, at + 1, 2, oh) || !Digits(s, at + 4, 2, om) || oh > 14 || om > 59) return std::nullopt;
    // The offset is subtracted to reach universal time: 12:00+02:00 is 10:00 there. The result
    // then carries this machine's offset, not the one in the text.
    const int64_t offset = (oh * 60LL + om) * 60 * DateTime::TicksPerSecond * (s[at] == '-' ? -1 : 1);
    return DateTime(ClampTicks(ticks - offset), DateTimeKind::Utc).ToLocalTime();
  }
  return std::nullopt;
}

}  // namespace profile
