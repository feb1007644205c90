#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <set>
#include <stdexcept>

#include "game/solver/DealGenerator.h"
#include "game/solver/Replayer.h"
#include "game/solver/Solver.h"
#include "tests/solver/TablePositions.h"

namespace quenby::solver {
namespace {

using testing::FullRun;
using testing::Table;

// An exhaustive reference that knows nothing of the solver: a plain
// depth-first walk over every step the replayer accepts, with a set of visited
// positions.
class Reference {
 public:
  Reference(DealRule rule) : rule_(rule) {}
  // kTooLarge when more than `limit` positions would have to be visited.
  enum Answer { kNo, kYes, kTooLarge };
  Answer Winnable(const Position& start, std::size_t limit) {
    std::vector<Position> stack{start};
    seen_.insert(Key(start));
    while (!stack.empty()) {
      Position p = std::move(stack.back());
      stack.pop_back();
      if (p.IsCleared()) return kYes;
      if (seen_.size() > limit) return kTooLarge;
      for (const auto& step : Steps(p)) {
        if (!Replay(p, {step}, rule_).legal) continue;
        Position next = p;
        Apply(next, step);
        if (seen_.insert(Key(next)).second) stack.push_back(std::move(next));
      }
    }
    return kNo;
  }

 private:
  // Without a stock nothing tells the columns apart, so their order is not
  // part of the key.
  static std::string Key(const Position& p) {
    std::vector<std::string> columns;
    for (int c = 0; c < kColumns; ++c) {
      std::string k(1, static_cast<char>('a' + p.faceDown[c]));
      k.append(p.columns[c].begin(), p.columns[c].end());
      columns.push_back(k);
    }
    if (p.stock.empty()) std::sort(columns.begin(), columns.end());
    std::string key(1, static_cast<char>(p.stock.size()));
    for (const auto& k : columns) key += k + '/';
    return key;
  }
  std::vector<SolutionStep> Steps(const Position& p) const {
    std::vector<SolutionStep> steps{{SolutionStep::Kind::kDeal, 0, 0, 0}};
    for (int from = 0; from < kColumns; ++from) {
      for (int to = 0; to < kColumns; ++to) {
        // Only steps that might be legal; the replayer has the last word.
        const auto& src = p.columns[from];
        const auto& dst = p.columns[to];
        int size = static_cast<int>(src.size());
        for (int n = 1; n <= size - p.faceDown[from]; ++n) {
          if (dst.empty() || NumberOf(dst.back()) == NumberOf(src[size - n]) + 1) {
            steps.push_back({SolutionStep::Kind::kMove, from, to, n});
          }
        }
      }
    }
    return steps;
  }
  // The position after a legal step, by the same plain rules as the replayer
  // states them (turn up the last card, remove a face-up King..Ace at the end).
  static Position& Apply(Position& p, const SolutionStep& s) {
    auto settle = [&](int c) {
      auto& col = p.columns[c];
      int n = static_cast<int>(col.size());
      if (n >= 13 && n - p.faceDown[c] >= 13) {
        bool run = true;
        for (int k = 0; k < 13; ++k) {
          Card x = col[n - 13 + k];
          run = run && NumberOf(x) == 13 - k && SuitOf(x) == SuitOf(col[n - 13]);
        }
        if (run) {
          col.resize(n - 13);
          ++p.removedRuns;
        }
      }
      if (!col.empty() && p.faceDown[c] >= static_cast<int>(col.size())) p.faceDown[c] = static_cast<int>(col.size()) - 1;
    };
    if (s.kind == SolutionStep::Kind::kDeal) {
      for (int c = 0; c < kColumns; ++c) {
        p.columns[c].push_back(p.stock.back());
        p.stock.pop_back();
      }
      for (int c = 0; c < kColumns; ++c) settle(c);
    } else {
      auto& src = p.columns[s.from];
      p.columns[s.to].insert(p.columns[s.to].end(), src.end() - s.count, src.end());
      src.resize(src.size() - s.count);
      settle(s.from);
      settle(s.to);
    }
    return p;
  }
  DealRule rule_;
  std::set<std::string> seen_;
};

// A random small table: three runs' worth of cards of one or two suits spread
// over all ten columns, only the last card of each column face up, no stock.
// Full columns keep the number of positions small enough for the reference
// and make lost tables come up now and then.
Position RandomSmallTable(std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<Card> cards;
  for (int r = 0; r < 3; ++r) {
    int suit = static_cast<int>(rng() % 2);
    for (int n = 1; n <= 13; ++n) cards.push_back(MakeCard(suit, n));
  }
  std::shuffle(cards.begin(), cards.end(), rng);
  Position p;
  for (int c = 0; c < kColumns; ++c) p.columns[c].push_back(cards[c]);
  for (std::size_t i = kColumns; i < cards.size(); ++i) p.columns[rng() % kColumns].push_back(cards[i]);
  for (int c = 0; c < kColumns; ++c) p.faceDown[c] = static_cast<int>(p.columns[c].size()) - 1;
  return p;
}

// Every "unwinnable" must match the reference's exhaustive answer, and every
// "winnable" must come with steps that the replayer accepts as a win.
TEST(Solver, AgreesWithExhaustiveSearchOnSmallTables) {
  int compared = 0, unwinnable = 0;
  for (std::uint32_t seed = 1; seed <= 160; ++seed) {
    DealRule rule = seed % 2 ? DealRule::kAllowEmpty : DealRule::kForbidEmpty;
    Position p = RandomSmallTable(seed);
    auto outcome = Solve(p, rule);
    ASSERT_NE(outcome.result, SolveResult::kUnknown) << "table " << seed;
    if (outcome.result == SolveResult::kWinnable) {
      auto r = Replay(p, outcome.steps, rule);
      EXPECT_TRUE(r.won) << "table " << seed << ": " << r.error;
    } else {
      ++unwinnable;
    }
    Reference reference(rule);
    auto answer = reference.Winnable(p, 3'000);
    if (answer == Reference::kTooLarge) continue;
    ++compared;
    EXPECT_EQ(outcome.result == SolveResult::kWinnable, answer == Reference::kYes) << "table " << seed;
  }
  // The comparison must have covered lost tables to mean anything.
  EXPECT_GE(unwinnable, 3);
  EXPECT_GE(compared, unwinnable);
}

TEST(Solver, DealRuleDecidesWhetherTheStockCanBeUsed) {
  // Three cards on the table cannot fill ten columns, so only the rule that
  // deals onto empty columns ever reaches the stock (TS onto JS, then 9S..AS).
  Position p = Table({"KS QS JS"}, "AS 2S 3S 4S 5S 6S 7S 8S 9S TS");
  auto strict = Solve(p, DealRule::kForbidEmpty);
  EXPECT_EQ(strict.result, SolveResult::kUnwinnable);
  auto loose = Solve(p, DealRule::kAllowEmpty);
  ASSERT_EQ(loose.result, SolveResult::kWinnable);
  EXPECT_TRUE(Replay(p, loose.steps, DealRule::kAllowEmpty).won);
  EXPECT_FALSE(Replay(p, loose.steps, DealRule::kForbidEmpty).legal);
}

TEST(Solver, SolvesSeededDealsOfEveryVariantWithReplayableSolutions) {
  struct Case {
    int variant;
    std::uint64_t seed;
  } cases[] = {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {4, 6}, {4, 100}};
  for (const auto& c : cases) {
    auto entries = GenerateDeal(c.variant, c.seed);
    Position start = PositionFromDeal(entries);
    SolverLimits limits;
    limits.maxSeconds = 10;
    auto outcome = Solve(start, DealRule::kForbidEmpty, limits);
    ASSERT_EQ(outcome.result, SolveResult::kWinnable) << c.variant << "/" << c.seed;
    auto r = Replay(start, outcome.steps, DealRule::kForbidEmpty);
    EXPECT_TRUE(r.won) << r.error;
    EXPECT_EQ(r.removedRuns, 8);
  }
}

TEST(Solver, ReportsUnknownWhenTheBudgetRunsOut) {
  SolverLimits limits;
  limits.maxNodes = 50;
  limits.firstPassNodes = 20;
  auto outcome = Solve(PositionFromDeal(GenerateDeal(4, 3)), DealRule::kForbidEmpty, limits);
  EXPECT_EQ(outcome.result, SolveResult::kUnknown);
  EXPECT_EQ(outcome.limitHit, "nodes");
  EXPECT_TRUE(outcome.steps.empty());
}

// A whole four-suit table on which no card ever fits another: every layer of
// ten cards (the face-up last cards, then each stock deal) holds numbers of
// one parity only, and a card never lies on its own suit. The search must run
// out of positions and answer "unwinnable" as a proof, under both deal rules.
Position TableWithoutMoves() {
  std::vector<Card> pool = VariantDeck(4);
  auto take = [&](int parity, int notSuit) {
    for (auto it = pool.begin(); it != pool.end(); ++it) {
      if (NumberOf(*it) % 2 == parity && SuitOf(*it) != notSuit) {
        Card c = *it;
        pool.erase(it);
        return c;
      }
    }
    throw std::logic_error("deck ran out");
  };
  std::array<std::array<Card, kColumns>, 6> layers{};
  for (int layer = 0; layer < 6; ++layer) {
    for (int c = 0; c < kColumns; ++c) {
      int below = layer == 0 ? -1 : SuitOf(layers[layer - 1][c]);
      layers[layer][c] = take(layer % 2 == 0 ? 1 : 0, below);
    }
  }
  Position p;
  for (int c = 0; c < kColumns; ++c) {
    int down = c < 4 ? 5 : 4;
    for (int i = 0; i < down; ++i) {
      p.columns[c].push_back(pool.back());
      pool.pop_back();
    }
    p.faceDown[c] = down;
    p.columns[c].push_back(layers[0][c]);
  }
  // The stock deals its top (last) card to column 0 first.
  for (int layer = 5; layer >= 1; --layer) {
    for (int c = kColumns - 1; c >= 0; --c) p.stock.push_back(layers[layer][c]);
  }
  return p;
}

TEST(Solver, ProvesAFullTableWithoutMovesUnwinnable) {
  Position p = TableWithoutMoves();
  ASSERT_EQ(p.CardsOnTable() + static_cast<int>(p.stock.size()), kDeckCards);
  for (DealRule rule : {DealRule::kForbidEmpty, DealRule::kAllowEmpty}) {
    auto outcome = Solve(p, rule);
    EXPECT_EQ(outcome.result, SolveResult::kUnwinnable);
    EXPECT_TRUE(outcome.limitHit.empty()) << outcome.limitHit;
    // The start and the five deals, once per pass (pruned and full).
    EXPECT_LE(outcome.nodes, 12u);
  }
}

TEST(Solver, CancelFlagEndsTheSearch) {
  std::atomic<bool> cancel{true};
  SolverLimits limits;
  limits.cancel = &cancel;
  limits.maxSeconds = 5;  // only a bound should the flag be ignored
  auto outcome = Solve(PositionFromDeal(GenerateDeal(4, 482)), DealRule::kForbidEmpty, limits);
  EXPECT_EQ(outcome.result, SolveResult::kUnknown);
  EXPECT_EQ(outcome.limitHit, "cancelled");
  EXPECT_LE(outcome.expanded, 1024u);
  // An unset flag changes nothing.
  cancel = false;
  auto free = Solve(PositionFromDeal(GenerateDeal(4, 6)), DealRule::kForbidEmpty, limits);
  EXPECT_EQ(free.result, SolveResult::kWinnable);
}

// A pass that fills the memory budget gives way to the next restart instead
// of ending the search, and the tables never grow past the budget.
TEST(Solver, MemoryBudgetCapsPassesWithoutEndingTheSearch) {
  SolverLimits limits;
  limits.maxBytes = std::size_t{2} << 20;
  limits.maxNodes = 600'000;
  limits.maxSeconds = 0;
  Position start = PositionFromDeal(GenerateDeal(4, 482));
  auto outcome = Solve(start, DealRule::kForbidEmpty, limits);
  EXPECT_NE(outcome.limitHit, "memory");
  EXPECT_LE(outcome.peakBytes, limits.maxBytes);
  EXPECT_GT(outcome.nodes, 200'000u);
  if (outcome.result == SolveResult::kWinnable) {
    EXPECT_TRUE(Replay(start, outcome.steps, DealRule::kForbidEmpty).won);
  } else {
    EXPECT_EQ(outcome.limitHit, "nodes");
  }
}

}  // namespace
}  // namespace quenby::solver
