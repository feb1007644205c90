/*
 * Starts the program with pipes on its standard input and output, and reads its memory and
 * processor time from /proc. pid_ stays -1 unless the spawn succeeds, and the pipe ends stay open
 * until the destructor, which closes the input first because that is what asks a command run to
 * quit.
 */
#include "ProgramRun.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace quenby_bench {

ProgramRun::ProgramRun(const std::vector<std::string>& args) {
  int toChild[2], fromChild[2];
  if (pipe(toChild) != 0) return;
  if (pipe(fromChild) != 0) {
    close(toChild[0]);
    close(toChild[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // If the child kept the writing end of its own input, it would never see that input end.
  posix_spawn_file_actions_addclose(&actions, toChild[1]);
  posix_spawn_file_actions_addclose(&actions, fromChild[0]);
  std::string exe = QUENBY_EXECUTABLE;
  // argv needs writable strings, and these copies must outlive the spawn call.
  std::vector<std::string> copy = args;
  std::vector<char*> argv{exe.data()};
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  start_ = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the child's output end still open here, ReadLine would never reach end of output.
  close(toChild[0]);
  close(fromChild[1]);
  in_ = toChild[1];
  out_ = fromChild[0];
  if (rc == 0) pid_ = pid;
}

ProgramRun::~ProgramRun() {
  if (in_ >= 0) close(in_);  // end of input: the command mode quits
  if (pid_ > 0) {
    // A window run only stops on a signal; give a command run a moment first.
    int status = 0;
    // Waits up to 50 times 10 ms, half a second. If the child is reaped in this loop, the next
    // waitpid returns -1 rather than 0 and no signal is sent.
    for (int i = 0; i < 50 && waitpid(pid_, &status, WNOHANG) == 0; ++i) usleep(10000);
    if (waitpid(pid_, &status, WNOHANG) == 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, &status, 0);
    }
  }
  if (out_ >= 0) close(out_);
}

void ProgramRun::Write(const std::string& text) {
  if (in_ >= 0 && !text.empty()) (void)!write(in_, text.data(), text.size());
}

bool ProgramRun::ReadLine(std::string& line) {
  line.clear();
  char c = 0;
  while (read(out_, &c, 1) == 1) {
    if (c == '\n') return true;
    line.push_back(c);
  }
  // A last line without a newline still counts.
  return !line.empty();
}

long ProgramRun::ResidentKb() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string key;
  long value = -1;
  while (status >> key) {
    if (key == "VmRSS:") {
      status >> value;
      return value;
    }
    status.ignore(1 << 12, '\n');
  }
  return -1;
}

double ProgramRun::CpuSeconds() const {
  std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
  std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // Fields after the command name (which may hold spaces) in parentheses.
  const size_t paren = all.rfind(')');
  if (paren == std::string::npos) return 0;
  std::istringstream rest(all.substr(paren + 2));
  std::string field;
  long utime = 0, stime = 0;
  // Counting starts at 3, the first field after the name; 14 and 15 are user and system time in
  // clock ticks. At 100 ticks a second, 150 and 50 make 2 s.
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::string BenchDataDir() {
  const auto dir = std::filesystem::temp_directory_path() / ("quenby-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  return dir.string();
}

}  // namespace quenby_bench
