// Background jobs without threads: each waits in a queue until the main loop
// has drawn the frame that asked for it, then runs there. While a scripted
// command runs (quenby_command) jobs run at once instead: the command cannot
// let a frame pass, and a command that waits for a job's answer gets it.
#include <utility>
#include <vector>

#include "engine/core/BackgroundJob.h"
#include "engine/web/platform/WebBackgroundJobs.h"

namespace engine {

namespace {

std::vector<std::function<void()>>& Queue() {
  static std::vector<std::function<void()>> queue;
  return queue;
}

int gAtOnce = 0;

}  // namespace

void RunBackgroundJob(std::function<void()> job) {
  if (!job) return;
  if (gAtOnce > 0) {
    job();
    return;
  }
  Queue().push_back(std::move(job));
}

int RunQueuedBackgroundJobs() {
  std::vector<std::function<void()>> now;
  now.swap(Queue());
  for (auto& job : now) job();
  return static_cast<int>(now.size());
}

namespace web {

BackgroundJobsAtOnce::BackgroundJobsAtOnce() {
  ++gAtOnce;
  RunQueuedBackgroundJobs();
}

BackgroundJobsAtOnce::~BackgroundJobsAtOnce() { --gAtOnce; }

}  // namespace web

}  // namespace engine
