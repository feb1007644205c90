/*
 * Checks the text form of DateTime, its conversion between local and universal time, and its
 * calendar arithmetic. Local results depend on the zone of the process, so tests that need one
 * create a FixedZone first. The last test also sends a local time through a saved PlayerData
 * record, because the repeated autumn hour is where an offset is easily lost.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/storage/PreferenceStore.h"
#include "profile/DateTime.h"
#include "profile/PlayerData.h"
#include "profile/ProfileStorage.h"

using profile::DateTime;
using profile::DateTimeKind;
using profile::ParseRoundTripText;
using profile::RoundTripText;

namespace {

// Runs with a fixed local zone of UTC+05:30 and restores the previous one.
class FixedZone {
 public:
  // The sign in such a TZ text is reversed: "IST-5:30" lies 5:30 ahead of universal time. tzset
  // makes the C library take up the new value.
  explicit FixedZone(const char* tz) {
    // The old value is copied before setenv, which may invalidate the pointer from getenv. had_
    // tells an unset variable from an empty one, so that the destructor can restore either.
    if (const char* old = std::getenv("TZ")) saved_ = old, had_ = true;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~FixedZone() {
    if (had_)
      setenv("TZ", saved_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::string saved_;
  bool had_ = false;
};

TEST(DateTimeTest, RoundTripTextByKind) {
  FixedZone zone("IST-5:30");
  struct Case {
    // A tick is 100 ns, so a second has seven decimals. Trailing zeros are dropped: 1234500 ticks
    // become ".12345", and a whole second has no fraction. The kind decides the ending: "Z" for
    // Utc, an offset for Local, nothing for Unspecified.
    DateTime value;
    const char* text;
  } cases[] = {
      {DateTime(), "0001-01-01T00:00:00"},
      {DateTime::FromParts(2026, 12, 22, 0, 0, 0, DateTimeKind::Utc), "2026-12-22T00:00:00Z"},
      {DateTime::FromParts(2024, 2, 29, 23, 59, 58, DateTimeKind::Unspecified).AddTicks(1234500),
       "2024-02-29T23:59:58.12345"},
      {DateTime::FromParts(2026, 1, 5, 9, 7, 3, DateTimeKind::Local).AddTicks(1), "2026-01-05T09:07:03.0000001+05:30"},
      {DateTime::FromParts(1970, 1, 1, 0, 0, 0, DateTimeKind::Utc).AddTicks(9999999), "1970-01-01T00:00:00.9999999Z"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundTripText(c.value), c.text);
    auto back = ParseRoundTripText(c.text);
    ASSERT_TRUE(back) << c.text;
    EXPECT_EQ(back->Ticks(), c.value.Ticks()) << c.text;
    EXPECT_EQ(back->Kind(), c.value.Kind()) << c.text;
  }
}

TEST(DateTimeTest, OffsetsAreReadIntoLocalTime) {
  FixedZone zone("IST-5:30");
  auto t = ParseRoundTripText("2026-03-01T10:00:00-02:00");  // 12:00 universal, 17:30 here
  ASSERT_TRUE(t);
  EXPECT_EQ(t->Kind(), DateTimeKind::Local);
  EXPECT_EQ(t->Hour(), 17);
  EXPECT_EQ(t->Minute(), 30);
  EXPECT_EQ(RoundTripText(*t), "2026-03-01T17:30:00+05:30");
}

TEST(DateTimeTest, BadTextsAreRefused) {
  for (const char* text : {"", "2026", "2026-13-01T00:00:00", "2026-02-30T00:00:00", "2026-01-01T25:00:00",
                           "2026-01-01T00:00:00Q", "2026-01-01T00:00:00.", "2026-01-01T00:00:00+5:00", "yesterday"})
    EXPECT_FALSE(ParseRoundTripText(text)) << text;
  // The time part may be missing altogether, but a time that is present must be complete.
  EXPECT_TRUE(ParseRoundTripText("2026-01-01"));
}

TEST(DateTimeTest, CalendarParts) {
  const DateTime d = DateTime::FromParts(2028, 2, 29, 13, 14, 15);
  EXPECT_EQ(d.Year(), 2028);
  EXPECT_EQ(d.Month(), 2);
  EXPECT_EQ(d.Day(), 29);
  EXPECT_EQ(d.Date(), DateTime::FromParts(2028, 2, 29));
  // 2029 has no 29 February, so the day is cut to the last one of the month.
  EXPECT_EQ(d.AddMonths(12).Day(), 28);
  EXPECT_EQ(d.AddMonths(-2).Month(), 12);
  EXPECT_EQ(DateTime::FromParts(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
  EXPECT_EQ(DateTime::FromParts(1970, 1, 1).Ticks(), 621355968000000000LL);
  EXPECT_EQ(DateTime::FromParts(2026, 12, 22).DayOfWeek(), 2);  // a Tuesday
}

}  // namespace

namespace {

// In the autumn hour that a local clock shows twice, each local time made from
// an instant is written with the offset in force at that instant, and is read
// back as the same instant, in the text and through a stored record.
TEST(DateTimeTest, TheRepeatedAutumnHourKeepsTheOffsetOfItsInstant) {
  // A named zone takes its change-over rules from the system's time zone data; the fixed offset
  // used above has no summer time.
  FixedZone zone("Europe/Berlin");
  struct Case {
    const char* utc;
    const char* local;
  } cases[] = {
      {"2026-10-25T00:30:00Z", "2026-10-25T02:30:00+02:00"},  // summer time, first pass
      {"2026-10-25T01:30:00Z", "2026-10-25T02:30:00+01:00"},  // standard time, second pass
      {"2026-10-25T00:59:59Z", "2026-10-25T02:59:59+02:00"},
      {"2026-03-29T01:30:00Z", "2026-03-29T03:30:00+02:00"},  // after the spring gap
      {"2026-07-01T12:00:00Z", "2026-07-01T14:00:00+02:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utc);
    const auto instant = ParseRoundTripText(c.utc);
    ASSERT_TRUE(instant);
    // The first two cases both show 02:30 on the clock, so the local value must carry more than
    // its ticks and kind to lead back to the right instant.
    const DateTime local = instant->ToLocalTime();
    EXPECT_EQ(RoundTripText(local), c.local);
    EXPECT_EQ(local.ToUniversalTime().Ticks(), instant->Ticks());
    const auto back = ParseRoundTripText(RoundTripText(local));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ToUniversalTime().Ticks(), instant->Ticks());
    // 31 seconds earlier is 31 seconds before the same instant.
    EXPECT_EQ(local.AddSeconds(-31).ToUniversalTime().Ticks(), instant->Ticks() - 31 * DateTime::TicksPerSecond);

    auto store = engine::MakeMemoryPreferenceStore();
    // The profile code gets a raw pointer to a store that lives for one pass of the loop.
    // PlayerData is reset afterwards so that it reads from this store.
    profile::ProfileStorage::Use(store.get());
    profile::PlayerData::ResetInstance();
    profile::PlayerData::Instance().ShowGameOverDateTime = local;
    profile::PlayerData::Instance().SaveData();
    profile::PlayerData::ResetInstance();
    EXPECT_EQ(profile::PlayerData::Instance().ShowGameOverDateTime.ToUniversalTime().Ticks(), instant->Ticks());
    // The instance and the pointer are let go before the store is destroyed at the end of the
    // pass.
    profile::PlayerData::ResetInstance();
    profile::ProfileStorage::Use(nullptr);
  }
}

}  // namespace
