// The trusted clock against loopback time sources: which sources are asked in
// which order, what counts as an answer, the watchdog of the own endpoint, the
// clock after a synchronisation and the clean-up of the daily records.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DailyFixture.h"
#include "LoopbackTimeServer.h"
#include "daily/HttpDate.h"

namespace dailytest {

using daily::SyncType;
using profile::DateTime;
using profile::DateTimeKind;

class TimeSync : public DailyApp {
 protected:
  TimeServer server;
  std::string Url(const std::string& path) { return server.Url(path); }
};

TEST_F(TimeSync, FirstWebServerAnswersInOneAttempt) {
  // The other two web sources would answer with an error, so a success with a count of 0 can only
  // come from the first one.
  SetTimeSources({Url("/good"), Url("/error"), Url("/error")}, Url("/time"));
  Boot();
  daily::TimeManager* m = Time();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->TimeSync);
  EXPECT_TRUE(shell::TimeCalls::TimeSync());
  EXPECT_EQ(m->trycount, 0);
  EXPECT_EQ(m->LastSource(), SyncType::BingTime);
  // The event carries the source that answered and the number of failed attempts before it.
  EXPECT_EQ(EventsNamed("TimeManager"), (std::vector<Event>{{"TimeManager", "BingTime", 0}}));
  ASSERT_EQ(m->AskedUrls().size(), 1u);
  // The address carries a random "?t=" number below 100000.
  const std::string asked = m->AskedUrls()[0];
  ASSERT_EQ(asked.rfind(Url("/good") + "?t=", 0), 0u) << asked;
  // Skips the address and the three characters of "?t=", leaving the digits alone.
  const int salt = std::stoi(asked.substr(Url("/good").size() + 3));
  EXPECT_GE(salt, 0);
  EXPECT_LT(salt, 100000);
  EXPECT_EQ(server.Hits("/good"), 1);
  EXPECT_EQ(m->netTimeNow, DateTime::FromParts(2024, 5, 7, 10, 0, 0, DateTimeKind::Utc));
}

TEST_F(TimeSync, NoNetworkMakesSixteenAttemptsInTheFixedOrder) {
  // Nobody listens on port 1: every request is refused.
  const std::string bing = "http://127.0.0.1:1/bing", baidu = "http://127.0.0.1:1/baidu",
                    google = "http://127.0.0.1:1/google", own = "http://127.0.0.1:1/time";
  // The web addresses are passed as Bing, Baidu, Google, but they are asked as Bing, Google,
  // Baidu. Swapping two arguments here would change which source a test believes it is checking.
  SetTimeSources({bing, baidu, google}, own);
  Boot();
  daily::TimeManager* m = Time();
  EXPECT_FALSE(m->TimeSync);
  EXPECT_TRUE(m->SyncTimeComplete);
  EXPECT_EQ(m->trycount, 16);
  EXPECT_EQ(EventsNamed("TimeManager"), (std::vector<Event>{{"TimeManager", "NoSync", 16}}));
  std::vector<std::string> order;
  // The random number after "?" differs on each request, so it is cut off before the order is
  // compared.
  for (const std::string& url : m->AskedUrls()) order.push_back(url.substr(0, url.find('?')));
  // The order repeats every five attempts and both starts and ends with Bing, so attempts 4 and 5
  // both go there. Attempt 15, the last, is 15 % 5 = 0: Bing again.
  const std::vector<std::string> cycle = {bing, google, baidu, own, bing};
  ASSERT_EQ(order.size(), 16u);
  for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(order[i], cycle[i % 5]) << "attempt " << i;
  // Without trusted time the device's local clock is the time.
  EXPECT_EQ(m->Now(), deviceNow);
}

// Each way a web server can fail moves on to the next source (Google, then
// Baidu, then the own endpoint), which answers here.
TEST_F(TimeSync, AnUnusableWebAnswerCountsAsAFailedAttempt) {
  for (const char* bad : {"/nodate", "/baddate", "/olddate", "/error"}) {
    SCOPED_TRACE(bad);
    SetTimeSources({Url(bad), Url(bad), Url(bad)}, Url("/time"));
    events.clear();
    // The app is booted only on the first pass; later passes synchronise again in the same app.
    // The first pass thus synchronises twice, which is why only the last event is compared.
    if (!app_) Boot();
    Time()->StartTimeSync();
    Settle();
    daily::TimeManager* m = Time();
    EXPECT_TRUE(m->TimeSync);
    EXPECT_EQ(m->LastSource(), SyncType::EATime);
    // Attempts 0, 1 and 2 are the three failing web servers, so the own endpoint answers with a
    // count of 3.
    EXPECT_EQ(m->trycount, 3);
    EXPECT_EQ(m->netTimeNow, DateTime::FromUnixSeconds(1715076000));
    EXPECT_EQ(EventsNamed("TimeManager").back(), (Event{"TimeManager", "EATime", 3}));
  }
}

TEST_F(TimeSync, OwnEndpointAnswerMustBeAWholeNumber) {
  struct Case {
    const char* body;
    bool ok;
  };
  // Blanks around the number are accepted; a fraction, a word, an empty body and a negative number
  // are not. The last body has 20 digits and is larger than a 64-bit integer can hold.
  const Case cases[] = {{"1715076000", true}, {" 1715076000\n", true}, {"1715076000.5", false},
                        {"soon", false},      {"", false},             {"-5", false},
                        {"99999999999999999999", false}};
  SetTimeSources({"", "", ""}, Url("/time"));
  Boot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    server.timeBody = c.body;
    Time()->StartTimeSync();
    Settle();
    EXPECT_EQ(Time()->TimeSync, c.ok);
    // Empty web addresses fail at once; the own endpoint is attempt 3.
    EXPECT_EQ(Time()->trycount, c.ok ? 3 : 16);
  }
}

TEST_F(TimeSync, OwnEndpointGivingNothingFailsAfterTwentySecondsOfFrames) {
  SetTimeSources({"", "", ""}, Url("/held"));
  MakeApp();
  World().LoadSceneNow(shell::kBootScene);
  // Boot is not used here, because the test has to stop while a request is still open; the
  // fixture's device clock is therefore connected by hand.
  Time()->deviceNow = [this] { return deviceNow; };
  Tick(0.1f);
  // Attempts 0..2 fail at once; attempt 3 waits for the held endpoint.
  while (server.Hits("/held") < 1) World().Service<engine::HttpClient>().Poll();
  Tick(1);
  EXPECT_EQ(Time()->trycount, 3);
  EXPECT_FALSE(Time()->SyncTimeComplete);
  // With the second before it this makes about 19.6 s of frames, just inside the limit; the next
  // tick of 1 s crosses it.
  Tick(18.5f);
  EXPECT_EQ(Time()->trycount, 3) << "still within the 20 seconds";
  Tick(1);
  // Past 20 s every later own-endpoint attempt is failed at its next frame.
  EXPECT_EQ(Time()->trycount, 16);
  EXPECT_FALSE(Time()->TimeSync);
  EXPECT_EQ(EventsNamed("TimeManager"), (std::vector<Event>{{"TimeManager", "NoSync", 16}}));
  // A late answer of the endpoint still brings the time.
  server.Release();
  // The synchronisation had already ended as failed, but the released answer is still taken and
  // opens the trusted clock.
  Settle();
  EXPECT_TRUE(Time()->TimeSync);
  EXPECT_EQ(Time()->LastSource(), SyncType::EATime);
}

TEST_F(TimeSync, SlowWebServerIsLeftByTheTransportTimeout) {
  server.slowMs = 700;
  SetTimeSources({Url("/slow"), Url("/good"), Url("/good")}, "");
  MakeApp();
  World().LoadSceneNow(shell::kBootScene);
  // Set before the first tick, which starts the requests. The server needs 0.7 s and the limit is
  // 0.2 s, so the first attempt fails and Google answers with a count of 1.
  Time()->webTimeoutSeconds = 0.2;
  Tick(0.1f);
  Settle();
  EXPECT_TRUE(Time()->TimeSync);
  EXPECT_EQ(Time()->trycount, 1);
  EXPECT_EQ(Time()->LastSource(), SyncType::GoogleTime);
}

TEST_F(TimeSync, NowFollowsTheMonotonicClockNotTheDeviceClock) {
  SetTimeSources({Url("/good")}, "");
  Boot();
  ASSERT_TRUE(Time()->TimeSync);
  const DateTime first = Time()->Now();
  // The device clock jumps years ahead, which would show at once if Now() still read it after a
  // synchronisation.
  deviceNow = DateTime::FromParts(2040, 1, 1, 0, 0, 0, DateTimeKind::Local);
  EXPECT_EQ(Time()->Now(), first) << "a device clock change is ignored";
  Wait(10);
  const double elapsed = static_cast<double>((Time()->Now().Ticks() - first.Ticks())) / DateTime::TicksPerSecond;
  EXPECT_NEAR(elapsed, 10, 0.05);
  EXPECT_EQ(Time()->Now().Kind(), DateTimeKind::Utc);
  // A new synchronisation closes the trusted clock until it succeeds.
  SetTimeSources({}, "");
  Time()->StartTimeSync();
  EXPECT_FALSE(Time()->TimeSync);
  // Checked without settling: the fallback to the device clock begins as soon as the new
  // synchronisation starts, not when it fails.
  EXPECT_EQ(Time()->Now(), deviceNow);
}

TEST_F(TimeSync, SuccessPrunesOldDaysTheirCachedDealsAndOtherYears) {
  // Trusted date 2027-01-15: the previous month is December 2026, two months
  // back is November 2026.
  server.date = "Fri, 15 Jan 2027 08:00:00 GMT";
  SetTimeSources({Url("/good")}, "");
  MakeApp();
  auto& player = profile::PlayerData::Instance();
  auto day = [](int y, int m, int d) { return profile::PlayerData::DayKey(DateTime::FromParts(y, m, d)); };
  // Only the November day is older than the previous month, so two of the three entries stay.
  player.DayDailyInfoDic = {{day(2026, 11, 30), 1}, {day(2026, 12, 1), 2}, {day(2027, 1, 3), 1}};
  // Keys are the year and the unpadded month, so "20265" is May 2026. Of the earlier years' months
  // only the December just before January 2027 survives; "202512" is also a December, but a year
  // too early.
  player.MonthDailyInfoDic = {{"202612", 3}, {"202611", 1}, {"20265", 4}, {"20271", 1}, {"202512", 9}};
  // The digits after the slash are year, month and day, followed by one more digit: 202611051
  // belongs to 5 November 2026.
  store_->SetString("DailyChallenge/202611051", "deal");
  store_->SetString("DailyChallenge/202611303", "deal");
  store_->SetString("DailyChallenge/202610312", "older");
  store_->SetString("DailyChallenge/202612011", "kept");
  Boot();
  ASSERT_TRUE(Time()->TimeSync);
  EXPECT_EQ(player.DayDailyInfoDic.size(), 2u);
  EXPECT_FALSE(player.DayDailyInfoDic.count(day(2026, 11, 30)));
  EXPECT_EQ(player.MonthDailyInfoDic, (std::map<std::string, int>{{"202612", 3}, {"20271", 1}}))
      << "January keeps the December before it";
  EXPECT_FALSE(store_->HasKey("DailyChallenge/202611051"));
  EXPECT_FALSE(store_->HasKey("DailyChallenge/202611303"));
  EXPECT_TRUE(store_->HasKey("DailyChallenge/202610312")) << "months before that are not visited";
  EXPECT_TRUE(store_->HasKey("DailyChallenge/202612011"));
}

TEST_F(TimeSync, CachedDealsStayWhenNoDayEntryWasRemoved) {
  server.date = "Fri, 15 Jan 2027 08:00:00 GMT";
  SetTimeSources({Url("/good")}, "");
  MakeApp();
  // The same November deal as in the test before, but with no day entry to prune: removing day
  // entries is what sets off the clean-up of that month's deals.
  store_->SetString("DailyChallenge/202611051", "deal");
  Boot();
  ASSERT_TRUE(Time()->TimeSync);
  EXPECT_TRUE(store_->HasKey("DailyChallenge/202611051"));
}

TEST(HttpDate, OnlyTheFixedFormWithARealDateIsRead) {
  struct Case {
    const char* text;
    long long seconds;  // -1: refused
  };
  // Refused texts are marked -1 because 0 is a real result, the first second of 1970. The accepted
  // leap day of 2024 is matched by a refused 29 February 2023.
  const Case cases[] = {
      {"Tue, 07 May 2024 10:00:00 GMT", 1715076000},
      {"Thu, 01 Jan 1970 00:00:00 GMT", 0},
      {"Thu, 29 Feb 2024 23:59:59 GMT", 1709251199},
      {"Fri, 25 Dec 2026 05:00:00 GMT", 1798174800},
      {"Wed, 07 May 2024 10:00:00 GMT", -1},  // wrong weekday
      {"Tue, 07 May 2024 10:00:00 UTC", -1},
      {"Tue, 7 May 2024 10:00:00 GMT", -1},
      {"Tuesday, 07-May-24 10:00:00 GMT", -1},
      {"Tue May  7 10:00:00 2024", -1},
      {"Thu, 29 Feb 2023 10:00:00 GMT", -1},
      {"Tue, 07 May 2024 24:00:00 GMT", -1},
      {"Tue, 07 Mai 2024 10:00:00 GMT", -1},
      {"Tue, 07 May 2024 10:00:00 GMT ", -1},
      {"Tue, 07 May 2024 1a:00:00 GMT", -1},
      {"", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // If a valid text is refused, value_or turns the empty result into -1, which differs from
    // every accepted value, so the case fails with its text shown and no exception is thrown.
    const auto parsed = daily::ParseHttpDate(c.text);
    if (c.seconds < 0) EXPECT_FALSE(parsed.has_value());
    else EXPECT_EQ(parsed.value_or(-1), c.seconds);
  }
}

}  // namespace dailytest
