#pragma once
// While one of these lives, background jobs run as soon as they are asked for
// (and the ones already waiting run when it is made). The page's command entry
// (quenby_command) holds one: a command runs no frame of the browser's loop.
namespace engine::web {

class BackgroundJobsAtOnce {
 public:
  BackgroundJobsAtOnce();
  ~BackgroundJobsAtOnce();
  BackgroundJobsAtOnce(const BackgroundJobsAtOnce&) = delete;
  BackgroundJobsAtOnce& operator=(const BackgroundJobsAtOnce&) = delete;
};

}  // namespace engine::web
