#pragma once
// An Xvfb server of a test's own for the test's life (not ready where there is
// no Xvfb), for tests that read a real window's pixels back.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <X11/Xlib.h>

extern char** environ;

namespace test {

class PrivateDisplay {
 public:
  // Xvfb picks a free display number itself and writes it to a pipe once it
  // takes connections, so tests running side by side never share a server.
  PrivateDisplay() {
    if (!std::filesystem::exists("/usr/bin/Xvfb")) return;
    int fds[2];
    if (pipe(fds) != 0) return;
    std::string exe = "/usr/bin/Xvfb", displayFd = "-displayfd", three = "3", screen = "-screen", zero = "0",
                size = "640x480x24", tcp = "-nolisten", what = "tcp", noReset = "-noreset";
    // No reset when the last client leaves: the check below is a client, and a
    // server busy resetting refuses the test's own connection.
    char* argv[] = {exe.data(), displayFd.data(), three.data(), screen.data(), zero.data(), size.data(),
                    tcp.data(), what.data(),      noReset.data(), nullptr};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", 1, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", 1, 0);
    // The read end first: it may be descriptor 3 itself.
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 3);
    if (posix_spawn(&pid_, exe.c_str(), &fa, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // Up to 10 s: a loaded machine starts Xvfb slowly.
    while (pid_ > 0 && poll(&p, 1, 10000) > 0) {
      char c;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    close(fds[0]);
    if (number.empty()) return;
    name_ = ":" + number;
    if (Display* d = XOpenDisplay(name_.c_str())) {
      XCloseDisplay(d);
      ready_ = true;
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

// Points DISPLAY and SDL's video driver at a display while it lives, and puts
// them back as they were however the test ends.
class UseDisplay {
 public:
  explicit UseDisplay(const std::string& name) {
    if (const char* d = std::getenv("DISPLAY")) saved_ = d;
    else hadNone_ = true;
    setenv("DISPLAY", name.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
  }
  ~UseDisplay() {
    if (hadNone_) unsetenv("DISPLAY");
    else setenv("DISPLAY", saved_.c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
  }
  UseDisplay(const UseDisplay&) = delete;
  UseDisplay& operator=(const UseDisplay&) = delete;

 private:
  std::string saved_;
  bool hadNone_ = false;
};

}  // namespace test
