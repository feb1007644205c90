#pragma once
// A calendar date-time as the stored records hold it: a tick count (100-ns units
// since 0001-01-01 00:00) and a kind telling whether it is universal time, local
// time or of no stated zone. Comparisons look at the ticks only.
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace profile {

enum class DateTimeKind { Unspecified, Utc, Local };

class DateTime {
 public:
  static constexpr int64_t TicksPerSecond = 10'000'000;
  static constexpr int64_t TicksPerDay = 86'400 * TicksPerSecond;
  // Ticks of 1970-01-01 00:00.
  static constexpr int64_t UnixEpochTicks = 719'162 * TicksPerDay;
  static constexpr int64_t MaxTicks = 3'652'059 * TicksPerDay - 1;

  constexpr DateTime() = default;
  constexpr DateTime(int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {}
  // Out-of-range parts give the zero date-time.
  static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                            DateTimeKind kind = DateTimeKind::Unspecified);
  static DateTime Now();     // local
  static DateTime UtcNow();
  static DateTime FromUnixSeconds(int64_t seconds, DateTimeKind kind = DateTimeKind::Utc);

  int64_t Ticks() const { return ticks_; }
  DateTimeKind Kind() const { return kind_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int DayOfWeek() const;  // 0 Sunday .. 6 Saturday
  // Midnight of the same day, same kind.
  DateTime Date() const { return {ticks_ - ticks_ % TicksPerDay, kind_}; }
  // A local time made from an instant moves as that instant does.
  DateTime AddTicks(int64_t t) const;
  DateTime AddSeconds(double s) const { return AddTicks(static_cast<int64_t>(s * TicksPerSecond)); }
  DateTime AddDays(int days) const { return AddTicks(days * TicksPerDay); }
  DateTime AddMonths(int months) const;
  static int DaysInMonth(int year, int month);

  // Zone conversions through the system's time zone. Unspecified counts as local
  // for ToUniversalTime and as universal for ToLocalTime.
  DateTime ToLocalTime() const;
  DateTime ToUniversalTime() const;
  // The local zone's offset from universal time at this local time, in minutes.
  // A local time made from a universal instant (ToLocalTime) keeps the offset
  // of that instant, so a reading of the repeated autumn hour names the right
  // one of its two instants; other local readings of that hour count as
  // standard time.
  int LocalOffsetMinutes() const;

  friend bool operator==(DateTime a, DateTime b) { return a.ticks_ == b.ticks_; }
  friend auto operator<=>(DateTime a, DateTime b) { return a.ticks_ <=> b.ticks_; }

 private:
  static constexpr int kOffsetUnknown = INT32_MIN;
  constexpr DateTime(int64_t ticks, int offsetMinutes) : ticks_(ticks), kind_(DateTimeKind::Local), offset_(offsetMinutes) {}
  int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
  int offset_ = kOffsetUnknown;  // minutes, of a local time made from an instant
};

// The round-trip text: yyyy-MM-ddTHH:mm:ss, a fraction of up to seven digits
// without trailing zeros (left out when zero), then "Z" for universal time, a
// signed hh:mm offset for local time, nothing for unspecified.
std::string RoundTripText(DateTime value);
// Accepts the round-trip text (also a date alone, or minutes without seconds).
// A text with an offset is converted to local time.
std::optional<DateTime> ParseRoundTripText(std::string_view text);

}  // namespace profile
