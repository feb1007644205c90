// Background jobs on threads of their own (the web build has its own, without
// threads: engine/web/platform/WebBackgroundJob.cpp).
#include "engine/core/BackgroundJob.h"

#include <system_error>
#include <thread>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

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

}  // namespace engine
