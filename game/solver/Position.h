#pragma once
// A table position with full information: ten columns (each with its face-down
// cards first), the stock and the number of runs already removed. The solver and
// the replayer both start from one; the deal entries of a deal text give the
// opening position, and tests build smaller ones by hand.
#include <array>
#include <vector>

#include "game/solver/SolverCard.h"

namespace quenby::solver {

// Whether the stock may be dealt while a column is empty (the game's
// `UnlimitedDealCard` setting). Winnable deal sets are proven with kForbidEmpty.
enum class DealRule { kForbidEmpty, kAllowEmpty };

struct Position {
  std::array<std::vector<Card>, kColumns> columns;  // element 0 lies at the back
  std::array<int, kColumns> faceDown{};             // the first faceDown[c] cards of column c are face down
  std::vector<Card> stock;                          // back() is the top card, dealt first
  int removedRuns = 0;

  int CardsOnTable() const;
  // True when nothing is left to remove: every column and the stock are empty.
  bool IsCleared() const { return CardsOnTable() == 0 && stock.empty(); }
};

// The opening position of a deal order: entry 103 - i is the i-th card dealt,
// to column i % 10; entries 49..0 stay in the stock with entry 49 on top. Only
// the last card of each column is face up. `entries` must hold 104 cards
// (otherwise an empty position is returned).
Position PositionFromDeal(const std::vector<Card>& entries);

}  // namespace quenby::solver
