#pragma once
// The solver as a helper of the table: a copy of the current table is solved
// on a thread of its own while the frames go on; the main thread polls for the
// answer. The thread touches nothing but its copy and the shared answer, so a
// job dropped before it ends (a new game, the page closing) leaves the thread
// to finish on its own without harm.
#include <memory>
#include <optional>

#include "game/solver/Position.h"
#include "game/solver/Solver.h"

namespace game {

class NewGamePage;

// The table of the page as the solver sees it (every card known, the face-down
// ones counted per column, the stock with its top last).
quenby::solver::Position TablePosition(const NewGamePage& page);

class SolverJob {
 public:
  SolverJob() = default;
  ~SolverJob();
  SolverJob(const SolverJob&) = delete;
  SolverJob& operator=(const SolverJob&) = delete;

  // Starts solving `position` (a running job is dropped); the search stops
  // after `seconds` and then answers kUnknown.
  void Start(const quenby::solver::Position& position, quenby::solver::DealRule rule, double seconds);
  bool Running() const;
  // The answer once, when the thread has finished; none before and after.
  std::optional<quenby::solver::SolveOutcome> Take();
  void Drop();

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace game
