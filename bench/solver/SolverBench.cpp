// Time to solve seeded deals, per variant. Each iteration solves the next seed
// of the range, so the mean is the mean over deals; the counters report the
// share solved, the positions stored and the peak memory of the search per
// deal. The hard four-suit set is the seeds among 1-500 that an earlier search
// left unknown within 20 s. `tools/solve/solver-table.sh` gives the whole
// table (shares within 20 s and 100 s, median, 90th percentile, worst) over
// seeds 1-1000 (one and two suits) and 1-500 (four suits).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>

#include "game/solver/DealGenerator.h"
#include "game/solver/Solver.h"

namespace {

using namespace quenby::solver;

constexpr std::uint64_t kHardFourSuitSeeds[] = {17, 80, 108, 113, 115, 148, 169, 223,
                                                235, 273, 327, 424, 442, 491, 499};

// Seed of iteration i: i + 1, or the i-th hard four-suit seed.
void SolveSeeds(benchmark::State& state, int variant, double seconds, bool hard = false) {
  SolverLimits limits;
  limits.maxSeconds = seconds;
  std::size_t i = 0;
  double solved = 0, deals = 0, nodes = 0, peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::uint64_t seed = hard ? kHardFourSuitSeeds[i % std::size(kHardFourSuitSeeds)] : i + 1;
    ++i;
    Position start = PositionFromDeal(GenerateDeal(variant, seed));
    state.ResumeTiming();
    auto outcome = Solve(start, DealRule::kForbidEmpty, limits);
    benchmark::DoNotOptimize(outcome.steps.data());
    deals += 1;
    solved += outcome.result == SolveResult::kWinnable ? 1 : 0;
    nodes += static_cast<double>(outcome.nodes);
    peak = std::max(peak, static_cast<double>(outcome.peakBytes) / 1048576.0);
  }
  state.counters["solved"] = deals > 0 ? solved / deals : 0;
  state.counters["nodes"] = deals > 0 ? nodes / deals : 0;
  state.counters["peakMiB"] = peak;
}

void BM_SolveOneSuit(benchmark::State& state) { SolveSeeds(state, 1, 0.2); }
void BM_SolveTwoSuits(benchmark::State& state) { SolveSeeds(state, 2, 2.0); }
void BM_SolveFourSuits(benchmark::State& state) { SolveSeeds(state, 4, 20.0); }
void BM_SolveFourSuitsHard(benchmark::State& state) { SolveSeeds(state, 4, 20.0, true); }

BENCHMARK(BM_SolveOneSuit)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_SolveTwoSuits)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_SolveFourSuits)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_SolveFourSuitsHard)->Unit(benchmark::kMillisecond)->Iterations(std::size(kHardFourSuitSeeds));

}  // namespace
