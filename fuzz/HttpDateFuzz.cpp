// The "Date" header the trusted clock reads from web servers, and the day
// texts of the daily deals. The header reader takes one canonical form only,
// so a date it accepts must be exactly the text written back from its seconds.
#include <ctime>

#include "daily/DailyDealKey.h"
#include "daily/HttpDate.h"
#include "fuzz/FuzzCheck.h"

namespace {

std::string HttpDateText(int64_t seconds) {
  static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[64];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", days[tm.tm_wday], tm.tm_mday,
                months[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::string text = fuzz::Text(data, size);
  if (auto seconds = daily::ParseHttpDate(text)) {
    // A leap second (":60") reads as the first second of the next minute.
    const bool leap = text.size() == 29 && text.compare(23, 2, "60") == 0;
    std::string expected = HttpDateText(leap ? *seconds - 1 : *seconds);
    if (leap) expected.replace(23, 2, "60");
    FUZZ_CHECK(expected == text);
    FUZZ_CHECK(daily::ParseHttpDate(HttpDateText(*seconds)) == seconds);
  }
  if (auto day = daily::ParseDayText(text)) {
    auto again = daily::ParseDayText(daily::DayText(*day));
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(daily::DayText(*again) == daily::DayText(*day));
  }
  return 0;
}
