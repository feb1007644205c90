// Swiping the calendar's day grid turns the month as the arrows do, through
// real pointer drags on the page opened from the main menu's new-game button.
#include <gtest/gtest.h>

#include "CalendarFixture.h"
#include "daily/DailyChallengeItem.h"
#include "daily/DailyChallengePanel.h"
#include "engine/core/Node.h"
#include "game/NewGamePage.h"

namespace dailytest {

class CalendarSwipe : public CalendarApp {
 protected:
  struct Point {
    float x, y;
  };
  // A node's centre in screen pixels (y down).
  Point ScreenCentre(const engine::Node* n) {
    const engine::Rect r = n->LocalRect();
    const engine::Vec2 w = n->LocalToWorld({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
    return {w.x, static_cast<float>(height_) - w.y};
  }
  Point DayCentre(int day) {
    return ScreenCentre(daily::DailyChallengePanel::Instance()->DailyChallengeItemList[day - 1]->GetNode());
  }
  void OpenFromMainMenu() {
    game::NewGamePage* page = game::NewGamePage::Instance();
    ASSERT_NE(page, nullptr);
    const Point start = ScreenCentre(page->btnStartGame);
    ASSERT_TRUE(Ok(Run("tap " + std::to_string(start.x) + " " + std::to_string(start.y))));
    Wait(0.6f);
    ASSERT_TRUE(Open("NewGamePanel"));
    const std::string answer = Run("click NewGamePanel 4");
    ASSERT_TRUE(Ok(answer)) << answer;
    Wait(0.5f);
    ASSERT_TRUE(Open("DailyChallengePanel"));
  }
  void Drag(Point from, float dx, float dy) {
    const std::string answer = Run("drag " + std::to_string(from.x) + " " + std::to_string(from.y) + " " +
                                   std::to_string(from.x + dx) + " " + std::to_string(from.y + dy) + " 0.2");
    ASSERT_TRUE(Ok(answer)) << answer;
    Wait(0.2f);
  }
};

TEST_F(CalendarSwipe, DraggingAcrossTheGridTurnsTheMonthAsTheArrowsDo) {
  BootOn("Sat, 15 Mar 2031 09:00:00 GMT");
  OpenFromMainMenu();
  ASSERT_EQ(Calendar()["month"], "2031-03");
  ASSERT_EQ(Calendar()["selected"], 15);

  // Left from a day cell: March is the last month that opens, so it stays,
  // and the day the drag started on is not selected.
  Drag(DayCentre(10), -300, 0);
  EXPECT_EQ(Calendar()["month"], "2031-03");
  EXPECT_EQ(Calendar()["selected"], 15);
  EXPECT_EQ(AlertText(), "") << "a closed way gives no alert, as its disabled arrow";

  // Right from a day cell: February, with the selection on its last day.
  Drag(DayCentre(11), 300, 0);
  auto cal = Calendar();
  EXPECT_EQ(cal["month"], "2031-02");
  EXPECT_EQ(cal["title"], "February");
  EXPECT_EQ(cal["selected"], 28);
  // Right again: nothing before the previous month.
  Drag(DayCentre(5), 300, 0);
  EXPECT_EQ(Calendar()["month"], "2031-02");
  // A mostly vertical drag is no swipe.
  Drag(DayCentre(12), -40, -200);
  EXPECT_EQ(Calendar()["month"], "2031-02");
  EXPECT_EQ(Calendar()["selected"], 28);

  // Left from the grid between the cells (the empty slot before 1 March's
  // Saturday, once back in March): the next month.
  Drag(DayCentre(20), -250, 10);
  EXPECT_EQ(Calendar()["month"], "2031-03");
  EXPECT_EQ(Calendar()["selected"], 15);
  const Point sunday = DayCentre(2), nextSaturday = DayCentre(8);
  const float step = (nextSaturday.x - sunday.x) / 6;
  const Point emptySlot{sunday.x + 3 * step, DayCentre(1).y};
  ASSERT_GT(step, 20.f);
  Drag(emptySlot, 260, 0);
  EXPECT_EQ(Calendar()["month"], "2031-02");
  Drag(emptySlot, -260, 0);
  EXPECT_EQ(Calendar()["month"], "2031-03");

  // A tap on a day still selects it, and so does a shaky one.
  const Point day8 = DayCentre(8);
  ASSERT_TRUE(Ok(Run("tap " + std::to_string(day8.x) + " " + std::to_string(day8.y))));
  EXPECT_EQ(Calendar()["selected"], 8);
  Drag(DayCentre(9), 4, 3);
  EXPECT_EQ(Calendar()["selected"], 9);
  EXPECT_EQ(Calendar()["month"], "2031-03");
  // Too short for a swipe, from a cell (its tap) or from the grid (nothing).
  Drag(DayCentre(10), 20, 0);
  EXPECT_EQ(Calendar()["selected"], 10);
  EXPECT_EQ(Calendar()["month"], "2031-03");
  Drag(emptySlot, 25, 0);
  EXPECT_EQ(Calendar()["month"], "2031-03");
  EXPECT_EQ(Calendar()["selected"], 10);
  // A drag from one cell that ends on another selects neither.
  Drag(DayCentre(4), 0, step);
  EXPECT_EQ(Calendar()["selected"], 10);
}

}  // namespace dailytest
