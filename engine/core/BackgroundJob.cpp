#include "engine/core/BackgroundJob.h"

#include <utility>

#include "engine/core/Log.h"

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#include <vector>
#define QUENBY_JOBS_ON_MAIN_LOOP 1
#else
#include <system_error>
#include <thread>
#endif

namespace engine {

#if QUENBY_JOBS_ON_MAIN_LOOP

namespace {
std::vector<std::function<void()>>& Queue() {
  static std::vector<std::function<void()>> queue;
  return queue;
}
}  // namespace

void RunBackgroundJob(std::function<void()> job) {
  if (job) Queue().push_back(std::move(job));
}

int RunQueuedBackgroundJobs() {
  std::vector<std::function<void()>> now;
  now.swap(Queue());
  for (auto& job : now) job();
  return static_cast<int>(now.size());
}

#else

void RunBackgroundJob(std::function<void()> job) {
  if (!job) return;
  try {
    std::thread(job).detach();
  } catch (const std::system_error& e) {
    // No thread to be had (resources exhausted): the job runs here, so its
    // caller gets the answer late rather than never.
    Log::Error(std::string("cannot start a thread for a background job (") + e.what() + "); running it now");
    job();
  }
}

int RunQueuedBackgroundJobs() { return 0; }

#endif

}  // namespace engine
