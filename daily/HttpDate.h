#pragma once
// The HTTP "Date" header in its preferred form (IMF-fixdate):
//   "Tue, 07 May 2024 10:00:00 GMT"
// Only this form is read: a weekday name that matches the date, two-digit day,
// month name, four-digit year, two-digit hour, minute and second, and the zone
// "GMT", separated by single spaces. The obsolete forms (RFC 850, asctime),
// other zones, extra or missing characters and impossible dates are refused.
// A plain function of the text so that it can be checked on any input.
#include <cstdint>
#include <optional>
#include <string_view>

namespace daily {

// Seconds since 1970-01-01 00:00 UTC, or nothing when `text` is not a valid date.
std::optional<int64_t> ParseHttpDate(std::string_view text);

}  // namespace daily
