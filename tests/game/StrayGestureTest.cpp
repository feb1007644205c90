// Gestures that lift nothing leave nothing behind on the page.
#include "PageFixture.h"

#include "engine/input/PointerInput.h"

namespace game {
namespace {

using test::PageFixture;

TEST_F(PageFixture, ADragThatLiftsNothingLeavesNoMarkOnItsCard) {
  Continue({{"6H", "5S", "5C", "KC 4H", "KD", "6S", "JH", "JS", "KH", "QC"}, 10});
  auto& col1 = page->DealCardsTotalList[1];
  PokerCard* fiveSpades = col1.back();
  ASSERT_EQ(CardText(fiveSpades), "5|Spade");
  // 5♠ is lifted once (and dropped back on its own column), then covered by
  // 4♥ (not one run with it): a press on it now lifts nothing.
  std::string err;
  ASSERT_TRUE(driver->Tap(1, -1, err)) << err;  // tap-to-move is off: the card stays lifted
  ASSERT_EQ(page->SelectedCardsList.size(), 1u);
  ASSERT_TRUE(driver->Tap(4, -1, err)) << err;  // another press puts it back
  driver->Wait(0.3f);
  ASSERT_EQ(col1.back(), fiveSpades);
  ASSERT_TRUE(driver->Drag(3, -1, 1, err)) << err;
  driver->Wait(0.3f);
  ASSERT_EQ(CardText(col1.back()), "4|Heart");
  auto& pointer = world->Service<engine::PointerInput>();
  const engine::Vec2 p = driver->CardPoint(fiveSpades);
  pointer.Press(p.x, p.y);
  driver->Frames(1);
  for (int i = 1; i <= 6; ++i) {
    pointer.Move(p.x - 8.f * i, p.y + 12.f * i);
    driver->Frames(1);
  }
  pointer.Release(p.x - 48, p.y + 72);
  driver->Frames(1);
  EXPECT_TRUE(page->SelectedCardsList.empty());
  EXPECT_FALSE(fiveSpades->DragOrNot);
  driver->Wait(0.3f);
  // 4♥ goes onto 5♣; then a tap on the uncovered 5♠ is a tap-to-move: onto
  // 6♠ (same suit), not a drop on 6♥ beside it.
  ASSERT_TRUE(driver->Drag(1, -1, 2, err)) << err;
  driver->Wait(0.3f);
  ASSERT_EQ(col1.back(), fiveSpades);
  profile::CommonSetting::Instance().TapToMove = true;
  ASSERT_TRUE(driver->Tap(1, -1, err)) << err;
  driver->Wait(0.3f);
  EXPECT_EQ(page->DealCardsTotalList[5].back(), fiveSpades);
  EXPECT_NE(page->DealCardsTotalList[0].back(), fiveSpades);
  ExpectCardsOk();
}

}  // namespace
}  // namespace game
