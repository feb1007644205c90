/*
 * Checks the rules for lifting, dropping and completing runs, then the choice of a target for a
 * tap and for hints. Columns are written as short texts, back card first, with "#" for face down.
 * The liftable starts computed from a table feed both the tap and the hint search, so a case that
 * changes a column must compute them again before it asks. Filler columns end in cards that
 * neither take part in a move nor accept one.
 */
#include <gtest/gtest.h>

#include "TableFixtures.h"
#include "game/rules/HintSearch.h"
#include "game/rules/MoveRules.h"

namespace game {
namespace {
using test::Col;

// The result is the index where the run at the column's end begins: going back from the last card,
// each card must be face up, of the same suit and one higher. An empty column gives -1.
TEST(MoveRules, LiftableRunOfColumns) {
  struct Case { const char* column; int start; };
  const Case cases[] = {
      {"", -1},
      {"5D", 0},
      {"#4C 9H 8S 7S", 2},       // 9H breaks the suit: 8S 7S only
      {"#4C 8S 8S 7S", 2},       // equal numbers break the run
      {"#4C #8S 7S", 2},         // a face-down card breaks it
      {"7S 6H", 1},              // different suits: only the 6
      {"KS QS JS 10S 9S", 0},
      {"#KS QS JS 3S", 3},
  };
  for (auto& c : cases) EXPECT_EQ(LiftableStart(Col(c.column)), c.start) << c.column;
}

TEST(MoveRules, DropPermissionComparesNumbersOnly) {
  Columns cols;
  cols[0] = Col("9C");
  cols[1] = Col("7H");
  cols[2] = {};
  cols[3] = Col("6S");
  cols[4] = Col("8S 7S 6S");  // the source
  cols[5] = Col("5D");
  cols[6] = Col("KD");
  for (int c = 7; c < 10; ++c) cols[c] = Col("2C");
  Column run = Col("8S 7S 6S");
  // A column is allowed if some part of the run fits on it: 9C takes all three cards, 7H takes the
  // 6S alone, and an empty column takes the run. 6S would need a 5, which the run lacks.
  auto allowed = DropPermissions(cols, 4, run);
  const bool expect[10] = {true, true, true, false, false, false, false, false, false, false};
  for (int c = 0; c < 10; ++c) EXPECT_EQ(allowed[c], expect[c]) << c;
  // Without a source column nothing is allowed, not even the empty column.
  auto none = DropPermissions(cols, -1, run);
  for (bool a : none) EXPECT_FALSE(a);
}

TEST(MoveRules, FirstMovedIndexForPartialAndTotalMatch) {
  Column run = Col("8S 7S 6S");
  // Looks for the card one below the target's number: on a 7 the 6S at index 2 moves and 8S 7S
  // stay behind.
  EXPECT_EQ(FirstMovedIndex(run, 9, false), 0);
  EXPECT_EQ(FirstMovedIndex(run, 7, false), 2);
  EXPECT_EQ(FirstMovedIndex(run, 8, false), 1);
  EXPECT_EQ(FirstMovedIndex(run, 10, false), -1);
  // With the last argument true the whole run must move, so a match further in than index 0 counts
  // as none.
  EXPECT_EQ(FirstMovedIndex(run, 7, true), -1);
  EXPECT_EQ(FirstMovedIndex(run, 9, true), 0);
}

TEST(MoveRules, CompletedRunDetection) {
  EXPECT_TRUE(EndsWithCompletedRun(Col(test::RunText(13, 1, 'H'))));
  EXPECT_TRUE(EndsWithCompletedRun(Col("#3C 5D " + test::RunText(13, 1, 'H'))));
  EXPECT_FALSE(EndsWithCompletedRun(Col(test::RunText(12, 1, 'H'))));
  // Twelve matching cards are not enough: the King must share the suit and, in the next case, lie
  // face up.
  EXPECT_FALSE(EndsWithCompletedRun(Col("KS " + test::RunText(12, 1, 'H'))));
  EXPECT_FALSE(EndsWithCompletedRun(Col("#KH " + test::RunText(12, 1, 'H'))));
}

TEST(MoveRules, TapToMovePassesPreferKingRunsThenSuitThenAnyThenEmpty) {
  Columns cols;
  for (auto& c : cols) c = Col("#3C 3C");
  cols[0] = Col("6C");
  cols[2] = Col("6D");
  cols[7] = Col("KD QD JD 10D 9D 8D 7D 6D");
  cols[9] = Col("9S 5D");  // the source
  // The search gets the table as it is without the tapped card, so the source column now ends in
  // 9S.
  Columns rest = cols;
  rest[9].pop_back();
  auto starts = AllLiftableStarts(rest);
  const CardFace five = test::Card("5D");
  // Columns 0, 2 and 7 all end in a 6. Column 7 wins because its Diamonds reach up to the King;
  // each later step takes away the current winner to show the next choice.
  EXPECT_EQ(TapToMoveTarget(rest, starts, five, 9), 7);
  rest[7] = Col("3S");
  starts = AllLiftableStarts(rest);
  EXPECT_EQ(TapToMoveTarget(rest, starts, five, 9), 2);
  rest[2] = Col("3S");
  starts = AllLiftableStarts(rest);
  EXPECT_EQ(TapToMoveTarget(rest, starts, five, 9), 0);
  rest[0] = Col("3S");
  rest[4] = {};
  rest[6] = {};
  starts = AllLiftableStarts(rest);
  // Columns 4 and 6 are both empty, and the lower index is taken.
  EXPECT_EQ(TapToMoveTarget(rest, starts, five, 9), 4);
  // A King goes to the lowest empty column other than its own, else nowhere.
  const CardFace king = test::Card("KS");
  rest[9] = {};
  EXPECT_EQ(TapToMoveTarget(rest, AllLiftableStarts(rest), king, 4), 6);
  rest[4] = Col("3S");
  rest[6] = Col("3S");
  // Column 9 is empty too, but it is the King's own, and moving there would change nothing.
  EXPECT_EQ(TapToMoveTarget(rest, AllLiftableStarts(rest), king, 9), -1);
}

TEST(HintSearch, OrderOfCandidates) {
  Columns cols;
  for (auto& c : cols) c = Col("#2C 2C");
  cols[2] = Col("#4H 7H");
  cols[5] = Col("#4H 9S 4D");
  cols[6] = Col("8C");
  cols[8] = Col("5S");
  std::vector<UserHintObj> hints;
  EXPECT_TRUE(CheckGameColumns(cols, AllLiftableStarts(cols), 0, false, &hints));
  ASSERT_EQ(hints.size(), 2u);
  // The three numbers are source column, target column and index of the first card moved: 7H at
  // index 1 of column 2 goes onto 8C in column 6.
  EXPECT_EQ(hints[0], UserHintObj(2, 6, 1));
  EXPECT_EQ(hints[1], UserHintObj(5, 8, 2));

  // No run move: only the first empty column is offered, then the stock.
  Columns flat;
  for (auto& c : flat) c = Col("#2C 2C");
  flat[3] = {};
  flat[7] = {};
  EXPECT_TRUE(CheckGameColumns(flat, AllLiftableStarts(flat), 10, false, &hints));
  ASSERT_EQ(hints.size(), 1u);
  // Source -1 marks the empty-column hint. Neither column 7 nor the stock of 10 cards is listed
  // beside it.
  EXPECT_EQ(hints[0], UserHintObj(-1, 3, -1));
  flat[3] = Col("4D");
  flat[7] = Col("4D");
  EXPECT_TRUE(CheckGameColumns(flat, AllLiftableStarts(flat), 10, false, &hints));
  ASSERT_EQ(hints.size(), 1u);
  EXPECT_EQ(hints[0], UserHintObj(-2, -1, -1));
  // With the stock empty as well there is no move left, and the hint from the call before must be
  // cleared from the vector.
  EXPECT_FALSE(CheckGameColumns(flat, AllLiftableStarts(flat), 0, false, &hints));
  EXPECT_TRUE(hints.empty());
  // The hint list may be null when only the yes or no answer is wanted.
  EXPECT_FALSE(CheckGameColumns(flat, AllLiftableStarts(flat), 0, true, nullptr));
}

TEST(HintSearch, RunMovesComeBeforeTheEmptyColumn) {
  Columns cols;
  for (auto& c : cols) c = Col("#2C 2C");
  cols[1] = {};
  cols[4] = Col("6D");
  cols[7] = Col("5H");
  std::vector<UserHintObj> hints;
  CheckGameColumns(cols, AllLiftableStarts(cols), 0, false, &hints);
  ASSERT_EQ(hints.size(), 1u);
  // 5H goes onto 6D; the empty column 1 is not added once a run move exists.
  EXPECT_EQ(hints[0], UserHintObj(7, 4, 0));
}

TEST(HintSearch, PassOneCompletesARunWithThePartEndingInTheAce) {
  Columns cols;
  for (auto& c : cols) c = Col("#2C 2C");
  cols[1] = Col("#9C " + test::RunText(6, 1, 'S'));  // 6S..AS, liftable from index 1
  cols[6] = Col("#9C " + test::RunText(13, 4, 'S'));  // KS..4S
  cols[3] = Col("7H");                                  // a pass-4 target for the 6S
  auto starts = AllLiftableStarts(cols);
  std::vector<UserHintObj> hints;
  // The 3S fits below 4S, and 3S 2S AS complete the ten cards KS to 4S to thirteen. The whole run
  // from 6S could go onto 7H in column 3, but the completing move is found first.
  EXPECT_EQ(CheckMoveForHint(cols, starts, 1, &hints), 6);
  ASSERT_EQ(hints.size(), 1u);
  // Only part of the liftable run moves: it starts at index 1, while the hint starts at 4 and
  // leaves 6S 5S 4S behind.
  EXPECT_EQ(hints[0].startHint, 4);  // index of 3S
  EXPECT_EQ(cols[1][hints[0].startHint].number, 3);
}

}  // namespace
}  // namespace game
