/*
 * Tests moves that carry a descending sequence of several one-suit runs in one go, using empty
 * columns as working space. The search offers such a move as one packed step, while the replayer
 * accepts one-suit runs only, so each must expand into single-run steps. A shared helper plays
 * those steps on a copy of the table and compares the end with the search's own Apply.
 * Hand-written tables fix which moves are offered, and random ones widen the check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "game/solver/Replayer.h"
#include "game/solver/SearchState.h"
#include "tests/solver/TablePositions.h"

namespace quenby::solver {
namespace {

using testing::Table;

SolutionStep ToStep(PackedMove m) {
  return {SolutionStep::Kind::kMove, MoveFrom(m), MoveTo(m), MoveCount(m)};
}

// Loads the position into a fresh search state and returns only the sequence moves; ordinary
// single-run moves are not among them.
std::vector<PackedMove> SequenceMoves(const Position& p) {
  SearchState s;
  s.Load(p);
  std::vector<PackedMove> out;
  GenerateSequenceMoves(s, out);
  return out;
}

bool Has(const std::vector<PackedMove>& moves, int from, int to, int count) {
  return std::find(moves.begin(), moves.end(), PackMove(from, to, count)) != moves.end();
}

// Checks that the single-run moves standing for m are legal for the replayer
// and leave the table exactly as the search's own Apply does.
void ExpectExpansionMatches(const Position& p, PackedMove m, const std::string& name) {
  SearchState s;
  s.Load(p);
  std::vector<PackedMove> single;
  // Expansion has to come before s.Apply below, because it reads the table as it stands before the
  // move.
  ExpandSequenceMove(s, m, single);
  std::vector<SolutionStep> steps;
  for (PackedMove b : single) steps.push_back(ToStep(b));
  Position replayed = p;
  for (const auto& step : steps) {
    // One step at a time from the updated copy, so a refusal names the very step that is illegal.
    auto r = Replay(replayed, {step}, DealRule::kForbidEmpty);
    ASSERT_TRUE(r.legal) << name << ": " << r.error;
    // Replay takes the position by value; play the step on our copy too.
    auto& src = replayed.columns[step.from];
    auto& dst = replayed.columns[step.to];
    // Copy first, shrink after: the cards are read from the end of src. The two columns differ
    // here, since Replay refuses a move onto the same column.
    dst.insert(dst.end(), src.end() - step.count, src.end());
    src.resize(src.size() - step.count);
    int n = static_cast<int>(src.size());
    // Turns up the last card when only face-down ones remain. Moving five cards off "#4C 9H 8S 7S
    // 6D 5D" leaves n = 1 with one card face down, so the count drops to 0.
    if (n > 0 && replayed.faceDown[step.from] >= n) replayed.faceDown[step.from] = n - 1;
  }
  s.Apply(m, p.stock.data());
  for (int c = 0; c < kColumns; ++c) {
    std::vector<Card> expected(s.cards[c].begin(), s.cards[c].begin() + s.size[c]);
    EXPECT_EQ(replayed.columns[c], expected) << name << ", column " << c;
    // The face-down count is compared only where cards remain.
    if (!expected.empty()) {
      EXPECT_EQ(replayed.faceDown[c], s.down[c]) << name << ", column " << c;
    }
  }
}

// An empty target does not count as working space: three runs need two empty columns to reach a
// ten, but three when the target is itself empty. With one empty column two runs still fit: 6D 5D
// can wait there while 8S 7S goes onto the nine, then follow.
TEST(SequenceMoves, CarryAsManyRunsAsTheEmptyColumnsAllow) {
  // Column 0 ends in the sequence 9H | 8S 7S | 6D 5D (three runs of one suit).
  struct Case {
    const char* name;
    Position table;
    int from, to, count;
    bool offered;
  } cases[] = {
      {"three runs onto a ten, two empty columns",
       Table({"#4C 9H 8S 7S 6D 5D", "TC", "", "", "KD", "KD", "KD", "KD", "KD", "KD"}, "2S"), 0, 1, 5, true},
      {"three runs onto a ten, one empty column",
       Table({"#4C 9H 8S 7S 6D 5D", "TC", "", "QD", "KD", "KD", "KD", "KD", "KD", "KD"}, "2S"), 0, 1, 5, false},
      {"two runs onto a nine, one empty column",
       Table({"#4C 9H 8S 7S 6D 5D", "9D", "", "QD", "KD", "KD", "KD", "KD", "KD", "KD"}, "2S"), 0, 1, 4, true},
      {"three runs into an empty column, two empty",
       Table({"#4C 9H 8S 7S 6D 5D", "TC", "", "", "KD", "KD", "KD", "KD", "KD", "KD"}, "2S"), 0, 2, 5, false},
      {"three runs into an empty column, three empty",
       Table({"#4C 9H 8S 7S 6D 5D", "TC", "", "", "", "KD", "KD", "KD", "KD", "KD"}, "2S"), 0, 2, 5, true},
      {"a run cut in its middle is no sequence move",
       Table({"#4C 9H 8S 7S 6D 5D", "7H", "", "", "KD", "KD", "KD", "KD", "KD", "KD"}, "2S"), 0, 1, 3, false},
      {"a single run is an ordinary move",
       Table({"#4C 9H 8S 7S 6D 5D", "7H", "", "", "KD", "KD", "KD", "KD", "KD", "KD"}, "2S"), 0, 1, 2, false},
      {"face-down cards stop the sequence",
       Table({"#TH #9H 8S 7S", "TC", "", "", "KD", "KD", "KD", "KD", "KD", "KD"}, "2S"), 0, 1, 3, false},
      {"no empty column, no sequence move",
       Table({"#4C 9H 8S 7S", "TC", "QD", "QD", "KD", "KD", "KD", "KD", "KD", "KD"}, "2S"), 0, 1, 3, false},
  };
  for (const auto& c : cases) {
    auto moves = SequenceMoves(c.table);
    EXPECT_EQ(Has(moves, c.from, c.to, c.count), c.offered) << c.name;
    // Checks every move the table offers, not just the one named in the case, so rows with offered
    // = false exercise the expansion too.
    for (PackedMove m : moves) ExpectExpansionMatches(c.table, m, c.name);
  }
}

// With no deal to come, empty columns are interchangeable, so trying columns 3 and 4 as well would
// only repeat the search for column 2.
TEST(SequenceMoves, WithAnEmptyStockOnlyTheFirstEmptyColumnIsTried) {
  Position p = Table({"#4C 9H 8S 7S 6D 5D", "TC", "", "", "", "KD", "KD", "KD", "KD", "KD"});
  auto moves = SequenceMoves(p);
  EXPECT_TRUE(Has(moves, 0, 2, 5));
  EXPECT_FALSE(Has(moves, 0, 3, 5));
  EXPECT_FALSE(Has(moves, 0, 4, 5));
}

// Random tables of descending sequences of mixed suits over face-down cards,
// with up to four empty columns: every sequence move offered must expand into
// legal single-run moves that end where Apply ends.
TEST(SequenceMoves, EveryOfferedMoveExpandsIntoLegalSingleRunMoves) {
  int checked = 0;
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    // The seed is part of the failure name, so a failing table can be built again on its own.
    std::mt19937 rng(seed);
    Position p;
    int empties = static_cast<int>(rng() % 5);
    // The first columns stay empty here; the shuffle below spreads them over the table.
    for (int c = empties; c < kColumns; ++c) {
      int down = static_cast<int>(rng() % 3);
      for (int i = 0; i < down; ++i) p.columns[c].push_back(MakeCard(static_cast<int>(rng() % 4), 1 + rng() % 13));
      int top = 2 + static_cast<int>(rng() % 12);
      // The length never exceeds the top number, so top - i stays at 1 or more: a top of 5 ends at
      // the Ace at the latest.
      int length = 1 + static_cast<int>(rng() % top);
      int suit = static_cast<int>(rng() % 4);
      for (int i = 0; i < length; ++i) {
        // A new suit is drawn about one time in three, which cuts the sequence into several
        // one-suit runs.
        if (rng() % 3 == 0) suit = static_cast<int>(rng() % 4);
        p.columns[c].push_back(MakeCard(suit, top - i));
      }
    }
    // Any stock will do; it keeps these tables out of the empty-stock case tested above.
    p.stock.assign(10, MakeCard(0, 1));
    std::shuffle(p.columns.begin(), p.columns.end(), rng);
    // Face up: the longest tail that descends by one.
    for (int c = 0; c < kColumns; ++c) {
      auto& col = p.columns[c];
      int n = static_cast<int>(col.size());
      int up = n == 0 ? 0 : 1;
      while (up < n && NumberOf(col[n - up - 1]) == NumberOf(col[n - up]) + 1) ++up;
      // Counted from the finished column, so a card laid as face down joins the open tail when it
      // happens to continue the sequence.
      p.faceDown[c] = n - up;
    }
    for (PackedMove m : SequenceMoves(p)) {
      ExpectExpansionMatches(p, m, "table " + std::to_string(seed));
      ++checked;
    }
  }
  // Guards against passing with hardly any moves offered.
  EXPECT_GT(checked, 200);
}

}  // namespace
}  // namespace quenby::solver
