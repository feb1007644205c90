// Start-up of the real program, measured from outside (wall time from spawning
// it): to its first answer in headless command mode, and (with a display in
// DISPLAY) to its first window frame. The window run prints one line after the
// first frame of a real scene, with the milliseconds from main() to the first
// presented frame and to that scene frame; "window_ms" is spawn to the first
// presented (visible) frame, the iteration time spawn to the scene frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "ProgramRun.h"

namespace {

using quenby_bench::BenchDataDir;
using quenby_bench::ProgramRun;

// Argument 0: the program as shipped (the game); 1: the demo table.
std::vector<std::string> With(std::vector<std::string> args, const benchmark::State& state) {
  if (state.range(0) == 1) args.push_back("--demo");
  return args;
}

double SecondsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// The number after "key": in a one-line JSON object; -1 when absent.
double JsonNumber(const std::string& line, const std::string& key) {
  const size_t at = line.find("\"" + key + "\":");
  return at == std::string::npos ? -1 : std::atof(line.c_str() + at + key.size() + 3);
}

void BM_HeadlessStartToFirstAnswer(benchmark::State& state) {
  const std::string data = BenchDataDir();
  for (auto _ : state) {
    ProgramRun run(With({"--commands", "--data-dir", data}, state));
    run.Write("state\n");
    std::string line;
    if (!run.Started() || !run.ReadLine(line)) {
      state.SkipWithError("the program did not answer");
      break;
    }
    state.SetIterationTime(SecondsSince(run.StartTime()));
  }
}
BENCHMARK(BM_HeadlessStartToFirstAnswer)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_WindowStartToFirstFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no DISPLAY");
    return;
  }
  const std::string data = BenchDataDir();
  double windowMs = 0;
  int runs = 0;
  for (auto _ : state) {
    ProgramRun run(With({"--exit-after-first-frame", "--data-dir", data}, state));
    std::string line;
    if (!run.Started() || !run.ReadLine(line)) {
      state.SkipWithError("the program printed nothing");
      break;
    }
    const double total = SecondsSince(run.StartTime());
    const double present = JsonNumber(line, "firstPresentMs"), scene = JsonNumber(line, "firstSceneFrameMs");
    // The program's clock starts in main(): the loader's time is the rest.
    windowMs += total * 1000 - (scene - present);
    ++runs;
    state.SetIterationTime(total);
  }
  if (runs > 0) state.counters["window_ms"] = windowMs / runs;
}
BENCHMARK(BM_WindowStartToFirstFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
