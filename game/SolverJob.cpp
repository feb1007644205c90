/*
 * Copies the page's table into a solver position and solves it in the background. The job and the
 * background closure jointly own one Shared block, whose mutex guards the done flag and the
 * outcome. Start comes first; after that Take is polled until it yields the answer, which also
 * empties the job.
 */
#include "game/SolverJob.h"

#include <mutex>

#include "engine/core/BackgroundJob.h"
#include "game/NewGamePage.h"
#include "game/PokerCard.h"

namespace game {

quenby::solver::Position TablePosition(const NewGamePage& page) {
  namespace qs = quenby::solver;
  qs::Position p;
  auto card = [](const PokerCard* c) { return qs::MakeCard(c->CardSuit, c->CardNumber); };
  for (int c = 0; c < kColumnCount && c < static_cast<int>(page.DealCardsTotalList.size()); ++c) {
    bool faceDownPart = true;
    for (const PokerCard* k : page.DealCardsTotalList[c]) {
      p.columns[c].push_back(card(k));
      // Counts just the unbroken face-down cards at the front of the column; the first open card
      // ends the count.
      if (faceDownPart && k->IsBack()) ++p.faceDown[c];
      else faceDownPart = false;
    }
  }
  // A run held by the pointer or the keyboard still belongs to its column.
  for (const PokerCard* k : page.SelectedCardsList) {
    const int c = k->CardColumn();
    if (c >= 0 && c < kColumnCount) p.columns[c].push_back(card(k));
  }
  for (const PokerCard* k : page.washedCardsList) p.stock.push_back(card(k));
  p.removedRuns = page.RemovedRuns();
  return p;
}

struct SolverJob::Shared {
  std::mutex mutex;
  bool done = false;
  quenby::solver::SolveOutcome outcome;
};

SolverJob::~SolverJob() { Drop(); }

void SolverJob::Start(const quenby::solver::Position& position, quenby::solver::DealRule rule, double seconds) {
  Drop();
  auto shared = std::make_shared<Shared>();
  // The closure keeps its own reference, so Drop cannot free the block under a solve that is still
  // running.
  shared_ = shared;
  quenby::solver::SolverLimits limits;
  limits.maxSeconds = seconds;
  limits.maxBytes = std::size_t{128} << 20;
  engine::RunBackgroundJob([shared, position, rule, limits] {
    // The search runs before the lock is taken, so Running and Take do not wait for it.
    quenby::solver::SolveOutcome outcome = quenby::solver::Solve(position, rule, limits);
    std::lock_guard lock(shared->mutex);
    shared->outcome = std::move(outcome);
    shared->done = true;
  });
}

bool SolverJob::Running() const {
  if (!shared_) return false;
  std::lock_guard lock(shared_->mutex);
  return !shared_->done;
}

std::optional<quenby::solver::SolveOutcome> SolverJob::Take() {
  if (!shared_) return std::nullopt;
  std::unique_lock lock(shared_->mutex);
  if (!shared_->done) return std::nullopt;
  quenby::solver::SolveOutcome outcome = std::move(shared_->outcome);
  // The mutex lives inside the block that the reset may free, so it must be unlocked first.
  lock.unlock();
  shared_.reset();
  return outcome;
}

void SolverJob::Drop() { shared_.reset(); }

}  // namespace game
