#pragma once
// Plays a solution against a position step by step with plain, slow rule code of
// its own (it shares nothing with the search), so a solution that replays to a
// cleared table is a proof that the deal is winnable.
#include <string>
#include <vector>

#include "game/solver/Position.h"
#include "game/solver/Solution.h"

namespace quenby::solver {

struct ReplayResult {
  bool legal = false;     // every step was allowed
  bool won = false;       // legal and the table is cleared at the end
  int removedRuns = 0;    // runs removed, counting those removed before the start
  int failedStep = -1;    // index of the first refused step, -1 when none
  std::string error;      // why the step, the deal text or the solution was refused
};

ReplayResult Replay(Position position, const std::vector<SolutionStep>& steps, DealRule rule);

// Validates the deal text (104 entries of the deck of `variant`; 0 accepts any
// of the three decks), parses the solution and replays it. `won` is true only
// when eight runs have been removed.
ReplayResult ReplayDealText(const std::string& dealText, const std::string& solutionText, DealRule rule,
                            int variant = 0);

}  // namespace quenby::solver
