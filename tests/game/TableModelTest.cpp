/*
 * Plays small hand-written tables through TableModel and checks the cards, score, move count and
 * undo records after each kind of action. A step record reads as source, target, card count and
 * whether a card was turned up; -2 to -1 stands for a stock deal and target 11 for a removed run.
 * Removals are recorded after the move or deal that caused them, and Undo depends on that order.
 * The last test covers the time text of AppGameHelper.
 */
#include <gtest/gtest.h>

#include "TableFixtures.h"
#include "game/AppGameHelper.h"
#include "game/rules/TableModel.h"

namespace game {
namespace {
using test::Col;

// A table from ten column texts and a stock text (bottom first).
int gTotal = 0;  // cards of the last table built

// Builds the model and numbers its cards last, once every card is in place. Stock cards are turned
// face down here, so stock texts need no '#'. gTotal is overwritten on each call, so it belongs to
// the latest table only.
TableModel Table(std::array<std::string, 10> cols, const std::string& stock = "") {
  TableModel m;
  for (int c = 0; c < 10; ++c) m.columns[c] = Col(cols[c]);
  m.stock = Col(stock);
  for (auto& s : m.stock) s.isBack = true;
  gTotal = test::NumberCards(m);
  return m;
}

// Columns that offer no move among themselves: each shows a 2D, and no 2 goes onto another 2. None
// is empty, so a stock deal is not refused either.
std::array<std::string, 10> Filler() {
  std::array<std::string, 10> a;
  a.fill("#2C 2D");
  return a;
}

TEST(TableModel, PartialAndWholeRunMoves) {
  auto cols = Filler();
  cols[0] = "#5C 8S 7S 6S";
  cols[1] = "#3D 7H";
  cols[2] = "#3D 9D";
  TableModel m = Table(cols);
  EXPECT_FALSE(m.CanLift(0, 0));
  // The lift starts at 8S, but Move tries the run's shorter ends too and returns how many cards
  // went. The target's suit need not match: 6S goes onto 7H.
  EXPECT_EQ(m.Move(0, 1, 1), 1) << "only 6S fits on the 7";
  EXPECT_EQ(m.columns[0].size(), 3u);
  EXPECT_EQ(m.steps.back(), (StepRecord{0, 1, 1, false}));
  EXPECT_EQ(m.moves, 1);
  EXPECT_EQ(m.score, 0);
  EXPECT_EQ(m.Move(0, 1, 2), 2) << "8S 7S onto the 9 and the face-down 5C turns up";
  EXPECT_EQ(m.steps.back(), (StepRecord{0, 2, 2, true}));
  EXPECT_FALSE(m.columns[0].back().isBack);
  EXPECT_EQ(m.score, 10);
  // 7H and 6S differ in suit, so the liftable run of column 1 starts at index 2 and a lift from
  // index 1 moves nothing.
  EXPECT_EQ(m.Move(1, 1, 2, true), 0) << "7H lies above the liftable run";
  EXPECT_EQ(m.Move(1, 2, 2, true), 1) << "6S whole onto 7S";
}

TEST(TableModel, EmptyColumnTakesTheWholeRun) {
  auto cols = Filler();
  cols[0] = "#5C 8S 7S 6S";
  cols[4] = "";
  TableModel m = Table(cols);
  EXPECT_EQ(m.Move(0, 1, 4), 3);
  EXPECT_EQ(m.columns[4].size(), 3u);
  EXPECT_EQ(m.steps.back(), (StepRecord{0, 4, 3, true}));
  EXPECT_EQ(m.score, 10);
  std::string why;
  EXPECT_TRUE(m.CheckInvariant(&why, gTotal)) << why;
}

TEST(TableModel, CompletedRunIsRemovedEvenUnderMoreCards) {
  auto cols = Filler();
  cols[3] = "#4D 9C " + test::RunText(13, 2, 'H');
  cols[6] = "#5C AH";
  TableModel m = Table(cols);
  // The Ace completes King to Ace in column 3, and the 13 cards leave at once, so only 4D and 9C
  // remain there.
  EXPECT_EQ(m.Move(6, 1, 3), 1);
  EXPECT_EQ(m.RemovedRuns(), 1);
  ASSERT_EQ(m.columns[3].size(), 2u);
  EXPECT_EQ(m.collected.front().number, 1) << "stored Ace first";
  EXPECT_EQ(m.collected.back().number, 13);
  // move (+10 turn-up of 5C), removal +130.
  EXPECT_EQ(m.score, 140);
  ASSERT_EQ(m.steps.size(), 2u);
  EXPECT_EQ(m.steps[0], (StepRecord{6, 3, 1, true}));
  // The flag is false because the 9C under the run was already face up.
  EXPECT_EQ(m.steps[1], (StepRecord{3, 11, 13, false}));
  EXPECT_TRUE(m.CheckInvariant(nullptr, gTotal));
}

TEST(TableModel, OneStockDealCanCompleteTwoRuns) {
  auto cols = Filler();
  cols[2] = "#6D " + test::RunText(13, 2, 'S');
  cols[8] = test::RunText(13, 2, 'D');
  // Stock bottom first; the top ten go to columns 0..9 in order.
  std::string stock = "9C 9C ";
  const char* top[10] = {"3C", "3C", "AS", "3C", "3C", "3C", "3C", "3C", "AD", "3C"};
  // The back of the stock is dealt first, so the ten texts are appended from column 9 down to
  // column 0. The two 9C at the bottom stay in the stock.
  for (int c = 9; c >= 0; --c) stock += std::string(top[c]) + " ";
  TableModel m = Table(cols, stock);
  EXPECT_EQ(m.StockDeal(false), StockDealResult::Dealt);
  EXPECT_EQ(m.RemovedRuns(), 2);
  // Each removal gives 130. Only column 2 has a face-down card under its run, which adds 10;
  // column 8 held nothing but the run and ends up empty.
  EXPECT_EQ(m.score, 130 + 130 + 10);
  ASSERT_EQ(m.steps.size(), 3u);
  EXPECT_EQ(m.steps[0], (StepRecord{-2, -1, 10, false}));
  EXPECT_EQ(m.steps[1], (StepRecord{2, 11, 13, true}));
  EXPECT_EQ(m.steps[2], (StepRecord{8, 11, 13, false}));
  // The deal counts as one move, and the two removals it causes add none.
  EXPECT_EQ(m.moves, 1);
  EXPECT_TRUE(m.CheckInvariant(nullptr, gTotal));
}

TEST(TableModel, StockDealIsRefusedWithAnEmptyColumnUnlessUnlimited) {
  auto cols = Filler();
  cols[5] = "";
  std::string stock;
  for (int i = 0; i < 10; ++i) stock += "4H ";
  TableModel m = Table(cols, stock);
  EXPECT_EQ(m.StockDeal(false), StockDealResult::EmptyColumn);
  // A refused deal must leave no record, or a later undo would take back ten cards that were never
  // dealt.
  EXPECT_TRUE(m.steps.empty());
  EXPECT_EQ(m.StockDeal(true), StockDealResult::Dealt);
  EXPECT_EQ(m.columns[5].size(), 1u);
  EXPECT_EQ(m.StockDeal(true), StockDealResult::TooFew);
}

TEST(TableModel, UndoOfEachKindWithItsScore) {
  // Move undo that turns a card face down again: -15 in total.
  {
    auto cols = Filler();
    cols[0] = "#5C 8S";
    cols[1] = "9H";
    TableModel m = Table(cols);
    m.Move(0, 1, 1);
    EXPECT_EQ(m.score, 10);
    m.score = 40;
    EXPECT_TRUE(m.Undo());
    // 40 - 5 for the undo - 10 for turning 5C face down again = 25.
    EXPECT_EQ(m.score, 25);
    EXPECT_TRUE(m.columns[0].front().isBack);
    EXPECT_EQ(m.columns[0].size(), 2u);
    EXPECT_EQ(m.moves, 2) << "an undo counts as a move";
    EXPECT_TRUE(m.steps.empty());
    EXPECT_FALSE(m.Undo());
  }
  // Score 3, a move undo: 0, never negative; score 4 likewise.
  for (int start : {3, 4}) {
    auto cols = Filler();
    // 5C is face up here, so no turn-up is involved and the undo costs only 5, which is cut off at
    // 0.
    cols[0] = "5C 8S";
    cols[1] = "9H";
    TableModel m = Table(cols);
    m.Move(0, 1, 1);
    m.score = start;
    m.Undo();
    EXPECT_EQ(m.score, 0) << start;
  }
  // Stock deal undo: 120 -> 20 -> 25 -> 20, and the same cards return on top.
  {
    std::string stock;
    for (int i = 0; i < 20; ++i) stock += (i % 2 ? "4H " : "JD ");
    TableModel m = Table(Filler(), stock);
    const auto before = m.stock;
    m.StockDeal(false);
    m.score = 120;
    EXPECT_TRUE(m.Undo());
    EXPECT_EQ(m.score, 20);
    ASSERT_EQ(m.stock.size(), before.size());
    // The stock repeats two card texts, so only the ids show whether the cards came back in their
    // old order.
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(m.stock[i].id, before[i].id) << i;
    for (auto& c : m.stock) EXPECT_TRUE(c.isBack);
    m.StockDeal(false);
    EXPECT_EQ(m.columns[0].back().id, before.back().id);
  }
}

TEST(TableModel, RemovalUndoAlsoTakesBackTheCompletingMove) {
  auto cols = Filler();
  cols[3] = "#4D 9C " + test::RunText(13, 2, 'H');
  cols[6] = "#5C AH";
  TableModel m = Table(cols);
  m.Move(6, 1, 3);
  m.score = 500;
  const int movesBefore = m.moves;
  EXPECT_TRUE(m.Undo());
  // -5 -130 for the removal, -10 for the completing move turning 5C back.
  EXPECT_EQ(m.score, 355);
  // One Undo takes back both records, since a removal can't stand without the move that completed
  // the run.
  EXPECT_TRUE(m.steps.empty()) << "the list shrinks by two";
  EXPECT_EQ(m.moves, movesBefore + 1);
  EXPECT_EQ(m.collected.size(), 0u);
  EXPECT_EQ(m.columns[6].size(), 2u);
  EXPECT_EQ(m.columns[6].back().number, 1);
  EXPECT_TRUE(m.columns[6].front().isBack);
  EXPECT_EQ(m.columns[3].back().number, 2);
  EXPECT_TRUE(m.CheckInvariant(nullptr, gTotal));
}

TEST(TableModel, LostWhenTheStockIsEmptyAndNothingMoves) {
  auto cols = Filler();
  TableModel m = Table(cols);
  EXPECT_TRUE(m.IsLost());
  m.columns[4].clear();
  EXPECT_FALSE(m.IsLost()) << "an empty column is a move";
  // With ten cards in stock a deal is still possible, so the same stuck columns are not yet lost.
  m = Table(cols, "5S 5S 5S 5S 5S 5S 5S 5S 5S 5S");
  EXPECT_FALSE(m.IsLost());
}

TEST(TableModel, UndoListCheckFindsRecordsThatDoNotFit) {
  auto cols = Filler();
  cols[0] = "#5C 8S";
  cols[1] = "9H";
  TableModel m = Table(cols);
  m.Move(0, 1, 1);
  EXPECT_TRUE(m.UndoListFits());
  // Column 1 holds only 9H and 8S, so it can't give back nine cards.
  m.steps.push_back({4, 1, 9, false});
  EXPECT_FALSE(m.UndoListFits());
  m.steps.back() = {3, 11, 13, false};
  EXPECT_FALSE(m.UndoListFits()) << "nothing was removed";
}

TEST(AppGameHelper, CaculateTimeTruncates) {
  struct Case { float t; bool showHour; const char* text; };
  // Fractions are cut, not rounded: 3599.5 stays 59:59. From a full hour on, the hour appears even
  // when showHour is false, and negative times count as zero.
  const Case cases[] = {{0, false, "00:00"},   {0, true, "00:00:00"},   {59.9f, false, "00:59"},
                        {75.9f, false, "01:15"}, {3599.5f, false, "59:59"}, {3725, false, "01:02:05"},
                        {-3, false, "00:00"}};
  for (auto& c : cases) EXPECT_EQ(AppGameHelper::CaculateTime(c.t, c.showHour), c.text) << c.t;
}

}  // namespace
}  // namespace game
