// A window given the felt as its background shows the felt as soon as it is
// mapped, before the program draws anything: checked on a private Xvfb server
// (skipped where there is none) by reading the mapped window's pixels back.
// A window of another video driver is refused.
#include <gtest/gtest.h>
#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/app/WindowBackground.h"
#include "tests/app/PrivateDisplay.h"

// Last: Xlib's macros (None, Bool, ...) would clash with the headers above.
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

constexpr engine::Color kFelt = engine::Color::Rgb255(95, 175, 55);

TEST(WindowBackground, TheFeltShowsAsSoonAsTheWindowIsMapped) {
  test::PrivateDisplay display;
  if (!display.Ready()) GTEST_SKIP() << "no Xvfb here";
  const test::UseDisplay use(display.Name());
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
