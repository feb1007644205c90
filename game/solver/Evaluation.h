#pragma once
// How promising a position looks to the search (higher is better).
#include <cstdint>

#include "game/solver/SearchState.h"

namespace quenby::solver {

struct EvaluationWeights {
  int removedRun = 4000;
  int stockDeal = 250;      // per deal made, so a deal does not look like a loss
  int emptyColumn = 250;
  int faceDown = -120;
  int kingAtBack = 20;
  int suitLink = 40;        // a card resting on the next higher card of its suit
  int rankLink = 5;         // ... on the next higher card of another suit
  int brokenLink = -40;     // ... on any other card
  int buriedBlock = -80;    // per block of one suit lying on face-down cards
  int longRun = 0;          // times the square of the links of each run of one suit
};

std::int32_t Evaluate(const SearchState& s, int totalStock, const EvaluationWeights& w);

}  // namespace quenby::solver
