#pragma once
// The real program run as a child process for the start-up and resident
// benchmarks: its standard input and output are pipes, its errors go nowhere.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace quenby_bench {

class ProgramRun {
 public:
  // Starts QUENBY_EXECUTABLE with `args`; Started() tells whether it did.
  explicit ProgramRun(const std::vector<std::string>& args);
  ~ProgramRun();  // ends the child (end of input, then SIGTERM) and reaps it
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  std::chrono::steady_clock::time_point StartTime() const { return start_; }
  void Write(const std::string& text);
  // The next output line without its newline; false at end of output.
  bool ReadLine(std::string& line);
  // Resident memory (VmRSS) in kB, -1 when unknown.
  long ResidentKb() const;
  // User + system CPU seconds used so far.
  double CpuSeconds() const;

 private:
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  std::chrono::steady_clock::time_point start_;
};

// A fresh data folder for one benchmark process.
std::string BenchDataDir();

}  // namespace quenby_bench
