// The calendar through the real page: opened by the new-game panel's daily
// button, driven by pointer presses on its buttons and cells, read back from
// the command mode's state.
#include <gtest/gtest.h>

#include "CalendarFixture.h"
#include "daily/DailyArt.h"
#include "daily/DailyChallengeItem.h"
#include "daily/DailyChallengePanel.h"
#include "engine/ui/Image.h"
#include "profile/AppConfig.h"

namespace dailytest {

using profile::AppConfig;

TEST_F(CalendarApp, OpensOnTheServersMonthAndOnTheFirstDayOnlyDayOneIsOpen) {
  BootOn("Sat, 01 Mar 2031 09:00:00 GMT");  // the device says 19 August
  OpenCalendar();
  auto cal = Calendar();
  EXPECT_EQ(cal["month"], "2031-03");
  EXPECT_EQ(cal["title"], "March");
  EXPECT_EQ(cal["selected"], 1);
  EXPECT_EQ(cal["cells"].size(), 31u);
  EXPECT_TRUE(Cell(1)["playable"]);
  EXPECT_FALSE(Cell(2)["playable"]);
  EXPECT_FALSE(Cell(31)["playable"]);
  EXPECT_TRUE(cal["left"]);
  EXPECT_FALSE(cal["right"]);
  // The next month is not open: the right arrow is disabled.
  Run("click DailyChallengePanel 3");
  Wait(0.2f);
  EXPECT_EQ(Calendar()["month"], "2031-03");

  // The previous month is fully playable; the selection goes to its last day.
  Click(2);
  cal = Calendar();
  EXPECT_EQ(cal["month"], "2031-02");
  EXPECT_EQ(cal["cells"].size(), 28u);
  for (const auto& c : cal["cells"]) EXPECT_TRUE(c["playable"]) << c;
  EXPECT_EQ(cal["selected"], 28);
  EXPECT_TRUE(cal["right"]);
  EXPECT_FALSE(cal["left"]);
  // 1 February 2031 is a Saturday: the first cell sits in the last column.
  auto* panel = daily::DailyChallengePanel::Instance();
  ASSERT_NE(panel, nullptr);
  const auto first = panel->DailyChallengeItemList[0]->GetNode()->AnchoredPosition();
  const auto second = panel->DailyChallengeItemList[1]->GetNode()->AnchoredPosition();
  EXPECT_FLOAT_EQ(first.x - panel->firstPos.x, 6 * 95.f);
  EXPECT_FLOAT_EQ(second.x, panel->firstPos.x);
  EXPECT_FLOAT_EQ(second.y - first.y, -72.f);
  Click(3);
  EXPECT_EQ(Calendar()["month"], "2031-03");
}

// The month heads the calendar as a title and reads inside the chosen day's
// date as that language writes a date ("25 декабря", not "25 декабрь").
TEST_F(CalendarApp, TheMonthIsATitleAboveAndPartOfTheDateBelow) {
  const struct {
    const char* language;
    const char* title;
    const char* date;
  } cases[] = {{"English", "March", "March 15"},
               {"Russian", "\u041c\u0430\u0440\u0442", "15 \u043c\u0430\u0440\u0442\u0430"},
               {"French", "Mars", "15 mars"},
               {"Spanish", "Marzo", "15 de marzo"},
               {"Portuguese", "Mar\u00e7o", "15 de mar\u00e7o"},
               {"German", "M\u00e4rz", "15. M\u00e4rz"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    app_.reset();
    shell::LanguageService::RefreshLanguage();
    language_ = c.language;
    MakeApp();
    BootOn("Sat, 15 Mar 2031 09:00:00 GMT");
    OpenCalendar();
    const auto cal = Calendar();
    EXPECT_EQ(cal["title"], c.title);
    EXPECT_EQ(cal["date"], c.date);
  }
}

TEST_F(CalendarApp, CellsShowTheirStateAndColoursAndATapSelects) {
  server.date = "Sat, 15 Mar 2031 09:00:00 GMT";
  MakeApp();
  auto& player = profile::PlayerData::Instance();
  player.DayDailyInfoDic[profile::PlayerData::DayKey(Day(2031, 3, 3))] = 1;
  player.DayDailyInfoDic[profile::PlayerData::DayKey(Day(2031, 3, 4))] = 2;
  BootOn(server.date);
  OpenCalendar();
  EXPECT_EQ(Cell(3)["shows"], "crown");
  EXPECT_EQ(Cell(4)["shows"], "check");
  EXPECT_EQ(Cell(5)["shows"], "number");
  EXPECT_EQ(Cell(16)["shows"], "number");
  EXPECT_FALSE(Cell(16)["playable"]);
  EXPECT_EQ(Calendar()["selected"], 15);
  auto* panel = daily::DailyChallengePanel::Instance();
  auto colour = [panel](int day) { return panel->DailyChallengeItemList[day - 1]->NumberBg->GetColor(); };
  EXPECT_EQ(colour(15), AppConfig::DailyChallengeReachClickColor);
  EXPECT_EQ(colour(5), AppConfig::DailyChallengeNotCompleteColor);
  EXPECT_EQ(colour(3), AppConfig::DailyChallengeCompleteNotClickColor);
  EXPECT_EQ(colour(16).a, 0.f);
  // Tapping a won day selects it in the won colour and offers a replay.
  ASSERT_TRUE(Ok(Run("daily tap 3")));
  auto cal = Calendar();
  EXPECT_EQ(cal["selected"], 3);
  EXPECT_EQ(cal["play"], "Replay");
  EXPECT_EQ(cal["status"], "Challenge completed");
  EXPECT_EQ(cal["date"], "March 3");
  EXPECT_EQ(colour(3), AppConfig::DailyChallengeCompleteClickColor);
  EXPECT_EQ(colour(15), AppConfig::DailyChallengeNotCompleteColor) << "the old selection is let go";
  // A day not open yet takes no tap.
  EXPECT_FALSE(Ok(Run("daily tap 20")) && Calendar()["selected"] == 20);
  EXPECT_EQ(Calendar()["selected"], 3);
}

TEST_F(CalendarApp, WithEveryOpenDayWonTheSelectionStaysOnToday) {
  server.date = "Sat, 15 Mar 2031 09:00:00 GMT";
  MakeApp();
  auto& player = profile::PlayerData::Instance();
  for (int d = 1; d <= 15; ++d) player.DayDailyInfoDic[profile::PlayerData::DayKey(Day(2031, 3, d))] = d % 2 ? 1 : 2;
  player.MonthDailyInfoDic["20313"] = 15;
  BootOn(server.date);
  OpenCalendar();
  auto cal = Calendar();
  EXPECT_EQ(cal["selected"], 15);
  EXPECT_EQ(cal["bar"], "15/31");
  EXPECT_NEAR(cal["fill"].get<double>(), 15.0 / 31, 1e-4);
  EXPECT_EQ(cal["cup"], "cup1");
}

TEST_F(CalendarApp, TheSelectionGoesToTheLastOpenDayNotWon) {
  server.date = "Sat, 15 Mar 2031 09:00:00 GMT";
  MakeApp();
  auto& player = profile::PlayerData::Instance();
  player.DayDailyInfoDic[profile::PlayerData::DayKey(Day(2031, 3, 15))] = 1;
  player.DayDailyInfoDic[profile::PlayerData::DayKey(Day(2031, 3, 14))] = 2;
  BootOn(server.date);
  OpenCalendar();
  EXPECT_EQ(Calendar()["selected"], 13);
  EXPECT_EQ(Calendar()["play"], "Play");
}

TEST_F(CalendarApp, TheCupButtonExplainsTheThreeTrophies) {
  server.date = "Sat, 15 Mar 2031 09:00:00 GMT";
  MakeApp();
  profile::PlayerData::Instance().MonthDailyInfoDic["20313"] = 12;
  BootOn(server.date);
  OpenCalendar();
  Click(4);
  EXPECT_EQ(AlertText(),
            "Notice|Bronze trophy won!\n8 more wins for the Silver trophy.\n19 more wins for the Gold trophy.|OK|")
      << AlertText();
}

TEST(TrophyLevels, ThresholdsAndTexts) {
  struct Case {
    int won, days, level, toNext;
  };
  const Case cases[] = {{0, 31, 0, 10}, {9, 31, 0, 1},  {10, 31, 1, 10}, {19, 30, 1, 1},
                        {20, 28, 2, 8}, {27, 28, 2, 1}, {28, 28, 3, 0},  {31, 31, 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.won) + " of " + std::to_string(c.days));
    EXPECT_EQ(daily::TrophyLevel(c.won, c.days), c.level);
    EXPECT_EQ(daily::DaysToNextCup(c.won, c.days), c.toNext);
  }
}

}  // namespace dailytest

namespace dailytest {

// With the keyboard alone: Tab reaches the day cells as well as the buttons,
// Enter on a day selects it; days that cannot be played take no focus.
TEST_F(CalendarApp, TheKeyboardReachesAndSelectsTheDays) {
  BootOn("Sat, 15 Mar 2031 09:00:00 GMT");
  OpenCalendar();
  auto focus = [&] { return State()["keyboard"].get<std::string>(); };
  auto walkTo = [&](const std::string& want) {
    for (int i = 0; i < 60 && focus() != want; ++i) ASSERT_TRUE(Ok(Run("key Tab")));
    ASSERT_EQ(focus(), want);
  };
  walkTo("panel DailyChallengePanel item Day12");
  ASSERT_TRUE(Ok(Run("key Enter")));
  Wait(0.2f);
  EXPECT_EQ(Calendar()["selected"], 12);
  EXPECT_EQ(Cell(12)["selected"], true);
  // Days after today take no focus.
  for (int i = 0; i < 60; ++i) {
    ASSERT_TRUE(Ok(Run("key Tab")));
    ASSERT_NE(focus(), "panel DailyChallengePanel item Day16");
  }
}

}  // namespace dailytest
