/*
 * Counts the cards on the table and builds the opening position from a deal order.
 */
#include "game/solver/Position.h"

namespace quenby::solver {

int Position::CardsOnTable() const {
  int n = 0;
  for (const auto& col : columns) n += static_cast<int>(col.size());
  return n;
}

Position PositionFromDeal(const std::vector<Card>& entries) {
  Position p;
  if (entries.size() != static_cast<std::size_t>(kDeckCards)) return p;
  // The 54 cards go round the columns, so columns 0 to 3 get six cards and the others five.
  for (int i = 0; i < kInitialDeal; ++i) p.columns[i % kColumns].push_back(entries[kDeckCards - 1 - i]);
  for (int c = 0; c < kColumns; ++c) p.faceDown[c] = static_cast<int>(p.columns[c].size()) - 1;
  p.stock.assign(entries.begin(), entries.begin() + (kDeckCards - kInitialDeal));
  return p;
}

}  // namespace quenby::solver
