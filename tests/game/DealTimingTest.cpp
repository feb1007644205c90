// The initial deal is seen card by card (54 moves of 0.03 s one after another),
// also when the page's first layout falls inside it.
#include "PageFixture.h"

#include <cmath>

namespace game {
namespace {

using test::PageFixture;

// How many dealt cards have reached their column place.
int CardsArrived(const NewGamePage& page) {
  int n = 0;
  for (const auto& column : page.DealCardsTotalList)
    for (const PokerCard* card : column) {
      const engine::Vec3 p = card->CurrentPosition(), t = card->TargetPosByTween;
      n += std::fabs(p.x - t.x) < 0.01f && std::fabs(p.y - t.y) < 0.01f;
    }
  return n;
}

class FreshPage : public PageFixture {
 protected:
  // A new main scene whose page has just started (its first orientation
  // layout is 0.1 s away).
  NewGamePage& StartAgain() {
    world->RegisterScene("NewMain", [](engine::World& w) { BuildGameScene(w); });
    world->LoadSceneNow("NewMain");
    driver->Frames(1);
    page = NewGamePage::Instance();
    return *page;
  }
};

TEST_F(FreshPage, TheFirstLayoutDoesNotCutTheDealShort) {
  NewGamePage& p = StartAgain();
  p.NewRandomGame(false);
  driver->Frames(1);
  ASSERT_EQ(p.State(), profile::GameState::Start);
  driver->Wait(0.3f);  // the layout of the page's start has run meanwhile
  const int early = CardsArrived(p);
  EXPECT_GE(early, 5);
  EXPECT_LE(early, 15) << "the deal was finished at once";
  driver->Wait(0.6f);
  EXPECT_LT(CardsArrived(p), 54);
  driver->Wait(1.0f);
  EXPECT_EQ(CardsArrived(p), 54);
  EXPECT_EQ(p.State(), profile::GameState::Playing);
  ExpectCardsOk();
}

TEST_F(FreshPage, ARotationDuringTheDealStillEndsOnTheNewPlaces) {
  NewGamePage& p = StartAgain();
  p.NewRandomGame(false);
  driver->Wait(0.5f);
  world->Service<engine::Screen>().SetSize(1280, 720);
  driver->Wait(2.0f);
  ASSERT_EQ(p.PlayerOrientation(), 3);
  EXPECT_EQ(p.State(), profile::GameState::Playing);
  EXPECT_FLOAT_EQ(p.DealCardsTotalList[0][0]->CurrentPosition().x, -580);
  EXPECT_FLOAT_EQ(p.washedCardsList.back()->CurrentPosition().x, 580);
  EXPECT_EQ(CardsArrived(p), 54);
  ExpectCardsOk();
}

}  // namespace
}  // namespace game
