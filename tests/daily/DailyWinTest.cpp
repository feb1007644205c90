// The daily win through the real page: a daily game set up from the calendar,
// the page's win path, the daily win panel's records and its way back to the
// calendar with the crown drop and the cup change; and the year view.
#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "CalendarFixture.h"
#include "celebrations/WinAnimations.h"
#include "daily/DailyChallengePanel.h"
#include "daily/DailyChallengeWinPanel.h"
#include "daily/DailyDeals.h"
#include "daily/MonthItem.h"
#include "daily/YearPanel.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace dailytest {

using profile::PlayerData;

// The helpers that read records go straight to the live PlayerData maps, while Cell, Calendar and
// Open report what the page shows. Keeping the two apart lets a test catch the moments when the
// display still lags behind the stored record.
class DailyWin : public CalendarApp {
 protected:
  // A failed ASSERT here leaves only this helper, not the test that called it, so a caller may
  // carry on without a win panel. WinGame skips the card play and enters the page's own win path;
  // the state check before it makes sure the table has finished dealing and is in play.
  void PlayAndWin(const std::string& day) {
    const std::string answer = Run("daily play " + day);
    ASSERT_TRUE(Ok(answer)) << answer;
    Settle();
    Wait(2.5f);
    ASSERT_EQ(State()["table"]["state"], "Playing");
    game::NewGamePage::Instance()->WinGame();
    Wait(1);
    ASSERT_TRUE(Open("DailyChallengeWinPanel"));
  }
  daily::DailyChallengeWinPanel* WinPanel() {
    return dynamic_cast<daily::DailyChallengeWinPanel*>(shell::FindOpenPanel(World(), "DailyChallengeWinPanel"));
  }
  // Returns -1 for a day without an entry, which keeps it apart from a stored 0 (listed by the
  // calendar, not won), 1 (won on the day itself) and 2 (won on a later day). It uses find because
  // operator[] would add the day while reading it.
  int DayState(int y, int m, int d) {
    auto& dic = PlayerData::Instance().DayDailyInfoDic;
    auto it = dic.find(PlayerData::DayKey(Day(y, m, d)));
    return it == dic.end() ? -1 : it->second;
  }
  // A month without an entry reads as 0, so this cannot tell a missing month from a stored zero.
  // The key is the year followed by the month without padding: March 2031 is "20313".
  int MonthCount(const std::string& key) {
    auto& dic = PlayerData::Instance().MonthDailyInfoDic;
    auto it = dic.find(key);
    return it == dic.end() ? 0 : it->second;
  }
  // Both ends are included, and the month's count is replaced rather than raised: days 1 to 9
  // store 9, and a second call for the same month would forget the first call's days in the count.
  void WinDays(int y, int m, int from, int to) {
    for (int d = from; d <= to; ++d) PlayerData::Instance().DayDailyInfoDic[PlayerData::DayKey(Day(y, m, d))] = 1;
    PlayerData::Instance().MonthDailyInfoDic[std::to_string(y) + std::to_string(m)] = to - from + 1;
  }
};

TEST_F(DailyWin, TodaysFirstWinRecordsTheDayAndDropsTheCrown) {
  BootOn("Sat, 15 Mar 2031 09:00:00 GMT");
  PlayAndWin("20310315");
  auto* win = WinPanel();
  ASSERT_NE(win, nullptr);
  EXPECT_TRUE(win->showSuccessEffect);
  EXPECT_TRUE(win->RubyImage->ActiveSelf()) << "the gem of a win on the day itself";
  EXPECT_EQ(win->WinDealText->GetText(), "Daily challenge of 2031/03/15 completed!");
  EXPECT_EQ(DayState(2031, 3, 15), 1);
  EXPECT_EQ(MonthCount("20313"), 1);
  EXPECT_EQ(profile::PlayerData::Instance().OnePairWonCounts, 1);
  // Back to the calendar: the day still shows its number until the crown lands.
  ASSERT_TRUE(Ok(Run("click DailyChallengeWinPanel 4")));
  // Only 0.2 s after the click the day is already recorded as won, yet the cell still shows its
  // number and the bar still reads 0/31. A longer wait here would miss the state before the crown
  // lands.
  Wait(0.2f);
  ASSERT_TRUE(Open("DailyChallengePanel"));
  auto* calendar = daily::DailyChallengePanel::Instance();
  EXPECT_EQ(Cell(15)["shows"], "number");
  EXPECT_EQ(Calendar()["bar"], "0/31");
  EXPECT_TRUE(game::NewGamePage::Instance()->washedCardsList.empty()) << "the table is cleared";
  // Now 1.4 s after the click: the crown has landed, and the cell and the bar's text have caught
  // up with the record.
  Wait(1.2f);
  EXPECT_FALSE(Open("DailyChallengeWinPanel")) << "hidden when the crown starts to fall";
  EXPECT_EQ(Cell(15)["shows"], "crown");
  EXPECT_EQ(Calendar()["bar"], "1/31");
  Wait(1);
  // The fill is compared a second after the text, with a tolerance because it is a fraction: one
  // day of 31 is about 0.0323.
  EXPECT_NEAR(Calendar()["fill"].get<double>(), 1.0 / 31, 1e-4);
  EXPECT_EQ(calendar->CrownImage.Get(), nullptr);
}

// The awarded coins wait in the sheet before they fly to the counter; a
// screen turned meanwhile keeps them in the sheet, clear of the calendar
// button, and they land at the landscape counter.
TEST_F(DailyWin, CoinsWaitingWhenTheScreenTurnsStayInTheSheetAndLandAtTheNewCounter) {
  BootOn("Sat, 15 Mar 2031 09:00:00 GMT");
  PlayAndWin("20310315");
  auto* win = WinPanel();
  ASSERT_NE(win, nullptr);
  engine::Node* coins = win->GetNode()->Find("CoinGroup");
  ASSERT_NE(coins, nullptr);
  // The coins must still be waiting when the screen turns; had they flown already, the checks
  // after the turn would prove nothing.
  ASSERT_TRUE(coins->ActiveSelf());
  ASSERT_TRUE(Ok(Run("rotate landscape")));
  Wait(0.1f);
  // Gives the world box as {min x, min y, max x, max y}. Two opposite corners are transformed and
  // then sorted per axis, so the result does not depend on which way an axis points. Two corners
  // are enough only while the nodes are not tilted.
  auto box = [](const engine::Node* n) {
    const engine::Rect r = n->LocalRect();
    const engine::Vec2 a = n->LocalToWorld({r.x, r.y}), b = n->LocalToWorld({r.x + r.w, r.y + r.h});
    return std::array<float, 4>{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  };
  const auto c = box(coins), button = box(win->GetNode()->Find("Fit/Sheet/BtnCalendar"));
  const auto sheet = box(win->GetNode()->Find("Fit/Sheet"));
  EXPECT_TRUE(coins->ActiveSelf());
  // Two boxes overlap only when their ranges cross on both axes at once, so being clear on one
  // axis is enough to pass. The comparisons are strict: boxes that merely touch do not count as
  // overlapping.
  EXPECT_FALSE(c[0] < button[2] && button[0] < c[2] && c[1] < button[3] && button[1] < c[3])
      << "the coins cover the calendar button";
  EXPECT_TRUE(c[0] >= sheet[0] && c[2] <= sheet[2] && c[1] >= sheet[1] && c[3] <= sheet[3]) << c[0] << "," << c[1] << " " << c[2] << "," << c[3] << " in " << sheet[0] << "," << sheet[1] << " " << sheet[2] << "," << sheet[3];
  Wait(1);
  EXPECT_FALSE(coins->ActiveSelf());
  // Compared exactly, so the flight has to end on the counter's landscape position itself and not
  // just near it.
  EXPECT_EQ(coins->AnchoredPosition(), engine::Vec2(-516, 288));
}

TEST_F(DailyWin, YesterdaysWinTodayIsStateTwoWithoutTheGem) {
  BootOn("Sat, 15 Mar 2031 09:00:00 GMT");
  PlayAndWin("20310314");
  auto* win = WinPanel();
  EXPECT_FALSE(win->RubyImage->ActiveSelf());
  EXPECT_EQ(DayState(2031, 3, 14), 2);
  EXPECT_EQ(MonthCount("20313"), 1) << "the month count still rises on the day's first win";
  // The back key is button 1.
  ASSERT_TRUE(Ok(Run("back")));
  // Waits longer than the crown drop of a same-day win takes, so the check mark is what the cell
  // settles on and not a step on the way to a crown.
  Wait(2.5f);
  EXPECT_EQ(Cell(14)["shows"], "check");
}

TEST_F(DailyWin, AnAlreadyWonDayWonAgainChangesNoCountAndDropsNoCrown) {
  server.date = "Sat, 15 Mar 2031 09:00:00 GMT";
  MakeApp();
  // The win is written between MakeApp and BootOn, so it is already in the records when the clock
  // synchronises and the calendar is first filled.
  WinDays(2031, 3, 15, 15);
  BootOn(server.date);
  PlayAndWin("20310315");
  EXPECT_FALSE(WinPanel()->showSuccessEffect);
  EXPECT_EQ(DayState(2031, 3, 15), 1);
  EXPECT_EQ(MonthCount("20313"), 1);
  ASSERT_TRUE(Ok(Run("click DailyChallengeWinPanel 4")));
  // With no crown to drop, the win panel closes within 0.3 s; after a first win it is allowed up
  // to 1.4 s. The crown and 1/31 show at once because they come from the earlier win.
  Wait(0.3f);
  EXPECT_FALSE(Open("DailyChallengeWinPanel"));
  ASSERT_TRUE(Open("DailyChallengePanel"));
  EXPECT_EQ(Cell(15)["shows"], "crown");
  EXPECT_EQ(Calendar()["bar"], "1/31");
  EXPECT_EQ(daily::DailyChallengePanel::Instance()->GetNode()->Find("CrownImage"), nullptr);
}

TEST_F(DailyWin, WithoutTrustedTimeNothingIsRecordedAndTheCalendarStaysClosed) {
  BootOn("Sat, 15 Mar 2031 09:00:00 GMT");
  const std::string answer = Run("daily play 20310315");
  ASSERT_TRUE(Ok(answer)) << answer;
  Settle();
  Wait(2.5f);
  // The clock is lost again before the win.
  SetTimeSources({}, "");
  // Starting a synchronisation closes the trusted clock, and with no source left to answer it
  // stays closed. The game was started while the clock was still good, so only the win itself
  // happens without trusted time.
  Time()->StartTimeSync();
  Settle();
  ASSERT_FALSE(Time()->TimeSync);
  game::NewGamePage::Instance()->WinGame();
  Wait(1);
  ASSERT_TRUE(Open("DailyChallengeWinPanel"));
  EXPECT_FALSE(WinPanel()->showSuccessEffect);
  // The 0 shows that the entry made when the calendar listed the day is left as it was; -1 would
  // mean that no entry existed at all.
  EXPECT_EQ(DayState(2031, 3, 15), 0) << "listed by the calendar, not won";
  EXPECT_EQ(MonthCount("20313"), 0);
  ASSERT_TRUE(Ok(Run("back")));
  Wait(0.3f);
  EXPECT_FALSE(Open("DailyChallengePanel"));
  EXPECT_TRUE(Open("AlertPanel"));
  EXPECT_NE(AlertText().find("Try again"), std::string::npos) << AlertText();
}

TEST_F(DailyWin, TheTenthWinShowsTheOldCupThenTheNewOneBouncesIn) {
  server.date = "Sat, 15 Mar 2031 09:00:00 GMT";
  MakeApp();
  // Nine wins are one short of the first cup change. The day played, 10 March, is not among them,
  // so the win raises the count from 9 to 10 and moves the month from cup0 to cup1.
  WinDays(2031, 3, 1, 9);
  BootOn(server.date);
  PlayAndWin("20310310");
  EXPECT_EQ(MonthCount("20313"), 10);
  ASSERT_TRUE(Ok(Run("click DailyChallengeWinPanel 4")));
  Wait(0.1f);
  auto* calendar = daily::DailyChallengePanel::Instance();
  engine::Node* cup = calendar->CurrentCup->GetNode();
  // The change uses two nodes under one parent: a temporary one keeps the old sprite on show,
  // while the real cup already carries the new sprite but stays inactive until its turn to bounce
  // in.
  engine::Node* temp = cup->Parent()->Find("TempCurrentCup");
  ASSERT_NE(temp, nullptr);
  EXPECT_EQ(temp->GetComponent<engine::Image>()->GetSprite()->Name(), "cup0");
  EXPECT_EQ(calendar->CurrentCup->GetSprite()->Name(), "cup1");
  EXPECT_FALSE(cup->ActiveSelf());
  EXPECT_GT(cup->SiblingIndex(), temp->SiblingIndex());
  Wait(1.3f);
  EXPECT_TRUE(cup->ActiveSelf());
  Wait(1);
  EXPECT_EQ(cup->Parent()->Find("TempCurrentCup"), nullptr) << "the old cup goes after 2 s";
  Wait(1);
  // About 3.4 s after the click the bounce must be over and have left the cup at its normal size.
  EXPECT_FLOAT_EQ(cup->LocalScale().x, 1.f);
}

TEST_F(DailyWin, ADayIsWonThroughTheTableWithItsSolution) {
  BootOn("Sat, 15 Mar 2031 09:00:00 GMT");
  const std::string answer = Run("daily play 20310315");
  ASSERT_TRUE(Ok(answer)) << answer;
  Settle();
  Wait(2.5f);
  // The last address tried ends in the deal's number, which also names its solution file: an
  // address ending in "/data1/57" leads to "57.sol". The folder is fixed to data1, so the day's
  // deal has to come from that set.
  const std::string url = daily::DailyDeals::Of(World()).Attempts().back().url;
  const std::string index = url.substr(url.rfind('/') + 1);
  std::ifstream sol(std::string(QUENBY_SOURCE_DIR) + "/content/data1/" + index + ".sol");
  ASSERT_TRUE(sol.good()) << url;
  std::string line;
  while (std::getline(sol, line)) {
    if (line.empty() || line[0] == '#') continue;
    // A line holding just "d" deals from the stock. The longer wait gives the dealt cards time to
    // arrive before the next move.
    if (line == "d") {
      ASSERT_TRUE(Ok(Run("stock")));
      Wait(1.3f);
    } else {
      // Other lines are a word, which is read and ignored, and then source, destination and number
      // of cards. The drag command wants another order and a negative count: from 3, to 7, count 2
      // becomes "drag 3 -2 7".
      std::istringstream in(line);
      std::string m;
      int from = 0, to = 0, count = 0;
      in >> m >> from >> to >> count;
      const std::string moved = Run("drag " + std::to_string(from) + " -" + std::to_string(count) + " " + std::to_string(to));
      ASSERT_TRUE(Ok(moved)) << line << ": " << moved;
      Wait(0.4f);
    }
    // Waits while the table blocks input, for at most 20 rounds of 0.2 s, so a mask that never
    // lifts ends in a failed move instead of a hanging test.
    for (int i = 0; i < 20 && State()["table"]["masked"].get<bool>(); ++i) Wait(0.2f);
  }
  // No WinGame call here: the last move of the solution must set off the win by itself.
  Wait(4);
  ASSERT_TRUE(Open("DailyChallengeWinPanel"));
  EXPECT_EQ(DayState(2031, 3, 15), 1);
  EXPECT_EQ(MonthCount("20313"), 1);
}

class YearView : public DailyWin {
 protected:
  // The year view is reached through the calendar, which stays closed without trusted time, so the
  // clock has to be synchronised before this is called.
  void OpenYear() {
    OpenCalendar();
    Click(6);
    Wait(0.3f);
    ASSERT_TRUE(Open("YearPanel"));
  }
  daily::YearPanel* Year() { return daily::YearPanel::Instance(); }
};

TEST_F(YearView, InJanuaryOnlyJanuaryIsActive) {
  server.date = "Mon, 20 Jan 2031 09:00:00 GMT";
  MakeApp();
  // The 25 wins belong to December of the year before. They must not light up December's item,
  // which stands for December 2031.
  PlayerData::Instance().MonthDailyInfoDic = {{"203012", 25}, {"20311", 12}};
  BootOn(server.date);
  OpenYear();
  auto* year = Year();
  EXPECT_EQ(year->SelectedMonth(), 1);
  EXPECT_EQ(year->MonthTitle->GetText(), "January");
  // The silver trophy comes at 20 wins, so 12 wins leave 8 to go; the cup shown until then is
  // cup1, reached at 10.
  EXPECT_EQ(year->DescText->GetText(), "12 of 31 days won. 8 more wins for the Silver trophy.");
  EXPECT_EQ(year->CurrentCup->GetSprite()->Name(), "cup1");
  for (daily::MonthItem* item : year->MonthItemList) {
    SCOPED_TRACE(item->MonthNumber);
    const bool january = item->MonthNumber == 1;
    EXPECT_EQ(item->Btn->IsInteractable(), january);
    EXPECT_EQ(item->CupIcon->GetNode()->ActiveSelf(), january);
    EXPECT_EQ(item->MonthBg->GetNode()->ActiveSelf(), january);
    EXPECT_EQ(item->DoingDesc->GetNode()->ActiveSelf(), january);
  }
  // The list is ordered by month from index 0, so January is item 0 and month m is item m - 1.
  EXPECT_EQ(year->MonthItemList[0]->MonthBg->GetSprite()->Name(), "bg_month_green");
  EXPECT_EQ(year->MonthItemList[0]->ImageBg->GetSprite()->Name(), "bg_cup_red");
  // December's item belongs to this year and is disabled: pressing it changes nothing.
  Run("click YearPanel 112");
  EXPECT_EQ(year->SelectedMonth(), 1);
  EXPECT_EQ(year->MonthTitle->GetText(), "January");
  ASSERT_TRUE(Ok(Run("click YearPanel 0")));
  Wait(0.3f);
  EXPECT_FALSE(Open("YearPanel"));
}

TEST_F(YearView, MonthsRunBackFromTheCurrentOneAndAFullMonthShowsTheGoldCup) {
  server.date = "Mon, 12 May 2031 09:00:00 GMT";
  MakeApp();
  // February 2031 has 28 days, so 28 wins make it a full month. April's 20 wins just reach the
  // silver trophy, and March has no entry at all.
  PlayerData::Instance().MonthDailyInfoDic = {{"20312", 28}, {"20314", 20}};
  BootOn(server.date);
  OpenYear();
  auto* year = Year();
  auto pos = [year](int month) { return year->MonthItemList[month - 1]->GetNode()->AnchoredPosition(); };
  EXPECT_EQ(pos(5).x, year->firstPos.x);
  EXPECT_EQ(pos(5).y, year->firstPos.y);
  // Items fill rows of three, 210 apart, with rows 190 apart, starting at the current month. From
  // May, April is one column on and March two; February, three months back, starts the second row.
  EXPECT_EQ(pos(4).x, year->firstPos.x + 210);
  EXPECT_EQ(pos(3).x, year->firstPos.x + 420);
  EXPECT_EQ(pos(2).x, year->firstPos.x);
  EXPECT_EQ(pos(2).y, year->firstPos.y - 190);
  EXPECT_EQ(year->MonthItemList[3]->DoingDesc->GetText(), "In progress") << "the month before is still open";
  EXPECT_EQ(year->MonthItemList[2]->DoingDesc->GetText(), "Closed");
  EXPECT_EQ(year->MonthItemList[2]->MonthBg->GetSprite()->Name(), "bg_month_blue");
  EXPECT_EQ(year->MonthItemList[3]->CupIcon->GetSprite()->Name(), "cup2");
  // Month buttons are numbered 100 plus the month, so 102 selects February.
  ASSERT_TRUE(Ok(Run("click YearPanel 102")));
  EXPECT_EQ(year->SelectedMonth(), 2);
  EXPECT_EQ(year->DescText->GetText(), "All trophies of this month won!");
  EXPECT_EQ(year->CurrentCup->GetSprite()->Name(), "cup3");
}

}  // namespace dailytest

namespace dailytest {

// The program ends (saving as on a pause) while a daily win's celebration
// plays: the next start credits the win, and records the day and the month's
// count once the trusted clock has answered.
TEST_F(DailyWin, ADailyWinEndedDuringItsCelebrationIsRecordedAtTheNextStart) {
  MakeApp();
  celebrations::InstallCelebrations(World());
  BootOn("Sat, 15 Mar 2031 09:00:00 GMT");
  ASSERT_TRUE(Ok(Run("daily play 20310315")));
  Settle();
  Wait(2.5f);
  ASSERT_TRUE(Ok(Run("celebrate 3")));
  Wait(1);
  // These two checks pin the moment of the quit: the table is won but the panel has not opened, so
  // the pause saves a win whose day is still unrecorded.
  ASSERT_EQ(State()["table"]["state"], "Win");
  ASSERT_FALSE(Open("DailyChallengeWinPanel"));
  ASSERT_TRUE(Ok(Run("pause")));
  EXPECT_EQ(DayState(2031, 3, 15), 0) << "not yet recorded";

  // The running app goes first and then the records held in memory, so the next app can only know
  // what the pause stored.
  app_.reset();
  ResetRecords();
  MakeApp();
  Boot(2);
  ASSERT_TRUE(Time()->TimeSync);
  EXPECT_EQ(PlayerData::Instance().OnePairWonCounts, 1);
  EXPECT_EQ(DayState(2031, 3, 15), 1);
  EXPECT_EQ(MonthCount("20313"), 1);
  // Recorded once: a later synchronisation changes nothing.
  Time()->StartTimeSync();
  Settle();
  Wait(1);
  EXPECT_EQ(MonthCount("20313"), 1);
  // Dropping the records from memory makes the next read come from the store, which shows that the
  // day was saved and not only set in the running app.
  ResetRecords();
  EXPECT_EQ(DayState(2031, 3, 15), 1) << "the record is stored";
}

}  // namespace dailytest

namespace dailytest {

// A daily win's celebration cut short by a touch, and the program ended before
// the daily win panel opens or while it shows: the day and the win are
// recorded once, at the panel or at the next start.
TEST_F(DailyWin, AQuitAroundTheDailyWinPanelRecordsTheWinOnce) {
  for (const bool panelOpen : {false, true}) {
    SCOPED_TRACE(panelOpen ? "on the panel" : "before the panel");
    app_.reset();
    ResetRecords();
    // Both passes share one store. Without clearing it, the second pass would begin with the day
    // already won by the first and could not show a missing or doubled record.
    store_->DeleteAll();
    MakeApp();
    celebrations::InstallCelebrations(World());
    BootOn("Sat, 15 Mar 2031 09:00:00 GMT");
    ASSERT_TRUE(Ok(Run("daily play 20310315")));
    Settle();
    Wait(2.5f);
    ASSERT_TRUE(Ok(Run("celebrate 3")));
    Wait(0.2f);
    Run("press 360 700");
    // One frame at 60 per second lies between press and release, so the page sees a short touch
    // that cuts the celebration off.
    Wait(1.f / 60);
    Run("release 360 700");
    // The panel opens between 0.1 s and 0.5 s after the touch; the two waits put the quit on
    // either side of that moment.
    Wait(panelOpen ? 0.5f : 0.1f);
    ASSERT_EQ(Open("DailyChallengeWinPanel"), panelOpen);
    ASSERT_TRUE(Ok(Run("pause")));

    app_.reset();
    ResetRecords();
    MakeApp();
    Boot(2);
    ASSERT_TRUE(Time()->TimeSync);
    // The same totals hold for both passes. If the panel and the next start each counted the win,
    // the pass with the open panel would end with 2.
    EXPECT_EQ(PlayerData::Instance().OnePairWonCounts, 1);
    EXPECT_EQ(DayState(2031, 3, 15), 1);
    EXPECT_EQ(MonthCount("20313"), 1);
  }
}

}  // namespace dailytest

namespace dailytest {

// The next start after a daily win ended during its celebration finds no
// trusted clock: the win is credited, and the day waits through that session
// for a later start whose clock answers.
TEST_F(DailyWin, AnUnrecordedDailyWinWaitsThroughAnOfflineStart) {
  MakeApp();
  celebrations::InstallCelebrations(World());
  BootOn("Sat, 15 Mar 2031 09:00:00 GMT");
  ASSERT_TRUE(Ok(Run("daily play 20310315")));
  Settle();
  Wait(2.5f);
  ASSERT_TRUE(Ok(Run("celebrate 3")));
  Wait(1);
  ASSERT_EQ(State()["table"]["state"], "Win");
  ASSERT_TRUE(Ok(Run("pause")));

  app_.reset();
  ResetRecords();
  SetTimeSources({}, "");  // offline
  MakeApp();
  Boot(2);
  ASSERT_FALSE(Time()->TimeSync);
  EXPECT_EQ(PlayerData::Instance().OnePairWonCounts, 1);
  // Checks for "not 1" rather than 0 because offline the day may have a 0 entry or none at all,
  // which reads as -1.
  EXPECT_NE(DayState(2031, 3, 15), 1) << "no trusted date yet";
  // This second save takes place with the win credited but its day still open, so both facts must
  // survive it: the next start may not credit again, yet must still record the day.
  ASSERT_TRUE(Ok(Run("pause")));

  app_.reset();
  ResetRecords();
  SetTimeSources({server.Url("/good")}, "");
  MakeApp();
  Boot(2);
  ASSERT_TRUE(Time()->TimeSync);
  EXPECT_EQ(PlayerData::Instance().OnePairWonCounts, 1) << "credited once";
  EXPECT_EQ(DayState(2031, 3, 15), 1);
  EXPECT_EQ(MonthCount("20313"), 1);
  // Once the day is recorded the waiting key has to go, or a later start would find the same win
  // again.
  EXPECT_FALSE(store_->HasKey("DailyWinPending")) << "nothing left waiting";
}

}  // namespace dailytest
