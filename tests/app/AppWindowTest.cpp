// The window loop with SDL's dummy video driver (no display needed): window
// events pushed into SDL's queue arrive as pointer input with y turned up, the
// back key, resize with the orientation change, and the pause, resume and quit
// signals.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>
#include <functional>
#include <vector>

#include "engine/app/AppLifecycle.h"
#include "engine/app/Application.h"
#include "engine/input/PointerInput.h"
#include "engine/net/Http.h"
#include "engine/screen/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec2;

struct Seen {
  std::vector<Vec2> downs, ups;
  int clicks = 0, backs = 0, pauses = 0, resumes = 0, quits = 0;
  std::vector<engine::Orientation> turns;
  std::vector<std::pair<int, int>> sizes;
};

class Pad : public engine::Graphic, public engine::IPointerDownHandler, public engine::IPointerUpHandler,
            public engine::IPointerClickHandler {
 public:
  explicit Pad(Seen* seen) : seen_(seen) {}
  void Draw(engine::DrawContext&) override {}
  void OnPointerDown(const engine::PointerEvent& e) override { seen_->downs.push_back(e.position); }
  void OnPointerUp(const engine::PointerEvent& e) override { seen_->ups.push_back(e.position); }
  void OnPointerClick(const engine::PointerEvent&) override { ++seen_->clicks; }

 private:
  Seen* seen_;
};

// Runs one step of a script each frame; SDL events pushed in a frame are read
// at the start of the next one.
class Script : public engine::Component {
 public:
  explicit Script(std::vector<std::function<void()>> steps) : steps_(std::move(steps)) {}
  void Update() override {
    if (next_ < steps_.size()) steps_[next_++]();
  }

 private:
  std::vector<std::function<void()>> steps_;
  size_t next_ = 0;
};

void PushMouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = 0;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = 0;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  }
  SDL_PushEvent(&e);
}

void PushWindowEvent(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  SDL_PushEvent(&e);
}

void PushKey(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.state = SDL_PRESSED;
  SDL_PushEvent(&e);
}

TEST(AppWindow, WindowEventsBecomeInputScreenAndLifecycleSignals) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  const fs::path dir = fs::temp_directory_path() / ("quenby-window-test-" + std::to_string(getpid()));
  engine::LaunchOptions o;
  o.dataDir = dir.string();
  o.resourceDir = QUENBY_RESOURCE_DIR;
  o.width = 400;
  o.height = 800;
  engine::Application app(o, "");
  ASSERT_TRUE(app.Start());
  if (app.Options().headless) GTEST_SKIP() << "SDL's dummy video driver is not available";

  Seen seen;
  engine::World& world = app.GetWorld();
  auto& life = world.Service<engine::AppLifecycle>();
  auto& screen = world.Service<engine::Screen>();
  EXPECT_EQ(screen.Width(), 400);
  EXPECT_EQ(screen.Height(), 800);
  life.OnPause.Subscribe([&] { ++seen.pauses; });
  life.OnResume.Subscribe([&] { ++seen.resumes; });
  life.OnQuit.Subscribe([&] { ++seen.quits; });
  world.Service<engine::PointerInput>().OnBack.Subscribe([&] { ++seen.backs; });
  screen.OnOrientationChanged.Subscribe([&](engine::Orientation o) { seen.turns.push_back(o); });
  screen.OnResize.Subscribe([&](int w, int h) { seen.sizes.emplace_back(w, h); });

  world.RegisterScene("Window", [&](engine::World& w) {
    // A pad over the top-left quarter of the window.
    engine::Node* pad = w.CreateNode("Pad");
    pad->SetSizeDelta({200, 400});
    pad->SetLocalPosition({100, 600, 0});
    pad->AddComponent<Pad>(&seen);
    w.CreateNode("Script")->AddComponent<Script>(std::vector<std::function<void()>>{
        [] {
          PushMouse(SDL_MOUSEBUTTONDOWN, 20, 30);  // window pixels, y down
        },
        [] {
          PushMouse(SDL_MOUSEMOTION, 22, 31);
          PushMouse(SDL_MOUSEBUTTONUP, 22, 31);
        },
        [] { PushKey(SDLK_ESCAPE); },
        [] {
          PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
          PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
        },
        [] { SDL_SetWindowSize(SDL_GetWindowFromID(1), 900, 500); },
        [] {},
        [] {
          SDL_Event q{};
          q.type = SDL_QUIT;
          SDL_PushEvent(&q);
        },
    });
  });
  EXPECT_EQ(app.Run("Window"), 0);

  ASSERT_EQ(seen.downs.size(), 1u);
  EXPECT_EQ(seen.downs[0], Vec2(20, 770));
  ASSERT_EQ(seen.ups.size(), 1u);
  EXPECT_EQ(seen.ups[0], Vec2(22, 769));
  EXPECT_EQ(seen.clicks, 1);
  EXPECT_EQ(seen.backs, 1);
  EXPECT_EQ(seen.pauses, 1);
  EXPECT_EQ(seen.resumes, 1);
  EXPECT_EQ(seen.quits, 1);
  ASSERT_FALSE(seen.sizes.empty());
  EXPECT_EQ(seen.sizes.back(), std::make_pair(900, 500));
  EXPECT_EQ(seen.turns, std::vector{engine::Orientation::Landscape});
  fs::remove_all(dir);
}

// What a scene sees of its first frames: how often the world stepped before
// the first draw, and whether the window's surface was there to draw into.
class FirstFrameProbe : public engine::Graphic {
 public:
  explicit FirstFrameProbe(std::vector<int>* updatesAtDraw) : updatesAtDraw_(updatesAtDraw) {}
  void Update() override {
    ++updates_;
    if (updates_ == 4) {
      SDL_Event q{};
      q.type = SDL_QUIT;
      SDL_PushEvent(&q);
    }
  }
  void Draw(engine::DrawContext&) override { updatesAtDraw_->push_back(updates_); }

 private:
  std::vector<int>* updatesAtDraw_;
  int updates_ = 0;
};

// The window opens on a thread of its own while the world and the first scene
// are made: the first frame still follows exactly one world step, the screen
// takes the window's size, and the variables set for SDL's start (an empty
// compose table; no message bus when the session has none) are gone again
// afterwards, while a bus the session names is left as it is.
TEST(AppWindow, TheWindowOpensBesideTheFirstSceneAndPutsTheEnvironmentBack) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  const fs::path dir = fs::temp_directory_path() / ("quenby-window-env-test-" + std::to_string(getpid()));
  fs::create_directories(dir / "run");
  const char* oldRun = std::getenv("XDG_RUNTIME_DIR");
  const std::string savedRun = oldRun ? oldRun : "";
  setenv("XDG_RUNTIME_DIR", (dir / "run").c_str(), 1);  // a session without a bus socket
  struct Case {
    const char* bus;  // DBUS_SESSION_BUS_ADDRESS before the start, nullptr: unset
  } cases[] = {{nullptr}, {"unix:path=/nonexistent/quenby-test-bus"}};
  for (const Case& c : cases) {
    unsetenv("XCOMPOSEFILE");
    if (c.bus)
      setenv("DBUS_SESSION_BUS_ADDRESS", c.bus, 1);
    else
      unsetenv("DBUS_SESSION_BUS_ADDRESS");
    engine::LaunchOptions o;
    o.dataDir = (dir / "data").string();
    o.resourceDir = QUENBY_RESOURCE_DIR;
    o.width = 360;
    o.height = 640;
    engine::Application app(o, "");
    ASSERT_TRUE(app.Start());
    std::vector<int> updatesAtDraw;
    bool builtBesideTheWindow = false;
    engine::World& world = app.GetWorld();
    world.RegisterScene("Probe", [&](engine::World& w) {
      builtBesideTheWindow = std::getenv("XCOMPOSEFILE") != nullptr;
      w.CreateNode("Probe")->AddComponent<FirstFrameProbe>(&updatesAtDraw);
    });
    EXPECT_EQ(app.Run("Probe"), 0);
    if (app.Options().headless) GTEST_SKIP() << "SDL's dummy video driver is not available";
    EXPECT_TRUE(builtBesideTheWindow) << "the first scene is built while SDL starts";
    ASSERT_FALSE(updatesAtDraw.empty());
    EXPECT_EQ(updatesAtDraw[0], 1) << "one world step before the first frame";
    EXPECT_GE(app.FramesShown(), 1);
    auto& screen = world.Service<engine::Screen>();
    EXPECT_EQ(screen.Width(), 360);
    EXPECT_EQ(screen.Height(), 640);
    EXPECT_EQ(std::getenv("XCOMPOSEFILE"), nullptr);
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (c.bus) {
      ASSERT_NE(bus, nullptr);
      EXPECT_STREQ(bus, c.bus);
    } else {
      EXPECT_EQ(bus, nullptr);
    }
  }
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  if (oldRun)
    setenv("XDG_RUNTIME_DIR", savedRun.c_str(), 1);
  else
    unsetenv("XDG_RUNTIME_DIR");
  fs::remove_all(dir);
}

// Asks for a file as its scene starts, as the first scene's services do, and
// notes whether the client held it then and while the first frame was drawn,
// and in which world step the answer arrived.
class RequestProbe : public engine::Graphic {
 public:
  struct Notes {
    bool heldAtStart = false, heldAtFirstDraw = false;
    int draws = 0, answeredInStep = 0;
    std::string text;
  };
  RequestProbe(std::string url, Notes* notes) : url_(std::move(url)), notes_(notes) {}
  void Start() override {
    auto& http = GetWorld()->Service<engine::HttpClient>();
    request_ = http.Get(url_);
    notes_->heldAtStart = http.Held();
  }
  void Update() override {
    ++steps_;
    if (request_ && request_->IsDone() && notes_->answeredInStep == 0) {
      notes_->answeredInStep = steps_;
      notes_->text = request_->Response().text;
    }
    if (notes_->answeredInStep > 0 || steps_ > 300) {
      SDL_Event q{};
      q.type = SDL_QUIT;
      SDL_PushEvent(&q);
    }
  }
  void Draw(engine::DrawContext&) override {
    if (notes_->draws++ == 0) notes_->heldAtFirstDraw = GetWorld()->Service<engine::HttpClient>().Held();
  }

 private:
  std::string url_;
  Notes* notes_;
  engine::HttpRequestHandle request_;
  int steps_ = 0;
};

// A request asked for while the window's first frame is made waits until that
// frame is shown (loading libcurl meanwhile would hold up the start), and then
// goes out and is answered as usual.
TEST(AppWindow, RequestsOfTheFirstFrameGoOutOnceItIsShown) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  const fs::path dir = fs::temp_directory_path() / ("quenby-window-requests-test-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "answer.txt") << "hello";
  {
    engine::LaunchOptions o;
    o.dataDir = (dir / "data").string();
    o.resourceDir = QUENBY_RESOURCE_DIR;
    o.width = 360;
    o.height = 640;
    engine::Application app(o, "");
    ASSERT_TRUE(app.Start());
    RequestProbe::Notes notes;
    engine::World& world = app.GetWorld();
    world.RegisterScene("Requests", [&](engine::World& w) {
      w.CreateNode("Probe")->AddComponent<RequestProbe>("file://" + (dir / "answer.txt").string(), &notes);
    });
    EXPECT_EQ(app.Run("Requests"), 0);
    if (app.Options().headless) GTEST_SKIP() << "SDL's dummy video driver is not available";
    EXPECT_TRUE(notes.heldAtStart);
    EXPECT_TRUE(notes.heldAtFirstDraw) << "nothing is fetched before the first frame is shown";
    EXPECT_GE(notes.draws, 1);
    EXPECT_GT(notes.answeredInStep, 1);
    EXPECT_EQ(notes.text, "hello") << "the request went out after the first frame";
    EXPECT_FALSE(world.Service<engine::HttpClient>().Held());
  }
  fs::remove_all(dir);
}

// Work handed to BesideStart runs on a thread of its own while the start goes
// on, and is over before the application is.
TEST(AppWindow, StartWorkRunsBesideAndEndsBeforeTheApplication) {
  const fs::path dir = fs::temp_directory_path() / ("quenby-beside-start-test-" + std::to_string(getpid()));
  std::promise<void> go;
  std::shared_future<void> started = go.get_future().share();
  std::atomic<bool> done{false};
  std::thread::id ranOn;
  {
    engine::LaunchOptions o;
    o.headless = true;
    o.dataDir = dir.string();
    o.resourceDir = QUENBY_RESOURCE_DIR;
    engine::Application app(o, "");
    app.BesideStart([&, started] {
      started.wait();
      // As long as loading a library takes: far longer than the end of an
      // application that would not wait.
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      ranOn = std::this_thread::get_id();
      done = true;
    });
    ASSERT_TRUE(app.Start());
    EXPECT_FALSE(done) << "the start does not wait for it";
    go.set_value();
  }
  EXPECT_TRUE(done) << "the application waited for it";
  EXPECT_NE(ranOn, std::this_thread::get_id());
  fs::remove_all(dir);
}

}  // namespace
