/*
 * Sends text commands to a running game page through CommandMode and checks both the replies and
 * what happened on the table. A case runs a command, lets the driver wait until the deal or move
 * has ended, then searches the JSON text of the reply or state, or looks directly at the page and
 * the profile singletons. Cases that load a scene or restart the program get a new page, so they
 * ask NewGamePage::Instance() again and leave the fixture's `page` pointer alone.
 */
#include "PageFixture.h"

#include "engine/app/CommandMode.h"
#include "game/GameCommands.h"
#include "profile/GameDataText.h"

namespace game {
namespace {

using test::PageFixture;

class Commands : public PageFixture {
 protected:
  // The base call comes first because it creates the world that the command service is placed in.
  void SetUp() override {
    PageFixture::SetUp();
    cmd = world->EmplaceService<engine::CommandMode>();
    RegisterGameCommands(*world);
  }
  std::string Run(const std::string& line) { return cmd->Execute(line); }
  std::string State() { return engine::DumpLine(cmd->State()); }
  engine::CommandMode* cmd = nullptr;
};

TEST_F(Commands, ARecordedDealIsPlayedThroughTheCommands) {
  // The picker returns the low bound each time, so the wash gives the same order on every run and
  // the expected cards can be read from `order`.
  auto order = WashCards(BuildDeck(1), [](int lo, int) { return lo; });
  EXPECT_NE(Run("deal " + DealText(order)).find("\"recorded\":true"), std::string::npos);
  // The initial deal takes 54 * 0.03 = 1.62 s; a shorter wait would find the state still at Start.
  driver->Wait(2);
  // Entry 103 is the first card dealt: the back card of column 0.
  const std::string state = State();
  const std::string first = "\"columns\":[[{\"card\":\"" + std::to_string(order[103].number) + "|Spade\",\"back\":true}";
  EXPECT_NE(state.find(first), std::string::npos) << state.substr(0, 400);
  EXPECT_NE(state.find("\"state\":\"Playing\""), std::string::npos);
  EXPECT_NE(state.find("\"cardsOk\":true"), std::string::npos);
  EXPECT_NE(Run("stock").find("\"ok\":true"), std::string::npos);
  driver->Wait(0.5f);
  // The stock deal leaves one undo record, whose source -2 is the column number that stock cards
  // also carry in a saved game.
  EXPECT_NE(State().find("\"undo\":\"-2_-1_10_False\""), std::string::npos);
  EXPECT_NE(Run("press 3 99").find("\"ok\":false"), std::string::npos);
  EXPECT_NE(Run("set TapToMove maybe").find("\"ok\":false"), std::string::npos);
  EXPECT_NE(Run("set PlayCardMode 2").find("\"ok\":true"), std::string::npos);
  EXPECT_EQ(profile::CommonSetting::Instance().PlayCardMode, 2);
  // One card less leaves 103 entries, which is no full deck, so the reply must say that the
  // recorded order was not used.
  order.pop_back();
  EXPECT_NE(Run("deal " + DealText(order)).find("\"recorded\":false"), std::string::npos);
}

// Commands read before the first frame of a first start: the page's guide
// deal must not replace the deal they asked for.
TEST_F(Commands, ADealAskedBeforeTheFirstFrameIsKept) {
  for (const char* line : {"new", "deal"}) {
    SCOPED_TRACE(line);
    // Cleared on each pass, because the command of the pass before has set it to true again.
    profile::PlayerData::Instance().NotFirstGame = false;
    world->RegisterScene("NewMain", [](engine::World& w) { BuildGameScene(w); });
    world->LoadSceneNow("NewMain");
    ASSERT_NE(NewGamePage::Instance(), nullptr);
    // Loading builds the page but runs no frame, so the command below reaches a page that exists
    // and has not started.
    ASSERT_FALSE(NewGamePage::Instance()->PageStarted());
    const auto order = WashCards(BuildDeck(4), [](int lo, int) { return lo; });
    Run(std::string(line) == "new" ? "new" : "deal " + DealText(order));
    driver->Wait(2.2f);
    NewGamePage& now = *NewGamePage::Instance();
    EXPECT_TRUE(profile::PlayerData::Instance().NotFirstGame);
    EXPECT_EQ(profile::GameData::Instance().cardMode, 4);
    int hearts = 0;
    for (const auto& column : now.DealCardsTotalList)
      for (const PokerCard* card : column) hearts += card->CardSuit == 1;
    for (const PokerCard* card : now.washedCardsList) hearts += card->CardSuit == 1;
    // Four suits mean two copies of each card, so 2 * 13 = 26 Hearts over columns and stock; a
    // one-suit deck of Spades would give 0.
    EXPECT_EQ(hearts, 26);
    // "new" washes at random, so only "deal" has a known order to compare with the one kept for a
    // restart.
    if (std::string(line) == "deal")
      EXPECT_EQ(profile::DealOrderText(profile::GameData::Instance().PokerCardsListForRestart), DealText(order));
  }
}

TEST_F(Commands, RestartAppContinuesTheSavedGame) {
  world->RegisterScene("NewMain", [](engine::World& w) { BuildGameScene(w); });
  world->LoadSceneNow("NewMain");
  driver->Wait(0.5f);
  Run("new");
  driver->Wait(2.2f);
  Run("stock");
  driver->Wait(0.5f);
  EXPECT_NE(Run("restart-app").find("\"ok\":true"), std::string::npos);
  NewGamePage* again = NewGamePage::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->State(), profile::GameState::Playing);
  // 50 cards after the initial deal less the 10 of the stock deal; a fresh deal in place of the
  // saved game would show 50 and no step to undo.
  EXPECT_EQ(again->washedCardsList.size(), 40u);
  ASSERT_EQ(again->StepActions.size(), 1u);
  std::string why;
  EXPECT_TRUE(again->CheckCardInvariant(&why)) << why;
}

// The points in `state` are where a player's pointer must go: a run carried
// by plain pointer presses from a card's point to a column's landing point
// moves, a tap on the stock's point deals, a tap on the undo point takes the
// move back.
TEST_F(Commands, ThePointsOfTheStateAreWhereAPointerPlays) {
  auto order = WashCards(BuildDeck(1), [](int lo, int) { return lo; });
  Run("deal " + DealText(order));
  driver->Wait(2);
  NewGamePage& page = *NewGamePage::Instance();
  // Runs one frame after each pointer command, so press, moves and release arrive in separate
  // frames as they would from a real pointer.
  auto pointer = [&](const char* what, const engine::Json& p) {
    Run(std::string(what) + " " + std::to_string(p[0].get<double>()) + " " + std::to_string(p[1].get<double>()));
    driver->Frames(1);
  };
  // Which move is legal depends on the deal, so the pairs of columns are tried in turn until one
  // drop is accepted.
  bool moved = false;
  for (int from = 0; from < 10 && !moved; ++from) {
    for (int to = 0; to < 10 && !moved; ++to) {
      if (to == from) continue;
      // Read anew for each try, so that the drag starts from where the cards lie now.
      const engine::Json points = cmd->State()["table"]["points"];
      ASSERT_EQ(points["columns"].size(), 10u);
      ASSERT_EQ(points["columns"][from].size(), page.DealCardsTotalList[from].size());
      const engine::Json a = points["columns"][from].back(), b = points["landing"][to];
      const PokerCard* card = page.DealCardsTotalList[from].back();
      const int steps = profile::GameData::Instance().steps;
      pointer("press", a);
      // Eight equal steps along the straight line: from x = 100 to x = 180 the moves go to 110,
      // 120 and so on, and the last one lies exactly on the landing point.
      for (int i = 1; i <= 8; ++i) {
        engine::Json m = engine::Json::array();
        m.push_back(a[0].get<double>() + (b[0].get<double>() - a[0].get<double>()) * i / 8);
        m.push_back(a[1].get<double>() + (b[1].get<double>() - a[1].get<double>()) * i / 8);
        pointer("move", m);
      }
      pointer("release", b);
      driver->Wait(0.5f);
      // A changed step count is the sign of an accepted drop; otherwise the card must have gone
      // back to its own column.
      if (profile::GameData::Instance().steps != steps) {
        moved = true;
        EXPECT_EQ(page.DealCardsTotalList[to].back(), card);
      } else {
        EXPECT_EQ(page.DealCardsTotalList[from].back(), card);
      }
    }
  }
  EXPECT_TRUE(moved);
  const size_t stock = page.washedCardsList.size();
  const engine::Json points = cmd->State()["table"]["points"];
  pointer("press", points["stock"]);
  pointer("release", points["stock"]);
  driver->Wait(1.5f);
  EXPECT_EQ(page.washedCardsList.size(), stock - 10);
  // Counted after the stock deal, so the undo must remove that deal's record and return its ten
  // cards, leaving the earlier run move in place.
  const size_t undos = page.StepActions.size();
  pointer("press", points["undo"]);
  pointer("release", points["undo"]);
  driver->Wait(1.5f);
  EXPECT_EQ(page.StepActions.size(), undos - 1);
  EXPECT_EQ(page.washedCardsList.size(), stock);
}

}  // namespace
}  // namespace game
