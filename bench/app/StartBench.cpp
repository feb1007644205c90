// Start-up of the real program, measured from outside: the time from spawning
// it to its first answer in headless command mode, and (with a display in
// DISPLAY) to the line it prints after its first window frame. Wall time.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Spawns the program with `args`, writes `input` to its standard input and
// answers the seconds until its first output line (negative on failure).
double TimeToFirstLine(const std::vector<std::string>& args, const std::string& input) {
  int toChild[2], fromChild[2];
  if (pipe(toChild) != 0 || pipe(fromChild) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 1 /*O_WRONLY*/, 0);
  posix_spawn_file_actions_addclose(&actions, toChild[1]);
  posix_spawn_file_actions_addclose(&actions, fromChild[0]);
  std::vector<char*> argv;
  std::string exe = QUENBY_EXECUTABLE;
  argv.push_back(exe.data());
  std::vector<std::string> copy = args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(toChild[0]);
  close(fromChild[1]);
  double seconds = -1;
  if (rc == 0) {
    if (!input.empty()) (void)!write(toChild[1], input.data(), input.size());
    char c = 0;
    while (read(fromChild[0], &c, 1) == 1)
      if (c == '\n') {
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        break;
      }
    close(toChild[1]);  // end of input: the command mode quits
    while (read(fromChild[0], &c, 1) == 1) {
    }
    int status = 0;
    waitpid(pid, &status, 0);
  } else {
    close(toChild[1]);
  }
  close(fromChild[0]);
  return seconds;
}

std::string DataDir() {
  const auto dir = std::filesystem::temp_directory_path() / ("quenby-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  return dir.string();
}

// Argument 0: the program as shipped (the game); 1: the demo table.
std::vector<std::string> With(std::vector<std::string> args, const benchmark::State& state) {
  if (state.range(0) == 1) args.push_back("--demo");
  return args;
}

void BM_HeadlessStartToFirstAnswer(benchmark::State& state) {
  const std::string data = DataDir();
  for (auto _ : state) {
    const double s = TimeToFirstLine(With({"--commands", "--data-dir", data}, state), "state\n");
    if (s < 0) {
      state.SkipWithError("the program did not answer");
      break;
    }
    state.SetIterationTime(s);
  }
}
BENCHMARK(BM_HeadlessStartToFirstAnswer)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_WindowStartToFirstFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no DISPLAY");
    return;
  }
  const std::string data = DataDir();
  for (auto _ : state) {
    const double s = TimeToFirstLine(With({"--exit-after-first-frame", "--data-dir", data}, state), "");
    if (s < 0) {
      state.SkipWithError("the program printed nothing");
      break;
    }
    state.SetIterationTime(s);
  }
}
BENCHMARK(BM_WindowStartToFirstFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
