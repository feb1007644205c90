// A window given the felt as its background shows the felt as soon as it is
// mapped, before the program draws anything: checked on a private Xvfb server
// (skipped where there is none) by reading the mapped window's pixels back.
// A window of another video driver is refused.
#include <gtest/gtest.h>
#include <SDL2/SDL.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/app/WindowBackground.h"

// Last: Xlib's macros (None, Bool, ...) would clash with the headers above.
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace {

constexpr engine::Color kFelt = engine::Color::Rgb255(95, 175, 55);

// An Xvfb server of its own for the test's life.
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

TEST(WindowBackground, TheFeltShowsAsSoonAsTheWindowIsMapped) {
  PrivateDisplay display;
  if (!display.Ready()) GTEST_SKIP() << "no Xvfb here";
  const char* oldDisplay = std::getenv("DISPLAY");
  const std::string savedDisplay = oldDisplay ? oldDisplay : "";
  setenv("DISPLAY", display.Name().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("felt", 10, 10, 64, 48, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(engine::SetWindowBackground(window, kFelt));
  SDL_ShowWindow(window);  // waits until the server has mapped it

  Display* d = XOpenDisplay(display.Name().c_str());
  ASSERT_NE(d, nullptr);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
  XSync(d, False);
  XImage* image = XGetImage(d, info.info.x11.window, 0, 0, 64, 48, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  for (const auto [x, y] : {std::pair{0, 0}, {63, 47}, {32, 24}}) {
    const unsigned long pixel = XGetPixel(image, x, y);
    EXPECT_EQ((pixel >> 16) & 0xFF, 95u) << x << "," << y;
    EXPECT_EQ((pixel >> 8) & 0xFF, 175u) << x << "," << y;
    EXPECT_EQ(pixel & 0xFF, 55u) << x << "," << y;
  }
  XDestroyImage(image);
  XCloseDisplay(d);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (oldDisplay)
    setenv("DISPLAY", savedDisplay.c_str(), 1);
  else
    unsetenv("DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
}

TEST(WindowBackground, AWindowOfAnotherDriverIsRefused) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no dummy video driver";
  SDL_Window* window = SDL_CreateWindow("felt", 0, 0, 32, 32, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(engine::SetWindowBackground(window, kFelt));
  EXPECT_FALSE(engine::SetWindowBackground(nullptr, kFelt));
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
