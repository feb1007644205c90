#pragma once
// Full-information solver: best-first search over table positions, guided by
// an evaluation of the table (runs removed, cards face down and the blocks
// lying on them, empty columns, cards resting on their suit), with a closed set
// of position hashes so no position is expanded twice.
//
// It first runs short passes over the moves that do something (see
// ClassifyMove), including sequence moves that carry runs of several suits
// through the empty columns in one step, restarting with a growing node cap
// and a different random bias each time (four suits take turns between a few
// styles of evaluation, with short and long passes mixed); if such a pass runs out of positions, a last pass
// over every legal single-run move decides, so "unwinnable" is a proof. Nodes are stored as
// (parent, move) pairs and positions rebuilt by replaying from the last
// expanded one or the root, which keeps a node at eight bytes.
// Single-threaded; one Solve call owns all its memory.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/solver/Evaluation.h"
#include "game/solver/Position.h"
#include "game/solver/Solution.h"

namespace quenby::solver {

struct SolverLimits {
  std::uint64_t maxNodes = 2'000'000'000;         // positions stored, all passes together
  double maxSeconds = 20.0;                       // wall-clock budget, <= 0 for none
  std::size_t maxBytes = std::size_t{256} << 20;  // memory of the search's tables at any time
  EvaluationWeights weights;
  // Cap of the first pruned pass (it grows by half each pass); 0 skips the
  // pruned passes, -1 picks by the number of suits on the table.
  std::int64_t firstPassNodes = -1;
  // Random bias of the later passes, in evaluation points; -1 picks by suits.
  int noise = -1;
  // When set, the search ends as soon as it reads true (checked every 1024
  // positions), answering kUnknown with limitHit "cancelled". The flag must
  // outlive the Solve call.
  const std::atomic<bool>* cancel = nullptr;
};

enum class SolveResult { kWinnable, kUnwinnable, kUnknown };
const char* SolveResultName(SolveResult r);

struct SolveOutcome {
  SolveResult result = SolveResult::kUnknown;
  std::vector<SolutionStep> steps;  // the winning steps when kWinnable
  std::uint64_t nodes = 0;          // positions stored
  std::uint64_t expanded = 0;       // positions whose moves were generated
  double seconds = 0.0;
  std::size_t peakBytes = 0;
  std::string limitHit;             // "nodes", "time", "memory" or "cancelled" when kUnknown
};

// kUnwinnable means the reachable positions were exhausted without a cleared
// table (subject to the 64-bit position hash being free of collisions).
SolveOutcome Solve(const Position& start, DealRule rule, const SolverLimits& limits = {});

}  // namespace quenby::solver
