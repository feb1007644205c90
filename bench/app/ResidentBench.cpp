// The running program's footprint, measured from outside: resident memory
// (VmRSS) and CPU use of an idle window once the table has settled, and
// resident memory of the headless command mode after its first answer.
// Argument 0: the program as shipped (the game); 1: the demo table.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ProgramRun.h"

namespace {

using quenby_bench::BenchDataDir;
using quenby_bench::ProgramRun;

std::vector<std::string> With(std::vector<std::string> args, const benchmark::State& state) {
  if (state.range(0) == 1) args.push_back("--demo");
  return args;
}

constexpr unsigned kSettleMicros = 3000000;  // the deal and first animations end
constexpr unsigned kSampleMicros = 2000000;

void BM_WindowIdle(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no DISPLAY");
    return;
  }
  const std::string data = BenchDataDir();
  for (auto _ : state) {
    ProgramRun run(With({"--data-dir", data}, state));
    if (!run.Started()) {
      state.SkipWithError("the program did not start");
      break;
    }
    usleep(kSettleMicros);
    const double cpuBefore = run.CpuSeconds();
    usleep(kSampleMicros);
    const double cpu = run.CpuSeconds() - cpuBefore;
    state.counters["cpu_percent"] = 100.0 * cpu / (kSampleMicros / 1e6);
    state.counters["rss_mb"] = run.ResidentKb() / 1024.0;
  }
}
BENCHMARK(BM_WindowIdle)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

void BM_HeadlessResident(benchmark::State& state) {
  const std::string data = BenchDataDir();
  for (auto _ : state) {
    ProgramRun run(With({"--commands", "--data-dir", data}, state));
    run.Write("state\n");
    std::string line;
    if (!run.Started() || !run.ReadLine(line)) {
      state.SkipWithError("the program did not answer");
      break;
    }
    state.counters["rss_mb"] = run.ResidentKb() / 1024.0;
  }
}
BENCHMARK(BM_HeadlessResident)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
