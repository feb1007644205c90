#pragma once
// An Xvfb server of a test's own for the test's life (not ready where there is
// no Xvfb), for tests that read a real window's pixels back.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <X11/Xlib.h>

extern char** environ;

namespace test {

class PrivateDisplay {
 public:
  PrivateDisplay() {
    if (!std::filesystem::exists("/usr/bin/Xvfb")) return;
    name_ = ":" + std::to_string(700 + getpid() % 200);
    std::string exe = "/usr/bin/Xvfb", screen = "-screen", zero = "0", size = "640x480x24", tcp = "-nolisten",
                what = "tcp";
    char* argv[] = {exe.data(), name_.data(), screen.data(), zero.data(), size.data(), tcp.data(), what.data(), nullptr};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", 1, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", 1, 0);
    if (posix_spawn(&pid_, exe.c_str(), &fa, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
    for (int i = 0; i < 100 && pid_ > 0; ++i) {
      if (Display* d = XOpenDisplay(name_.c_str())) {
        XCloseDisplay(d);
        ready_ = true;
        break;
      }
      usleep(20000);
    }
  }
  ~PrivateDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool Ready() const { return ready_; }
  const std::string& Name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
  bool ready_ = false;
};

}  // namespace test
