// The window loop with SDL's dummy video driver: a still picture is not drawn
// again every frame, the loop waits between frames while nothing is
// scheduled, and a change shows in the frame that makes it.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <vector>

#include "engine/app/AppLifecycle.h"
#include "engine/render/ImageFile.h"
#include "engine/render/PicturePack.h"
#include "engine/render/PicturePrefetch.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/app/Application.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"
#include "tests/app/Stepper.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A flat square at the node's position.
class Square : public engine::Graphic {
 public:
  void Draw(engine::DrawContext& ctx) override {
    const engine::Vec2 p{ctx.world.tx, ctx.world.ty};
    engine::Vertex v[4];
    const engine::Vec2 corners[4] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
    for (int i = 0; i < 4; ++i) v[i].position = p + corners[i];
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    ctx.renderer.DrawTriangles(nullptr, v, 4, idx, 6);
  }
};

struct Tick {
  Clock::time_point at;
  int shown;
};

class AppWindowIdle : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    dir_ = fs::temp_directory_path() / ("quenby-idle-test-" + std::to_string(getpid()));
  }
  void TearDown() override { fs::remove_all(dir_); }
  engine::LaunchOptions Options() const {
    engine::LaunchOptions o;
    o.dataDir = dir_.string();
    o.resourceDir = QUENBY_RESOURCE_DIR;
    o.width = 200;
    o.height = 300;
    return o;
  }
  fs::path dir_;
};

TEST_F(AppWindowIdle, StillFramesAreNotRedrawnAndChangesShowAtOnce) {
  engine::Application app(Options(), "");
  ASSERT_TRUE(app.Start());
  if (app.Options().headless) GTEST_SKIP() << "SDL's dummy video driver is not available";
  constexpr int kQuietFrom = 3, kMove = 22;
  std::vector<Tick> ticks;
  engine::Node* square = nullptr;
  app.GetWorld().RegisterScene("Still", [&](engine::World& w) {
    square = w.CreateNode("Square");
    square->AddComponent<Square>();
    square->SetLocalPosition({50, 50, 0});
    w.CreateNode("Stepper")->AddComponent<test::Stepper>([&](int frame) {
      ticks.push_back({Clock::now(), app.FramesShown()});
      if (frame == kMove) square->SetLocalPosition({60, 50, 0});
      if (frame == kMove + 2) w.Service<engine::AppLifecycle>().Quit();
    });
  });
  EXPECT_EQ(app.Run("Still"), 0);
  ASSERT_EQ(ticks.size(), static_cast<size_t>(kMove + 3));

  // Frames kQuietFrom..kMove change nothing: none of them is shown.
  EXPECT_EQ(ticks[kMove].shown, ticks[kQuietFrom].shown);
  // After a few still frames the loop sleeps between frames instead of running
  // at 60 per second.
  const auto lastSix = ticks[kMove].at - ticks[kMove - 6].at;
  EXPECT_GE(lastSix, 6 * std::chrono::milliseconds(40)) << "60 frames per second would take 100 ms";
  // The frame that moved the square is shown (its count is visible one frame later).
  EXPECT_EQ(ticks[kMove + 1].shown, ticks[kMove].shown + 1);
}

TEST_F(AppWindowIdle, RunningTweensKeepTheFullFrameRate) {
  engine::Application app(Options(), "");
  ASSERT_TRUE(app.Start());
  if (app.Options().headless) GTEST_SKIP() << "SDL's dummy video driver is not available";
  std::vector<Tick> ticks;
  app.GetWorld().RegisterScene("Moving", [&](engine::World& w) {
    engine::Node* square = w.CreateNode("Square");
    square->AddComponent<Square>();
    // A long, slow move: every frame differs.
    w.Service<engine::TweenManager>().Move(square, {150, 250, 0}, 30.f);
    w.CreateNode("Stepper")->AddComponent<test::Stepper>([&](int frame) {
      ticks.push_back({Clock::now(), app.FramesShown()});
      if (frame == 25) w.Service<engine::AppLifecycle>().Quit();
    });
  });
  EXPECT_EQ(app.Run("Moving"), 0);
  ASSERT_GE(ticks.size(), 26u);
  EXPECT_GE(ticks[25].shown - ticks[5].shown, 19) << "every moving frame is shown";
}

// The window's colour at its centre, as last shown (0 when there is none).
Uint32 ShownCentre() {
  SDL_Window* window = nullptr;
  for (Uint32 id = 1; id < 16 && !window; ++id) window = SDL_GetWindowFromID(id);
  SDL_Surface* s = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!s || s->format->BytesPerPixel != 4) return 0;
  const Uint32 px = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + (s->h / 2) * s->pitch +
                                                     (s->w / 2) * 4);
  Uint8 r = 0, g = 0, b = 0;
  SDL_GetRGB(px, s->format, &r, &g, &b);
  return (Uint32{r} << 16) | (Uint32{g} << 8) | b;
}

// The pictures of a start are remembered for the next one, which decodes
// them ahead; the big felt is kept decoded in the start's pack, from which
// the next start's first frame takes it.
TEST_F(AppWindowIdle, TheStartsPicturesAreRememberedForTheNextStart) {
  const std::string list = (dir_ / "start-pictures.txt").string();
  const std::string pack = (dir_ / "start-pictures.pack").string();
  std::string picture;
  Uint32 centre = 0;
  for (int run = 0; run < 2; ++run) {
    {
      engine::Application app(Options(), "");
      ASSERT_TRUE(app.Start());
      if (app.Options().headless) GTEST_SKIP() << "SDL's dummy video driver is not available";
      app.GetWorld().RegisterScene("Felt", [&](engine::World& w) {
        auto sprite = w.Service<engine::Resources>().GetSprite("Textures/GameScreen/background_0");
        ASSERT_TRUE(sprite);
        picture = sprite->File();
        engine::Node* felt = w.CreateNode("Felt");
        felt->SetSizeDelta({200, 300});  // the whole window
        felt->SetLocalPosition({100, 150, 0});
        felt->AddComponent<engine::Image>(sprite);
        // Quits once the window has rested for a while.
        w.CreateNode("Stepper")->AddComponent<test::Stepper>([&](int frame) {
          if (frame == 2) centre = ShownCentre();
          if (frame == 20) w.Service<engine::AppLifecycle>().Quit();
        });
      });
      EXPECT_EQ(app.Run("Felt"), 0);
    }
    // The first run writes the list; the second, decoding it ahead, finds it current.
    EXPECT_EQ(engine::PicturePrefetch::ReadList(list), std::vector<std::string>{picture}) << "run " << run;
    auto packed = engine::PicturePack::Open(pack);
    ASSERT_TRUE(packed) << "run " << run;
    EXPECT_TRUE(packed->Has(picture));
    if (run == 0) {
      EXPECT_NE(centre, 0xFF00FFu);
      // Marked pixels in the pack show in the next start's first frames.
      int w = 0, h = 0;
      ASSERT_TRUE(engine::ReadImageSize(picture, w, h));
      std::fstream f(pack, std::ios::in | std::ios::out | std::ios::binary);
      f.seekp(-static_cast<std::streamoff>(w) * h * 4, std::ios::end);
      const std::uint32_t magenta = 0xFFFF00FFu;  // ARGB8888 in native order
      for (int i = 0; i < w * h; ++i) f.write(reinterpret_cast<const char*>(&magenta), 4);
    } else {
      EXPECT_EQ(centre, 0xFF00FFu) << "the first frame's felt came from the pack";
    }
  }
}

}  // namespace

namespace {

// The VmFlags of the process's mappings: how many ask for large pages (hg).
struct PageAdvice {
  int large = 0;
};
PageAdvice ReadPageAdvice() {
  std::ifstream smaps("/proc/self/smaps");
  PageAdvice a;
  std::string line;
  while (std::getline(smaps, line)) {
    if (line.rfind("VmFlags:", 0) != 0) continue;
    const std::string flags = line.substr(8) + " ";
    if (flags.find(" hg ") != std::string::npos) ++a.large;
  }
  return a;
}

}  // namespace

// The heap the start's pictures come from asks for large pages while the
// window opens and shows its first frames, and no longer once the window
// rests (so that no large pages are made of it later).
TEST_F(AppWindowIdle, TheStartsHeapTakesLargePagesOnlyUntilTheWindowRests) {
  const PageAdvice before = ReadPageAdvice();
  engine::Application app(Options(), "");
  ASSERT_TRUE(app.Start());
  if (app.Options().headless) GTEST_SKIP() << "SDL's dummy video driver is not available";
  std::vector<PageAdvice> seen;
  app.GetWorld().RegisterScene("Still", [&](engine::World& w) {
    w.CreateNode("Square")->AddComponent<Square>();
    w.CreateNode("Stepper")->AddComponent<test::Stepper>([&](int frame) {
      seen.push_back(ReadPageAdvice());
      if (frame == 30) w.Service<engine::AppLifecycle>().Quit();
    });
  });
  EXPECT_EQ(app.Run("Still"), 0);
  ASSERT_EQ(seen.size(), 31u);
  if (seen[0].large == before.large) GTEST_SKIP() << "no large pages on this system";
  EXPECT_GT(seen[0].large, before.large) << "a span of the heap, during the start";
  EXPECT_EQ(seen[30].large, before.large) << "none once the window rested";
}
