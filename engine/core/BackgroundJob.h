#pragma once
// Work that runs beside the frames, such as a search on a copy of the table.
// A job touches only what it owns (its copies, and state it shares with the
// caller behind a lock of its own), so a caller that gives up on it early
// leaves it to end harmlessly.
//
//   engine::RunBackgroundJob([shared, copy] { shared->Store(Solve(copy)); });
//
// Where threads exist the job starts at once on a detached thread of its own.
// Where they do not (the web build) it waits until the main loop has shown the
// frame that asked for it and then runs there (RunQueuedBackgroundJobs): the
// job's own time limit is then how long the page waits for it.
#include <functional>

namespace engine {

void RunBackgroundJob(std::function<void()> job);

// Runs every job queued so far (jobs those queue wait for the next call);
// answers how many ran. Where jobs get threads nothing waits: answers 0.
int RunQueuedBackgroundJobs();

}  // namespace engine
