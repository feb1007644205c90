/*
 * Checks the compact texts in which a saved game keeps its cards, undo steps and deal order, and
 * then the GameData record that holds them. The text tests need no store; the record tests save,
 * drop the instance and let Instance() load again. A record that can't be read as a whole yields a
 * fresh game and leaves the stored text alone. Loading also consults CommonSetting, whose
 * Version203 flag decides whether a saved game is kept.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ProfileFixture.h"
#include "profile/GameData.h"
#include "profile/GameDataText.h"
#include "profile/PreferenceKeys.h"
#include "profile/TextParse.h"

using namespace profile;

namespace {

class GameDataTest : public profile_test::ProfileTest {};

// Builds a card in one expression; the position is left at the origin where a test doesn't care
// about it.
PokerCardOptions Card(int id, Suit suit, int number, int column, bool back, engine::Vec3 pos = {}) {
  PokerCardOptions c;
  c.Id = id;
  c.CardSuit = suit;
  c.CardNumber = number;
  c.CardColumn = column;
  c.Isback = back;
  c.CardPosition = pos;
  return c;
}

TEST(GameDataTextTest, CardTexts) {
  struct Case {
    PokerCardOptions card;
    const char* text;
  } cases[] = {
      {Card(0, Suit::Spade, 13, -2, true, {-201, 126, 0}), "0_0_13_-2_True_-201_126_0"},
      {Card(5, Suit::Diamond, 1, 9, false, {12.5f, -0.25f, 3}), "5_3_1_9_False_12.5_-0.25_3"},
      {Card(12, Suit::Heart, 7, 11, false, {0.1f, 1234567.f, -0.f}), "12_1_7_11_False_0.1_1234567_0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.card.ToString(), c.text);
    EXPECT_EQ(PokerCardOptions::StringToPokerCard(c.text), c.card) << c.text;
  }
  // The suit may also be a name; truth values in any case.
  EXPECT_EQ(PokerCardOptions::StringToPokerCard("3_Club_4_2_tRUE_1_2_3"),
            Card(3, Suit::Club, 4, 2, true, {1, 2, 3}));
  // Refused are missing pieces, a suit of 7, a truth value other than true or false, and numbers
  // that don't parse to their end, such as "0,5" with a comma.
  for (const char* bad : {"", "1_2_3", "1_7_3_4_True_0_0_0", "1_0_3_4_yes_0_0_0", "1_0_3_4_True_0_0_x",
                          "a_0_3_4_True_0_0_0", "1_0_3_4_True_0,5_0_0"})
    EXPECT_FALSE(PokerCardOptions::StringToPokerCard(bad)) << bad;
}

TEST(GameDataTextTest, StepAndDealTexts) {
  struct Case {
    UserStepAction step;
    const char* text;
  } steps[] = {{{3, 7, 2, true}, "3_7_2_True"}, {{-2, -1, 10, false}, "-2_-1_10_False"}, {{5, 11, 13, false}, "5_11_13_False"}};
  for (const auto& c : steps) {
    EXPECT_EQ(c.step.ToString(), c.text);
    EXPECT_EQ(UserStepAction::StringToStepAction(c.text), c.step);
  }
  EXPECT_EQ(UserStepAction::StringToStepAction("1_2_3_false"), (UserStepAction{1, 2, 3, false}));
  for (const char* bad : {"", "1_2_3", "1_2_x_True", "1_2_3_maybe"}) EXPECT_FALSE(UserStepAction::StringToStepAction(bad)) << bad;

  // Here the suit is written by name, unlike in the card texts. Reading accepts the number as
  // well, but only within the four suits.
  EXPECT_EQ((PokerCardsForRestart{13, Suit::Spade}).ToString(), "13|Spade");
  EXPECT_EQ(PokerCardsForRestart::StringToPokerCardsForRestart("1|Diamond"), (PokerCardsForRestart{1, Suit::Diamond}));
  EXPECT_EQ(PokerCardsForRestart::StringToPokerCardsForRestart("12|1"), (PokerCardsForRestart{12, Suit::Heart}));
  for (const char* bad : {"", "13", "13|Joker", "x|Spade", "13|4"})
    EXPECT_FALSE(PokerCardsForRestart::StringToPokerCardsForRestart(bad)) << bad;
}

TEST(GameDataTextTest, TableWithAnEmptyColumnIsTwelvePieces) {
  // List 0 holds the stock with column -2, lists 1 to 10 hold columns 0 to 9, and list 11 holds
  // the removed cards.
  PokerCardOptionsTable table(12);
  table[0] = {Card(0, Suit::Spade, 1, -2, true), Card(1, Suit::Heart, 2, -2, true)};
  table[1] = {Card(0, Suit::Club, 3, 0, false)};
  // table[2] (column 1) stays empty.
  for (int c = 3; c <= 10; ++c) table[c] = {Card(0, Suit::Spade, c, c - 1, false)};
  const std::string text = TableText(table);
  const auto pieces = SplitText(text, '&');
  // The closing "&" of the last list leaves one more, empty piece when the text is split. A reader
  // that took it for a list would end with thirteen.
  ASSERT_EQ(pieces.size(), 13u);  // twelve pieces, each closed by "&"
  EXPECT_EQ(text.back(), '&');
  EXPECT_EQ(pieces[0], "0_0_1_-2_True_0_0_0|1_1_2_-2_True_0_0_0");
  // An empty column keeps its piece; without it, all later columns would move one place to the
  // left.
  EXPECT_EQ(pieces[2], "");
  EXPECT_EQ(pieces[11], "");  // nothing removed yet
  PokerCardOptionsTable back;
  std::string error;
  ASSERT_TRUE(ParseTableText(text, back, error)) << error;
  EXPECT_EQ(back, table);
  // Saving what was read gives the same text: no list is added per save.
  EXPECT_EQ(TableText(back), text);
}

TEST(GameDataTextTest, DamagedPiecesLeaveNothing) {
  PokerCardOptionsTable table;
  std::vector<UserStepAction> steps;
  std::vector<PokerCardsForRestart> order;
  std::string error;
  // The first card is good, yet the table must come back empty: a list is either read completely
  // or not at all. The error names the piece that failed.
  EXPECT_FALSE(ParseTableText("0_0_1_-2_True_0_0_0|broken&&", table, error));
  EXPECT_NE(error.find("broken"), std::string::npos);
  EXPECT_TRUE(table.empty());
  // The doubled "|" leaves an empty piece, which counts as damage. Only a text that is empty as a
  // whole means an empty list.
  EXPECT_FALSE(ParseStepText("3_7_2_True||-2_-1_10_False", steps, error));
  EXPECT_TRUE(steps.empty());
  EXPECT_FALSE(ParseDealOrderText("13|Spade_1|Nope", order, error));
  EXPECT_TRUE(order.empty());
  // Empty texts are empty lists.
  EXPECT_TRUE(ParseTableText("", table, error) && table.empty());
  EXPECT_TRUE(ParseStepText("", steps, error) && steps.empty());
  EXPECT_TRUE(ParseDealOrderText("", order, error) && order.empty());
}

// A game in progress with a full table, undo list and deal order.
void FillGame(GameData& g) {
  // Must come first, since it clears the state, steps, score and time that are set below.
  g.Intial();
  g.cardMode = 2;
  g.state = GameState::Playing;
  g.IsContinue = true;
  g.steps = 41;
  g.score = 377;
  g.playTimeShow = "00:12:03";
  g.playTotalTime = 723;
  g.WinningDeal = true;
  g.WinningDealNumber = "1234";
  g.DailyChallenge = true;
  g.DailyDateTime = DateTime::FromParts(2026, 12, 20);
  g.PokerCardOptionsLists.assign(12, {});
  for (int i = 0; i < 104; ++i) {
    // Cards 0 to 49 go to the stock, 50 to 90 go round the ten columns and 91 to 103 are the
    // removed run. For example, i = 57 gives list 1 + 7 = 8, which is column 7.
    const int list = i < 50 ? 0 : (i < 91 ? 1 + (i - 50) % 10 : 11);
    // The id is the list's size before the push, so it equals the card's index within its list.
    g.PokerCardOptionsLists[list].push_back(Card(static_cast<int>(g.PokerCardOptionsLists[list].size()),
                                                 static_cast<Suit>(i % 2), i % 13 + 1, list == 0 ? -2 : (list == 11 ? 11 : list - 1),
                                                 list == 0, {-201.5f + i, 126, 0}));
    g.PokerCardsListForRestart.push_back({i % 13 + 1, static_cast<Suit>(i % 2 ? 1 : 0)});
  }
  for (int i = 0; i < 300; ++i) g.stepActions.push_back({i % 10, (i + 3) % 10, i % 5 + 1, i % 3 == 0});
}

TEST_F(GameDataTest, SavedGameReadsBackFieldByField) {
  FillGame(GameData::Instance());
  GameData::Instance().SaveData();
  // A copy, taken before the reset, to compare the loaded lists with.
  const GameData saved = GameData::Instance();
  GameData::ResetInstance();
  const GameData& g = GameData::Instance();
  EXPECT_EQ(g.cardMode, 2);
  EXPECT_EQ(g.state, GameState::Playing);
  EXPECT_TRUE(g.IsContinue);
  EXPECT_EQ(g.steps, 41);
  EXPECT_EQ(g.score, 377);
  EXPECT_EQ(g.playTimeShow, "00:12:03");
  EXPECT_EQ(g.playTotalTime, 723);
  EXPECT_TRUE(g.WinningDeal);
  EXPECT_EQ(g.WinningDealNumber, "1234");
  EXPECT_TRUE(g.DailyChallenge);
  EXPECT_EQ(g.DailyDateTime, saved.DailyDateTime);
  EXPECT_EQ(g.PokerCardOptionsLists, saved.PokerCardOptionsLists);
  EXPECT_EQ(g.stepActions, saved.stepActions);
  EXPECT_EQ(g.PokerCardsListForRestart, saved.PokerCardsListForRestart);
  // The deal order is 104 "number|suit" pieces joined by 103 "_".
  const std::string& order = g.PokerCardsForRestartStringList;
  EXPECT_EQ(std::count(order.begin(), order.end(), '_'), 103);
  // Two pieces of eight characters each, which shows both the separator and the order of the deal.
  EXPECT_EQ(order.substr(0, 16), "1|Spade_2|Heart_");
}

TEST_F(GameDataTest, EmptyUndoListIsAnEmptyText) {
  GameData& g = GameData::Instance();
  g.stepActions.clear();
  g.SaveData();
  // The element is written even when the list is empty.
  EXPECT_NE(StoredXml(PreferenceKeys::GameData).find("<StepActionList />"), std::string::npos);
  GameData::ResetInstance();
  EXPECT_TRUE(GameData::Instance().stepActions.empty());
}

TEST_F(GameDataTest, UnreadableRecordsGiveAFreshGameAndStayStored) {
  // Begins a record with IsContinue set to true. Since the cases below expect false, the fields
  // read before the damage must be dropped too.
  const std::string goodHead = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<GameData>\n  <IsContinue>true</IsContinue>\n";
  struct Case {
    const char* what;
    std::string stored;  // raw store text
  } cases[] = {
      {"too short", "abc"},
      {"not an envelope", std::string(40, '*')},
      {"not the record", Security::Encrypt("<PlayerData />")},
      {"not XML", Security::Encrypt("plain words")},
      {"damaged card", Security::Encrypt(goodHead + "  <PokerCardOptionsStringList>0_0_1_-2_X_0_0_0&amp;</PokerCardOptionsStringList>\n</GameData>")},
      {"damaged step", Security::Encrypt(goodHead + "  <StepActionList>1_2_3</StepActionList>\n</GameData>")},
      {"damaged deal", Security::Encrypt(goodHead + "  <PokerCardsForRestartStringList>13|Spade_14</PokerCardsForRestartStringList>\n</GameData>")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameData::ResetInstance();
    store_->SetString(PreferenceKeys::GameData, c.stored);
    // The error count keeps growing across the cases, so each one compares with its own start.
    const int before = Errors();
    const GameData& g = GameData::Instance();
    EXPECT_GT(Errors(), before);
    EXPECT_FALSE(g.IsContinue);
    EXPECT_EQ(g.state, GameState::LevelClear);
    EXPECT_EQ(g.playTimeShow, "00:00:00");
    EXPECT_TRUE(g.PokerCardOptionsLists.empty());
    // The unreadable text stays in the store; loading doesn't replace it with the fresh game.
    EXPECT_EQ(store_->GetString(PreferenceKeys::GameData), c.stored);
  }
}

TEST_F(GameDataTest, IntialKeepsTheDealAndTheVariant) {
  GameData& g = GameData::Instance();
  FillGame(g);
  // FillGame leaves these two flags alone, so they are set here to show that Intial clears them.
  g.StartCalcTime = true;
  g.IsRestart = true;
  g.Intial();
  EXPECT_EQ(g.state, GameState::LevelClear);
  EXPECT_EQ(g.steps, 0);
  EXPECT_EQ(g.score, 0);
  EXPECT_EQ(g.playTotalTime, 0);
  EXPECT_EQ(g.playTimeShow, "00:00:00");
  EXPECT_FALSE(g.StartCalcTime || g.IsContinue || g.IsRestart);
  EXPECT_EQ(g.cardMode, 2);
  EXPECT_TRUE(g.DailyChallenge && g.WinningDeal);
  EXPECT_EQ(g.WinningDealNumber, "1234");
  EXPECT_EQ(g.DailyDateTime, DateTime::FromParts(2026, 12, 20));
  // The deal order outlives Intial, together with the variant and the daily and winning deal
  // details.
  EXPECT_EQ(g.PokerCardsListForRestart.size(), 104u);
}

TEST_F(GameDataTest, FirstStartOfThisVersionDropsAnOlderSavedGame) {
  for (bool version203 : {false, true}) {
    SCOPED_TRACE(version203);
    profile_test::ForgetRecords();
    // A separate object rather than the shared instance; it saves to the same record, which
    // Instance() reads below.
    GameData g;
    FillGame(g);
    g.SaveData();
    CommonSetting s;
    s.Intial();
    s.Version203 = version203;
    s.SaveData();
    // Both records must be read from the store again, or the flag and the game just saved would
    // not be seen.
    profile_test::ForgetRecords();
    const GameData& loaded = GameData::Instance();
    // With the flag unset the game in progress is dropped, but the variant in cardMode stays.
    EXPECT_EQ(loaded.IsContinue, version203);
    EXPECT_EQ(loaded.state, version203 ? GameState::Playing : GameState::LevelClear);
    EXPECT_EQ(loaded.cardMode, 2);
    // Loading the game has raised the flag, so the next start keeps its saved game.
    EXPECT_TRUE(CommonSetting::Instance().Version203);
  }
}

TEST_F(GameDataTest, FreshRecordHasEmptyLists) {
  const GameData& g = GameData::Instance();
  EXPECT_TRUE(g.PokerCardsListForRestart.empty());
  EXPECT_TRUE(g.PokerCardOptionsLists.empty());
  EXPECT_TRUE(g.stepActions.empty());
  EXPECT_EQ(g.state, GameState::LevelClear);
  EXPECT_FALSE(store_->HasKey(PreferenceKeys::GameData));  // reading never writes
}

}  // namespace
