#pragma once
// The commands that run the solver on deals: solve, seeds, bench.
#include "tools/solve/ToolOptions.h"

namespace quenby::tool {

int RunSolve(const ToolOptions& o);
int RunSeeds(const ToolOptions& o);
int RunBench(const ToolOptions& o);

// Solves the seeded deals [from, to] on `jobs` threads; element i is seed from + i.
std::vector<solver::SolveOutcome> SolveSeeds(int variant, std::uint64_t from, std::uint64_t to, int jobs,
                                             solver::DealRule rule, const solver::SolverLimits& limits,
                                             bool keepSteps);

}  // namespace quenby::tool
