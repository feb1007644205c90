// Saving in the middle of the table's timed steps (a removal, its turn-up, the
// second half of an undo, the end of a stock deal), the undo of a deal that
// removed runs, and the loss check on the settled table.
#include <functional>

#include "PageFixture.h"

#include "engine/app/AppLifecycle.h"

namespace game {
namespace {

using test::PageFixture;
using test::TableSetup;

std::array<std::string, 10> Ends(std::initializer_list<std::pair<int, const char*>> given) {
  std::array<std::string, 10> a;
  const char* filler[10] = {"2C", "2D", "JH", "2S", "JC", "JD", "2H", "JS", "KC", "KD"};
  for (int c = 0; c < 10; ++c) a[c] = filler[c];
  for (auto& [c, text] : given) a[c] = text;
  return a;
}

class SavedGameTiming : public PageFixture {
 protected:
  // What a continued game must carry on with: the table, the counters and
  // the undo list (`withPage` adds what lives only in the page: the lost
  // flag and the state of the masks).
  std::string Snapshot(bool withPage = true) {
    const auto s = driver->State();
    std::string out;
    for (const char* key : {"state", "score", "steps", "stock", "columns", "lifted", "removedRuns", "undo"})
      if (s.contains(key)) out += std::string(key) + "=" + s[key].dump() + "\n";
    if (withPage) {
      out += "lost=" + std::to_string(page->LostShown()) + "\n";
      out += "masked=" + std::to_string(page->MaskBlocking()) + "\n";
    }
    return out;
  }
  void Pause() {
    auto& life = world->Service<engine::AppLifecycle>();
    life.Pause();
    life.Resume();
  }
  void Act(const std::string& what) {
    std::string err;
    if (what == "drag") ASSERT_TRUE(driver->Drag(6, -1, 3, err)) << err;
    if (what == "undo") ASSERT_TRUE(driver->Undo(err)) << err;
    if (what == "stock") ASSERT_TRUE(driver->Stock(err)) << err;
    if (what == "settle") driver->Wait(2.5f);
  }
};

TableSetup RunByMove() {
  return {Ends({{3, "9C KH QH JH 10H 9H 8H 7H 6H 5H 4H 3H 2H"}, {6, "AH"}}), 10, {}, "", 500};
}
TableSetup TwoRunsByDeal() {
  return {Ends({{2, "KS QS JS 10S 9S 8S 7S 6S 5S 4S 3S 2S"}, {8, "KD QD JD 10D 9D 8D 7D 6D 5D 4D 3D 2D"}}), 20, {},
          "6C AD 4C 3C 2C 8C 7C AS 5C 6H", 250};
}

TEST_F(SavedGameTiming, APauseInsideATimedStepChangesNothingOfTheGame) {
  struct Case {
    const char* name;
    TableSetup setup;
    std::vector<std::string> actions;
    std::vector<float> pauses;  // seconds after the last action
  };
  const std::vector<Case> cases = {
      {"a move completing a run", RunByMove(), {"drag"}, {0.02f, 0.1f, 0.3f, 0.8f, 1.2f}},
      {"the undo of a removal", RunByMove(), {"drag", "settle", "undo"}, {0.02f, 0.3f, 0.85f}},
      {"a stock deal removing two runs", TwoRunsByDeal(), {"stock"}, {0.02f, 0.2f, 0.4f, 1.0f}},
      {"the undo of that deal", TwoRunsByDeal(), {"stock", "settle", "undo"}, {0.02f, 0.5f, 0.85f}},
  };
  for (const Case& c : cases) {
    Close();
    Open();
    Continue(c.setup);
    for (const auto& a : c.actions) Act(a);
    driver->Wait(3.f);
    const std::string reference = Snapshot();
    const std::string referenceStored = Snapshot(false);
    for (float at : c.pauses) {
      SCOPED_TRACE(std::string(c.name) + ", paused after " + std::to_string(at) + " s");
      Close();
      Open();
      Continue(c.setup);
      for (const auto& a : c.actions) Act(a);
      driver->Wait(at);
      Pause();
      driver->Wait(3.f);
      EXPECT_EQ(Snapshot(), reference) << "the game goes on as if it had not paused";
      ExpectCardsOk();
      // The program stopped at the pause: the next start continues the same game.
      Close();
      Open(true);
      driver->Wait(0.5f);
      EXPECT_EQ(Snapshot(false), referenceStored) << "the stored game is the settled table";
      ExpectCardsOk();
    }
  }
}

// A new game paused while its cards are still being dealt is a game to
// continue: the deal ends at once and the table is stored.
TEST_F(SavedGameTiming, APauseDuringTheInitialDealKeepsTheNewGame) {
  page->NewRandomGame(false);
  driver->Wait(3.f);
  const std::string reference = Snapshot(false);
  for (int frames : {0, 1, 30, 100}) {
    SCOPED_TRACE(std::to_string(frames) + " frames into the deal");
    Close();
    Open();
    page->NewRandomGame(false);
    driver->Frames(frames);
    Pause();
    EXPECT_EQ(page->State(), profile::GameState::Playing);
    EXPECT_TRUE(profile::GameData::Instance().IsContinue);
    driver->Wait(3.f);
    EXPECT_EQ(Snapshot(false), reference);
    Close();
    Open(true);
    driver->Wait(0.5f);
    EXPECT_EQ(Snapshot(false), reference) << "the next start continues the new game";
    ExpectCardsOk();
  }
}

TEST_F(SavedGameTiming, StoppingBeforeTheFirstFrameKeepsTheStoredGame) {
  Continue(RunByMove());
  std::string err;
  ASSERT_TRUE(driver->Drag(6, -1, 3, err)) << err;
  driver->Wait(2.f);
  RestartApp();
  const std::string stored = Snapshot(false);
  ASSERT_EQ(driver->State()["removedRuns"], 1);
  // A start that is stopped (pause, then quit) before its first frame.
  Close();
  profile::GameData::ResetInstance();
  profile::CommonSetting::ResetInstance();
  profile::PlayerData::ResetInstance();
  world = std::make_unique<engine::World>();
  EnsureGameServices(*world, QUENBY_RESOURCE_DIR);
  world->Service<engine::Screen>().SetSize(720, 1280);
  page = BuildGameScene(*world);
  page->SaveAllRecords();
  world->Service<engine::AppLifecycle>().Pause();
  world->Service<engine::AppLifecycle>().Quit();
  page->SaveAllRecords();
  Close();
  Open(true);
  EXPECT_EQ(Snapshot(false), stored);
  ExpectCardsOk();
}

TEST_F(SavedGameTiming, UndoingADealThatRemovedRunsRestoresTheTableBeforeIt) {
  Continue(TwoRunsByDeal());
  const std::string before = Snapshot();
  std::string err;
  int lastScore = page->score;
  for (int cycle = 0; cycle < 3; ++cycle) {
    SCOPED_TRACE("cycle " + std::to_string(cycle));
    ASSERT_TRUE(driver->Stock(err)) << err;
    driver->Wait(2.5f);
    ASSERT_EQ(page->RemovedRuns(), 2);
    ASSERT_TRUE(driver->Undo(err)) << err;
    driver->Wait(2.f);
    EXPECT_EQ(page->RemovedRuns(), 0);
    EXPECT_EQ(page->washedCardsList.size(), 20u) << "the deal went back into the stock";
    EXPECT_TRUE(page->StepActions.empty()) << "no record of the deal or its removals is left";
    EXPECT_FALSE(page->btnPopStep->Interactable());
    // Every point the deal gave is taken back, and the undo costs what the
    // undo of any deal costs (5 for the press, then 100 back and 5 given,
    // each change floored at 0): a cycle never gains points.
    EXPECT_EQ(page->score, std::max(0, lastScore - 105) + 5);
    EXPECT_EQ(profile::GameData::Instance().score, page->score);
    lastScore = page->score;
    // The columns are those before the deal.
    const auto now = driver->State();
    EXPECT_NE(before.find("columns=" + now["columns"].dump()), std::string::npos);
    EXPECT_NE(before.find("stock=" + now["stock"].dump()), std::string::npos);
    ExpectCardsOk();
  }
}

TEST_F(SavedGameTiming, TheLossCheckWaitsForTheRemovalAndItsTurnUp) {
  // The last stock deal drops A♠ on K♠..2♠; after the removal and its turn-up
  // the table has no move left, and only then does the game-over panel open.
  Continue({{"#QD KS QS JS 10S 9S 8S 7S 6S 5S 4S 3S 2S", "9D", "9H", "9C", "10H", "9D", "9H", "9C", "10C", "10D"},
            10, {}, "8H 5C AS AC AC AD AD AH AH AS"});
  std::string err;
  ASSERT_TRUE(driver->Stock(err)) << err;
  driver->Frames(2);
  EXPECT_FALSE(page->LostShown()) << "the run is still waiting for its removal";
  driver->Wait(0.5f);
  EXPECT_EQ(page->RemovedRuns(), 1);
  EXPECT_FALSE(page->LostShown()) << "the turn-up has not happened yet";
  driver->Wait(1.f);
  EXPECT_TRUE(page->LostShown());
  EXPECT_FALSE(page->DealCardsTotalList[0].back()->IsBack());

  // A drag completing a run with the stock empty: after the removal the
  // uncovered 10♦ takes the 9♣, so the game is not lost.
  Continue({{"AC", "AD", "KH", "9C KH QH JH 10H 9H 8H 7H 6H 5H 4H 3H 2H", "KC", "KD", "10D AH", "KS", "KC", "KD"}, 0});
  ASSERT_TRUE(driver->Drag(6, -1, 3, err)) << err;
  driver->Frames(2);
  EXPECT_FALSE(page->LostShown());
  driver->Wait(2.f);
  EXPECT_EQ(page->RemovedRuns(), 1);
  EXPECT_FALSE(page->LostShown()) << "9C can go on 10D";
}

}  // namespace
}  // namespace game
