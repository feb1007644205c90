// The first frame in a real X window (a private Xvfb, skipped where there is
// none): drawn while the window is being mapped, it is what the window holds
// once the loop runs its second frame, at every window shape, and the screen
// has the window's size.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/render/Renderer.h"
#include "engine/screen/Screen.h"
#include "engine/ui/Graphic.h"
#include "tests/app/PrivateDisplay.h"
#include "tests/app/Stepper.h"

// Last: Xlib's macros (None, Bool, ...) would clash with the headers above.
#include <SDL2/SDL_syswm.h>
#include <X11/Xutil.h>

namespace {

namespace fs = std::filesystem;

// The left half of the screen in one colour, the right half in another.
class Halves : public engine::Graphic {
 public:
  void Draw(engine::DrawContext& ctx) override {
    const auto& screen = GetWorld()->Service<engine::Screen>();
    const float w = static_cast<float>(screen.Width()), h = static_cast<float>(screen.Height());
    Quad(ctx, 0, w / 2, h, engine::Color::Rgb255(200, 30, 40));
    Quad(ctx, w / 2, w, h, engine::Color::Rgb255(30, 40, 200));
  }

 private:
  static void Quad(engine::DrawContext& ctx, float x0, float x1, float h, engine::Color c) {
    engine::Vertex v[4];
    const engine::Vec2 corners[4] = {{x0, 0}, {x1, 0}, {x1, h}, {x0, h}};
    for (int i = 0; i < 4; ++i) {
      v[i].position = corners[i];
      v[i].color = c;
    }
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    ctx.renderer.DrawTriangles(nullptr, v, 4, idx, 6);
  }
};

SDL_Window* TheWindow() {
  for (Uint32 id = 1; id < 1000; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}

struct Pixel {
  unsigned r, g, b;
};

// The window's pixel at (x, y) as the display server holds it.
Pixel ReadPixel(Display* d, SDL_Window* window, int x, int y) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info)) return {999, 999, 999};
  XSync(d, False);
  XImage* image = XGetImage(d, info.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return {999, 999, 999};
  const unsigned long p = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  return {static_cast<unsigned>((p >> 16) & 0xFF), static_cast<unsigned>((p >> 8) & 0xFF),
          static_cast<unsigned>(p & 0xFF)};
}

TEST(AppWindowFirstFrame, TheWindowHoldsTheFirstFrameBeforeTheSecondIsMade) {
  test::PrivateDisplay display;
  if (!display.Ready()) GTEST_SKIP() << "no Xvfb here";
  const test::UseDisplay use(display.Name());
  const fs::path dir = fs::temp_directory_path() / ("quenby-first-frame-test-" + std::to_string(getpid()));
  Display* reader = XOpenDisplay(display.Name().c_str());
  ASSERT_NE(reader, nullptr);
  for (const auto& [width, height] : {std::pair{240, 400}, {400, 240}}) {
    engine::LaunchOptions o;
    o.dataDir = dir.string();
    o.resourceDir = QUENBY_RESOURCE_DIR;
    o.width = width;
    o.height = height;
    engine::Application app(o, "");
    ASSERT_TRUE(app.Start());
    std::vector<Pixel> left, right;
    int shownAtSecondStep = -1, screenW = 0, screenH = 0;
    app.GetWorld().RegisterScene("Probe", [&](engine::World& w) {
      w.CreateNode("Halves")->AddComponent<Halves>();
      w.CreateNode("Probe")->AddComponent<test::Stepper>([&](int frame) {
        if (frame != 1) return;
        // The second world step: the first frame is up, the second not drawn.
        shownAtSecondStep = app.FramesShown();
        const auto& screen = app.GetWorld().Service<engine::Screen>();
        screenW = screen.Width();
        screenH = screen.Height();
        SDL_Window* window = TheWindow();
        ASSERT_NE(window, nullptr);
        left.push_back(ReadPixel(reader, window, width / 4, height / 2));
        right.push_back(ReadPixel(reader, window, 3 * width / 4, height / 2));
        SDL_Event q{};
        q.type = SDL_QUIT;
        SDL_PushEvent(&q);
      });
    });
    EXPECT_EQ(app.Run("Probe"), 0);
    ASSERT_FALSE(app.Options().headless) << "the window opened";
    EXPECT_EQ(shownAtSecondStep, 1);
    EXPECT_EQ(screenW, width);
    EXPECT_EQ(screenH, height);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].r, 200u) << width << "x" << height;
    EXPECT_EQ(left[0].g, 30u);
    EXPECT_EQ(left[0].b, 40u);
    EXPECT_EQ(right[0].r, 30u) << width << "x" << height;
    EXPECT_EQ(right[0].g, 40u);
    EXPECT_EQ(right[0].b, 200u);
  }
  XCloseDisplay(reader);
  fs::remove_all(dir);
}

}  // namespace
