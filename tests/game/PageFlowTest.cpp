/*
 * Follows the page from an idle, empty table through a random deal to play, stepping simulated
 * time with the driver and then reading the page's lists and state directly.
 */
#include "PageFixture.h"

#include "engine/input/PointerInput.h"
#include "game/AppGameHelper.h"
#include "profile/GameState.h"

namespace game {
namespace {

using test::PageFixture;
using profile::GameState;

TEST_F(PageFixture, AnEmptyTableWaitsForAGame) {
  EXPECT_EQ(page->State(), GameState::LevelClear);
  EXPECT_TRUE(page->washedCardsList.empty());
  driver->Wait(3);
  EXPECT_TRUE(page->washedCardsList.empty());
}

TEST_F(PageFixture, NewGameDealsAndStartsPlaying) {
  page->NewRandomGame(false);
  driver->Frames(2);
  EXPECT_EQ(page->State(), GameState::Start);
  EXPECT_TRUE(page->MaskBlocking()) << "the table is covered while the deal runs";
  // The wait is the 54 cards' 0.03 s steps, counted down from the frame of
  // the deal on.
  EXPECT_NEAR(page->dealCardTime, 54 * 0.03f - 2.f / 60.f, 1e-4f);
  // The deal takes 54 * 0.03 = 1.62 s, so 2 s is enough to get past it.
  driver->Wait(2);
  EXPECT_EQ(page->State(), GameState::Playing);
  EXPECT_FALSE(page->MaskBlocking());
  const size_t sizes[10] = {6, 6, 6, 6, 5, 5, 5, 5, 5, 5};
  for (int c = 0; c < 10; ++c) {
    ASSERT_EQ(page->DealCardsTotalList[c].size(), sizes[c]);
    for (size_t i = 0; i < sizes[c]; ++i) EXPECT_EQ(page->DealCardsTotalList[c][i]->IsBack(), i + 1 < sizes[c]);
    // The list holds the index of the first liftable card; after a deal only the last card is face
    // up, so a column of 6 gives 5.
    EXPECT_EQ(page->CardListAbleToMoveNumber[c], static_cast<int>(sizes[c]) - 1);
  }
  EXPECT_EQ(page->washedCardsList.size(), 50u);
  EXPECT_EQ(profile::GameData::Instance().PokerCardsListForRestart.size(), 104u);
  ExpectCardsOk();
}

}  // namespace
}  // namespace game
