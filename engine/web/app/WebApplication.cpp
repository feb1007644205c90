// Application of the web build: the game on the page's canvas.
//
// Start() opens the preference store in localStorage (the data folder, /data,
// is read back from IndexedDB before main runs: web_data_folder.js), makes the
// engine's services and the WebGL renderer on <canvas id="quenby">, and hooks
// the page (engine/web/app/web_page.js): the canvas follows the page's size in
// device pixels (so the page's shape decides portrait or landscape), pointer
// and touch go to PointerInput (the first finger alone drags), keys to
// KeyInput as on the desktop, Escape and the browser's back to the back key, a
// hidden page pauses (the game saves) and a shown one resumes, leaving the
// page saves and flushes (the preferences and the data folder). Run() hands
// the frames to the browser (requestAnimationFrame through
// emscripten_set_main_loop) and never blocks; background jobs run after each
// frame is drawn.
//
// The Application lives for the rest of the page once Run() started the main
// loop: the call stack that made it is unwound by the browser's loop, and its
// destructor then leaves everything in place.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/app/AppLifecycle.h"
#include "engine/app/AppServices.h"
#include "engine/app/ApplicationState.h"
#include "engine/app/Application.h"
#include "engine/app/CommandMode.h"
#include "engine/app/HeadlessCommands.h"
#include "engine/core/BackgroundJob.h"
#include "engine/core/Log.h"
#include "engine/input/KeyInput.h"
#include "engine/input/PointerInput.h"
#include "engine/platform/AppInfo.h"
#include "engine/app/FrameRecorder.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SceneDrawer.h"
#include "engine/screen/Screen.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/web/app/WebPage.h"
#include "engine/web/render/WebRenderer.h"
#include "engine/web/storage/LocalStoragePreferenceStore.h"

extern "C" {
// engine/web/app/web_page.js
int quenby_web_page_start(double maxPixels);
void quenby_web_page_leave();
// engine/web/storage/web_data_folder.js: the data folder to IndexedDB now.
void quenby_web_data_sync();
}

namespace engine {

namespace {

// The drawing surface is kept at most this many pixels (a 4K screen at full
// density would be 8 million): above it the browser stretches the picture.
constexpr double kMaxCanvasPixels = 2560.0 * 1600.0;
// Where the page's files live in the browser's memory file system.
constexpr const char* kWebResourceRoot = "/resources";
// The data folder is kept in IndexedDB (web_data_folder.js); the log is
// not (it would grow with every visit), it lives for the visit.
constexpr const char* kWebDataDir = "/data";
constexpr const char* kWebLogFile = "/tmp/quenby.log";
// With nothing moving and no input, the world still runs this often (a clock
// text sees the time) instead of at every display refresh.
constexpr double kIdleTickMs = 100;

double gLaunchMs = -1;

// What the page's event handlers reach: the running application's services.
struct Page {
  World* world = nullptr;
  EngineServices services;
  web::WebRenderer* canvas = nullptr;
  NullRenderer* nullRenderer = nullptr;
  std::function<void(bool)> setHidden;  // the page is hidden (true) or shown
  std::function<void()> save;           // everything to the browser's storage now
  int events = 0;        // input and page events since the last frame
  bool damaged = true;   // the canvas was resized (cleared): the next frame is drawn whole
};
Page* gPage = nullptr;  // the page's one application, once started

}  // namespace

double MillisecondsSinceLaunch() {
  const double now = emscripten_get_now();
  if (gLaunchMs < 0) gLaunchMs = now;
  return now - gLaunchMs;
}

std::string ExecutableDir() { return "/"; }

struct Application::Impl : ApplicationState {
  EngineServices services;
  std::unique_ptr<Renderer> renderer;
  web::WebRenderer* canvas = nullptr;  // the renderer when WebGL2 is there
  NullRenderer* nullRenderer = nullptr;
  // Between the drawer and the canvas: a frame that would look like the one
  // on the canvas is not drawn again.
  std::unique_ptr<FrameRecorder> recorder;
  std::unique_ptr<SceneDrawer> drawer;
  bool started = false;
  bool firstFrameDone = false;  // the saved game is restored from here on
  bool hidden = false;          // the page is hidden (paused once the first frame ran)
  bool left = false;            // quit handled, the page leaves
  Application* twin = nullptr;  // on the heap, sharing this state (see Start)
  double lastFrameMs = -1;
  int quietFrames = 0;

  void Frame();
  // Draws the world; shows it when it differs from the canvas (or `whole`).
  bool DrawFrame(bool whole) {
    drawer->DrawFrame(*world, kTableColor);
    if (!recorder) return false;
    if (!whole && !page.damaged && !recorder->ChangedSinceShown()) return false;
    recorder->Show(true);
    page.damaged = false;
    ++framesShown;
    return true;
  }
  bool Idle() const;
  void Leave();
  void SetHidden(bool hide);
  void SaveNow();
  Page page;
};

Application::Application(LaunchOptions options, std::string exeDir) : impl_(std::make_unique<Impl>()) {
  MillisecondsSinceLaunch();
  Impl& m = *impl_;
  m.options = std::move(options);
  m.exeDir = std::move(exeDir);
  // A page has no window of its own to open or skip.
  m.options.headless = false;
  m.resourceRoot = m.options.resourceDir.empty() ? kWebResourceRoot : m.options.resourceDir;
  m.settingsFile = m.options.settingsFile.empty() ? m.resourceRoot + "/settings.json" : m.options.settingsFile;
  m.dataDir = m.options.dataDir.empty() ? kWebDataDir : m.options.dataDir;
}

Application::~Application() {
  // A started application lives as long as the page: the browser's loop runs
  // on after the call stack that made this object unwound, and the engine's
  // commands hold its heap twin, which shares this state.
  if (impl_ && impl_->twin) (void)impl_.release();
}

ApplicationState& Application::State() const { return *impl_; }

bool Application::Start() {
  Impl& m = *impl_;
  if (m.started) return true;
  m.started = true;
  bool temporary = false;
  m.dataDir = PrepareDataDir(m.dataDir, temporary);
  if (!m.dataDir.empty()) Log::OpenFile(kWebLogFile);
  m.preferences = web::OpenLocalStoragePreferenceStore();
  if (!m.preferences) m.preferences = MakeMemoryPreferenceStore();

  auto canvas = web::CreateCanvasRenderer("#quenby");
  if (canvas) {
    m.canvas = canvas.get();
    m.renderer = std::move(canvas);
  } else {
    Log::Error("no WebGL2 on this page: the game runs without a picture");
    auto n = std::make_unique<NullRenderer>(m.options.width, m.options.height);
    m.nullRenderer = n.get();
    m.renderer = std::move(n);
  }
  m.world = std::make_unique<World>();
  m.services = EmplaceEngineServices(*m.world, {m.resourceRoot, m.dataDir, m.settingsFile, m.options.language,
                                                AudioOutput::Auto});
  m.services.screen->SetSize(m.options.width, m.options.height);
  if (m.canvas) {
    m.recorder = std::make_unique<FrameRecorder>(*m.renderer);
    m.drawer = std::make_unique<SceneDrawer>(*m.recorder);
  } else {
    m.drawer = std::make_unique<SceneDrawer>(*m.renderer);
  }
  m.page.world = m.world.get();
  m.page.services = m.services;
  m.page.canvas = m.canvas;
  m.page.nullRenderer = m.nullRenderer;
  m.page.setHidden = [&m](bool hide) { m.SetHidden(hide); };
  m.page.save = [&m] { m.SaveNow(); };
  gPage = &m.page;
  // The engine's commands keep a reference to the application they are given.
  // This object usually lives on main's stack, which the browser's loop
  // unwinds (emscripten_set_main_loop never returns): the commands get a twin
  // on the heap that shares this state and is never freed.
  m.twin = new Application(m.options, m.exeDir);
  m.twin->impl_.reset(&m);
  RegisterHeadlessCommands(*m.twin);
  // Sizes the canvas to the page (quenby_web_resize) before anything is laid out.
  if (!quenby_web_page_start(kMaxCanvasPixels)) Log::Error("the page has no canvas #quenby: nothing is shown");
  return true;
}

int Application::Run(const std::string& firstScene) {
  Impl& m = *impl_;
  if (!m.started) Start();
  m.world->LoadSceneNow(firstScene);
  // Never returns: the browser calls Frame once per display refresh.
  emscripten_set_main_loop_arg([](void* impl) { static_cast<Impl*>(impl)->Frame(); }, &m, 0, 1);
  return 0;
}

// The page has no thread to spare for it: the work is done at once.
void Application::BesideStart(std::function<void()> work) {
  if (work) work();
}

void Application::Impl::Frame() {
  AppLifecycle& life = *services.life;
  if (!left && (services.appInfo->QuitRequested() || life.QuitRequested())) {
    Leave();
    return;
  }
  if (left || life.IsPaused()) {
    lastFrameMs = -1;
    return;
  }
  const double now = emscripten_get_now();
  const bool events = page.events > 0;
  page.events = 0;
  // Nothing moves and nothing happened: the world runs at the idle ticks only.
  if (firstFrameDone && quietFrames >= kQuietFramesBeforeIdle && !events && !page.damaged &&
      lastFrameMs >= 0 && now - lastFrameMs < kIdleTickMs)
    return;
  float dt = lastFrameMs < 0 ? 0.f : static_cast<float>((now - lastFrameMs) / 1000.0);
  lastFrameMs = now;
  // A long stall (a tab in the background, a debugger) must not fast-forward tweens.
  if (dt > 0.1f) dt = 0.1f;
  world->Tick(firstFrameDone ? dt : 0.f);
  const bool shown = DrawFrame(!firstFrameDone);
  quietFrames = (events || shown || !Idle()) ? 0 : quietFrames + 1;
  if (!firstFrameDone) {
    firstFrameDone = true;
    // The page was hidden while the game started: the pause waited until the
    // saved game was back, so that nothing empty is written over it.
    if (hidden) life.Pause();
  }
  // After the frame that asked for them is on its way to the screen.
  RunQueuedBackgroundJobs();
}

bool Application::Impl::Idle() const { return NothingScheduled(*world); }

void Application::Impl::SaveNow() {
  if (preferences) preferences->Flush();
  web::FlushOpenPreferenceStores();
  quenby_web_data_sync();
}

void Application::Impl::SetHidden(bool hide) {
  hidden = hide;
  // Before the first frame the game has not restored its saved game yet: a
  // pause now would save an empty table.
  if (!firstFrameDone || left) return;
  if (hide) {
    services.input->QueueCancelAll();
    services.life->Pause();  // the game saves and flushes
    SaveNow();
  } else {
    services.life->Resume();
    lastFrameMs = -1;
    ++page.events;
  }
}

void Application::Impl::Leave() {
  left = true;
  if (firstFrameDone) services.life->Quit();  // the game saves
  SaveNow();
  emscripten_cancel_main_loop();
  quenby_web_page_leave();
}

int Application::Advance(int frames, float dt) {
  Impl& m = *impl_;
  if (!m.world) Start();
  int ran = 0;
  for (; ran < frames && !m.services.life->QuitRequested() && !m.services.life->IsPaused(); ++ran) {
    m.world->Tick(dt);
    m.DrawFrame(false);
    m.firstFrameDone = true;
    RunQueuedBackgroundJobs();
  }
  return ran;
}

void Application::Resize(int width, int height) {
  Impl& m = *impl_;
  if (!m.world) Start();
  width = std::max(1, width);
  height = std::max(1, height);
  if (m.canvas) m.canvas->Resize(width, height);
  if (m.nullRenderer) m.nullRenderer->SetSize(width, height);
  m.services.screen->SetSize(width, height);
  m.page.damaged = true;
}

bool Application::Screenshot(const std::string& pngPath, std::string& error) {
  Impl& m = *impl_;
  if (!m.world) Start();
  if (!m.canvas) {
    error = "no picture on this page (no WebGL2)";
    return false;
  }
  m.DrawFrame(true);
  if (!m.canvas->SaveScreenshot(pngPath)) {
    error = "cannot write '" + pngPath + "'";
    return false;
  }
  return true;
}

namespace web {

CommandMode* RunningCommandMode() { return gPage ? gPage->services.commands : nullptr; }

}  // namespace web

}  // namespace engine

// ---- The page's events (engine/web/app/web_page.js) ----

namespace {

engine::Page* Running() { return engine::gPage; }

}  // namespace

extern "C" {

// kind: 0 press, 1 move, 2 release, 3 cancel; touch: 0 the mouse, 1 a finger
// (or pen). Positions in drawing-buffer pixels, y up.
EMSCRIPTEN_KEEPALIVE void quenby_web_pointer(int kind, int touch, double x, double y) {
  auto* m = Running();
  if (!m || !m->world) return;
  ++m->events;
  engine::PointerInput& input = *m->services.input;
  const int id = touch ? 0 : engine::PointerInput::kMouse;
  const engine::Vec2 p{static_cast<float>(x), static_cast<float>(y)};
  switch (kind) {
    case 0: input.QueuePress(p, id); break;
    case 1: input.QueueMove(p, id); break;
    case 2: input.QueueRelease(p, id); break;
    default: input.QueueCancel(id); break;
  }
}

EMSCRIPTEN_KEEPALIVE void quenby_web_scroll(double x, double y, double dx, double dy) {
  auto* m = Running();
  if (!m || !m->world) return;
  ++m->events;
  m->services.input->QueueScroll({static_cast<float>(x), static_cast<float>(y)},
                                 {static_cast<float>(dx), static_cast<float>(dy)});
}

// code: 0 Left, 1 Right, 2 Up, 3 Down, 4 Enter, 5 Space, 6 Tab, 7 a letter, 8 back.
EMSCRIPTEN_KEEPALIVE void quenby_web_key(int code, int letter, int ctrl, int shift, int repeat) {
  auto* m = Running();
  if (!m || !m->world) return;
  ++m->events;
  if (code == 8) {
    if (!repeat) m->services.input->QueueBack();
    return;
  }
  static constexpr engine::Key kKeys[] = {engine::Key::Left,  engine::Key::Right, engine::Key::Up,
                                          engine::Key::Down,  engine::Key::Enter, engine::Key::Space,
                                          engine::Key::Tab,   engine::Key::Letter};
  if (code < 0 || code > 7) return;
  // Only the arrows and Tab repeat while held, as on the desktop.
  if (repeat && code > 3 && code != 6) return;
  engine::KeyPress press;
  press.key = kKeys[code];
  press.ctrl = ctrl != 0;
  press.shift = shift != 0;
  if (press.key == engine::Key::Letter) {
    if (letter < 'a' || letter > 'z') return;
    press.letter = static_cast<char>(letter);
  }
  m->world->Service<engine::KeyInput>().Queue(press);
}

EMSCRIPTEN_KEEPALIVE void quenby_web_back() {
  auto* m = Running();
  if (!m || !m->world) return;
  ++m->events;
  m->services.input->QueueBack();
}

EMSCRIPTEN_KEEPALIVE void quenby_web_blur() {
  auto* m = Running();
  if (!m || !m->world) return;
  ++m->events;
  m->services.input->QueueCancelAll();
}

// The canvas's drawing buffer in device pixels and the pixels per CSS pixel.
EMSCRIPTEN_KEEPALIVE void quenby_web_resize(int width, int height, double ratio) {
  auto* m = Running();
  if (!m || !m->world) return;
  width = std::max(1, width);
  height = std::max(1, height);
  if (m->canvas) m->canvas->Resize(width, height);
  if (m->nullRenderer) m->nullRenderer->SetSize(width, height);
  m->services.screen->SetDpi(static_cast<float>(96.0 * (ratio > 0 ? ratio : 1.0)));
  m->services.screen->SetSize(width, height);
  // A canvas given a new size holds no picture until the next frame draws it all.
  m->damaged = true;
  ++m->events;
}

EMSCRIPTEN_KEEPALIVE void quenby_web_visibility(int hidden) {
  if (auto* m = Running()) m->setHidden(hidden != 0);
}

// The page goes away (closed, reloaded, another address, frozen): everything
// is saved now; a page that comes back from the browser's cache resumes.
EMSCRIPTEN_KEEPALIVE void quenby_web_pagehide() {
  auto* m = Running();
  if (!m) return;
  m->setHidden(true);
  m->save();
}

}  // extern "C"
