/*
 * Runs the solver on one deal given as text or on a range of seeded deals, and prints the
 * outcomes. SolveSeeds is the shared core: it spreads a seed range over threads and hands back
 * results in seed order, which the seed listing prints one by one and the benchmark condenses into
 * rates and times. The single-deal command goes another way, parsing its text and calling the
 * solver directly.
 */
#include "tools/solve/SolveCommands.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <thread>

#include "game/solver/DealGenerator.h"
#include "game/solver/DealText.h"
#include "game/solver/Replayer.h"

namespace quenby::tool {
namespace {

std::string ReadAll(std::istream& in) { return {std::istreambuf_iterator<char>(in), {}}; }

void PrintOutcome(const char* label, const solver::SolveOutcome& r) {
  std::printf("%s %s nodes=%llu expanded=%llu time=%.3fs memory=%.1fMiB steps=%zu%s%s\n", label,
              solver::SolveResultName(r.result), static_cast<unsigned long long>(r.nodes),
              static_cast<unsigned long long>(r.expanded), r.seconds, r.peakBytes / 1048576.0, r.steps.size(),
              r.limitHit.empty() ? "" : " limit=", r.limitHit.c_str());
}

}  // namespace

std::vector<solver::SolveOutcome> SolveSeeds(int variant, std::uint64_t from, std::uint64_t to, int jobs,
                                             solver::DealRule rule, const solver::SolverLimits& limits,
                                             bool keepSteps) {
  // Both ends count: 1..1000 gives 1000 elements, and to below from gives none. The vector keeps
  // its size from here on, so threads can write to its elements.
  std::vector<solver::SolveOutcome> results(to >= from ? to - from + 1 : 0);
  std::atomic<std::size_t> next{0};
  auto worker = [&] {
    // next++ hands each index to exactly one thread, so the writes to results need no lock, and a
    // slow deal holds up only its own thread.
    for (std::size_t i = next++; i < results.size(); i = next++) {
      auto entries = solver::GenerateDeal(variant, from + i);
      auto start = solver::PositionFromDeal(entries);
      results[i] = solver::Solve(start, rule, limits);
      // Every answer "winnable" is checked by the independent replayer; one
      // that does not replay is a fault of the search, reported as such.
      if (results[i].result == solver::SolveResult::kWinnable && !solver::Replay(start, results[i].steps, rule).won) {
        // Turned to unknown, the deal drops out of make-set and of the benchmark's solved count,
        // and PrintOutcome shows limit=replay.
        results[i].result = solver::SolveResult::kUnknown;
        results[i].limitHit = "replay";
      }
      // Must follow the replay, which reads the steps.
      if (!keepSteps) results[i].steps.clear();
    }
  };
  std::vector<std::thread> threads;
  // Needs jobs of at least 1, which ParseToolOptions ensures; with 0 no thread would start and
  // results would stay at their defaults.
  for (int j = 0; j < jobs; ++j) threads.emplace_back(worker);
  for (auto& t : threads) t.join();
  return results;
}

int RunSolve(const ToolOptions& o) {
  std::string text;
  if (o.paths.empty() || o.paths[0] == "-") {
    text = ReadAll(std::cin);
  } else {
    std::ifstream in(o.paths[0], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cannot read %s\n", o.paths[0].c_str());
      return 2;
    }
    text = ReadAll(in);
  }
  std::vector<solver::Card> entries;
  std::string error;
  // The variant check runs only on text that parsed; an empty error is then taken to mean that the
  // cards form no known deck.
  if (!solver::ParseDealEntries(text, entries, &error) || solver::VariantOfEntries(entries) == 0) {
    std::fprintf(stderr, "bad deal text: %s\n", error.empty() ? "not the deck of any variant" : error.c_str());
    return 2;
  }
  auto r = solver::Solve(solver::PositionFromDeal(entries), o.rule, o.limits);
  PrintOutcome("deal", r);
  if (r.result == solver::SolveResult::kWinnable) {
    std::string solution = solver::FormatSolution(r.steps);
    if (!o.out.empty()) {
      std::ofstream(o.out, std::ios::binary) << solution;
    } else if (o.verbose) {
      std::fputs(solution.c_str(), stdout);
    }
  }
  // Exit code 0 means winnable, 1 unwinnable or unknown; 2 is kept for input that could not be
  // read or parsed.
  return r.result == solver::SolveResult::kWinnable ? 0 : 1;
}

int RunSeeds(const ToolOptions& o) {
  auto results = SolveSeeds(o.variant, o.from, o.to, o.jobs, o.rule, o.limits, true);
  for (std::size_t i = 0; i < results.size(); ++i) {
    std::string label = "seed " + std::to_string(o.from + i);
    PrintOutcome(label.c_str(), results[i]);
  }
  return 0;
}

int RunBench(const ToolOptions& o) {
  auto results = SolveSeeds(o.variant, o.from, o.to, o.jobs, o.rule, o.limits, false);
  std::vector<double> times;
  std::size_t won = 0, lost = 0;
  double worstWon = 0;
  std::size_t peak = 0;
  for (const auto& r : results) {
    times.push_back(r.seconds);
    peak = std::max(peak, r.peakBytes);
    if (r.result == solver::SolveResult::kWinnable) {
      ++won;
      worstWon = std::max(worstWon, r.seconds);
    } else if (r.result == solver::SolveResult::kUnwinnable) {
      ++lost;
    }
  }
  std::sort(times.begin(), times.end());
  // Nearest-rank pick from the sorted times: with 1000 deals, 0.5 * 999 + 0.5 gives index 500, and
  // 0.9 gives 899. The empty case must leave first, since size() - 1 would wrap around.
  auto at = [&](double q) {
    if (times.empty()) return 0.0;
    return times[std::min(times.size() - 1, static_cast<std::size_t>(q * (times.size() - 1) + 0.5))];
  };
  std::size_t n = results.size();
  std::printf("variant %d, seeds %llu..%llu, rule %s, jobs %d, budget %.1fs / %llu nodes\n", o.variant,
              static_cast<unsigned long long>(o.from), static_cast<unsigned long long>(o.to),
              o.rule == solver::DealRule::kForbidEmpty ? "no deal onto empty columns" : "deal onto empty columns",
              o.jobs, o.limits.maxSeconds, static_cast<unsigned long long>(o.limits.maxNodes));
  std::printf("solved %.1f%% (%zu/%zu)  unwinnable %zu  unknown %zu\n", n ? 100.0 * won / n : 0.0, won, n, lost,
              n - won - lost);
  std::printf("time median %.1f ms  p90 %.1f ms  worst %.1f ms  worst solved %.1f ms  peak memory %.1f MiB\n",
              at(0.5) * 1e3, at(0.9) * 1e3, times.empty() ? 0.0 : times.back() * 1e3, worstWon * 1e3,
              peak / 1048576.0);
  return 0;
}

}  // namespace quenby::tool
