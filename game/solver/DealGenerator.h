#pragma once
// Reproducible deals: the deck of a variant shuffled the way the game shuffles
// (104 times: take the card at a uniformly drawn index of the remaining deck and
// append it to the stock), driven by our own seeded generator so a seed names
// the same deal on every machine.
#include <cstdint>
#include <vector>

#include "game/solver/SolverCard.h"

namespace quenby::solver {

// Deal order (entry 0 = bottom of the stock, entry 103 dealt first) for
// `seed` in `variant` 1, 2 or 4; empty for another variant.
std::vector<Card> GenerateDeal(int variant, std::uint64_t seed);

}  // namespace quenby::solver
