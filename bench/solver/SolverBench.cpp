// Time to solve seeded deals, per variant. Each iteration solves the next seed
// of the range, so the mean is the mean over deals; the counters report the
// share solved and the positions stored per deal. `quenby-solve bench` gives
// the median, 90th percentile and worst over seeds 1-1000.
#include <benchmark/benchmark.h>

#include "game/solver/DealGenerator.h"
#include "game/solver/Solver.h"

namespace {

using namespace quenby::solver;

void SolveSeeds(benchmark::State& state, int variant, double seconds) {
  SolverLimits limits;
  limits.maxSeconds = seconds;
  std::uint64_t seed = 1;
  double solved = 0, deals = 0, nodes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Position start = PositionFromDeal(GenerateDeal(variant, seed++));
    state.ResumeTiming();
    auto outcome = Solve(start, DealRule::kForbidEmpty, limits);
    benchmark::DoNotOptimize(outcome.steps.data());
    deals += 1;
    solved += outcome.result == SolveResult::kWinnable ? 1 : 0;
    nodes += static_cast<double>(outcome.nodes);
  }
  state.counters["solved"] = deals > 0 ? solved / deals : 0;
  state.counters["nodes"] = deals > 0 ? nodes / deals : 0;
}

void BM_SolveOneSuit(benchmark::State& state) { SolveSeeds(state, 1, 0.2); }
void BM_SolveTwoSuits(benchmark::State& state) { SolveSeeds(state, 2, 2.0); }
void BM_SolveFourSuits(benchmark::State& state) { SolveSeeds(state, 4, 20.0); }

BENCHMARK(BM_SolveOneSuit)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_SolveTwoSuits)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_SolveFourSuits)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
