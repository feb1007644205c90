#include "engine/app/Application.h"

#include <SDL2/SDL.h>
#include <malloc.h>
#include <sys/mman.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>
#include <filesystem>
#include <iostream>
#include <map>

#include "engine/app/AppLifecycle.h"
#include "engine/app/AppServices.h"
#include "engine/app/ApplicationState.h"
#include "engine/app/CommandMode.h"
#include "engine/app/FrameRecorder.h"
#include "engine/app/HeadlessCommands.h"
#include "engine/app/InterruptibleInput.h"
#include "engine/app/WindowBackground.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/input/KeyInput.h"
#include "engine/input/PointerInput.h"
#include "engine/net/Http.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/BuildSettings.h"
#include "engine/platform/Device.h"
#include "engine/platform/Random.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/PicturePack.h"
#include "engine/render/PicturePrefetch.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TextEngine.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "engine/screen/Screen.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

using SteadyClock = std::chrono::steady_clock;

SteadyClock::time_point LaunchTime() {
  static const SteadyClock::time_point t = SteadyClock::now();
  return t;
}

std::atomic<bool> gSignalled{false};

void OnSignal(int) {
  gSignalled = true;
  SignalWake();
}

// The first frame makes some 20 MB of pictures (textures, copies at the drawn
// size), each page of which the kernel would hand out and zero on first touch
// in the middle of that frame. While nothing else is left to do before the
// window's renderer is there, this touches that much heap and frees it again,
// so that the frame's pictures take pages already there. It stops as soon as
// `done()` is true. (The heap keeps big blocks, see the constructor; what the
// frame does not use goes back to the system when the window turns idle.)
template <class Done>
void WarmHeapUntil(const Done& done) {
  constexpr size_t kBytes = 24u << 20, kPage = 4096;
  auto* p = static_cast<volatile unsigned char*>(std::malloc(kBytes));
  if (!p) return;
  for (size_t i = 0; i < kBytes && !done(); i += 64 * kPage)
    for (size_t j = i; j < i + 64 * kPage && j < kBytes; j += kPage) p[j] = 0;
  std::free(const_cast<unsigned char*>(p));
}

// True when the machine plainly has no way to make a sound: no sound card and
// no sound server. Probing the audio drivers there costs ~100 ms for nothing.
bool NoSoundOutput() {
  if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return false;
  std::error_code ec;
  if (std::filesystem::exists("/dev/snd", ec)) return false;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"))
    for (const char* socket : {"/pulse/native", "/pipewire-0"})
      if (std::filesystem::exists(std::string(run) + socket, ec)) return false;
  return true;
}

// The window's pixels are memory shared with the display server, which the
// kernel hands out page by page as the first frame is drawn into them. Asked
// for ahead, beside the drawing (the pixels themselves are left alone, so the
// main thread may be drawing into them meanwhile).
void PrefaultWindowSurface(SDL_Window* window) {
#ifdef MADV_POPULATE_WRITE
  SDL_Surface* s = SDL_GetWindowSurface(window);
  if (!s || !s->pixels) return;
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<uintptr_t>(s->pixels) & ~(page - 1);
  const auto end = reinterpret_cast<uintptr_t>(s->pixels) + static_cast<uintptr_t>(s->pitch) * s->h;
  madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
  (void)window;
#endif
}

// The start's pictures (decoded, made textures, copied at the drawn size) come
// from the heap's first tens of megabytes: with large pages there, where the
// system has them, the kernel hands that memory out in a few 2 MB steps
// instead of thousands of 4 kB ones (half the first frame's drawing here).
// The span goes back to small pages once the start is over (before the heap is
// trimmed at rest), so that the memory the frames no longer use is returned
// and the kernel does not gather the rest into large pages again later.
struct HeapSpan {
  uintptr_t begin = 0, end = 0;
};

HeapSpan AdviseLargePagesForTheStart() {
  constexpr size_t kBytes = 24u << 20, kLarge = 2u << 20;
  HeapSpan span;
  void* p = std::malloc(kBytes);
  if (!p) return span;
  span.begin = (reinterpret_cast<uintptr_t>(p) + kLarge - 1) & ~(uintptr_t{kLarge} - 1);
  span.end = (reinterpret_cast<uintptr_t>(p) + kBytes) & ~(uintptr_t{kLarge} - 1);
  if (span.end <= span.begin || madvise(reinterpret_cast<void*>(span.begin), span.end - span.begin, MADV_HUGEPAGE) != 0)
    span = {};
  std::free(p);  // the block stays in the heap (see the trim threshold)
  return span;
}

void EndLargePages(HeapSpan& span) {
  if (span.end > span.begin) madvise(reinterpret_cast<void*>(span.begin), span.end - span.begin, MADV_NOHUGEPAGE);
  span = {};
}

}  // namespace

double MillisecondsSinceLaunch() {
  return std::chrono::duration<double, std::milli>(SteadyClock::now() - LaunchTime()).count();
}

std::string ExecutableDir() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

struct Application::Impl : ApplicationState {
  bool temporaryDataDir = false;  // a private session folder, removed at exit
  Screen* screen = nullptr;
  AppLifecycle* life = nullptr;
  PointerInput* input = nullptr;
  CommandMode* commands = nullptr;

  bool started = false;
  bool sdlVideo = false;
  bool sdlEvents = false;
  SDL_Window* window = nullptr;
  std::unique_ptr<Renderer> renderer;
  SdlRenderer* sdlRenderer = nullptr;  // the window's, when there is one
  NullRenderer* nullRenderer = nullptr;
  std::unique_ptr<FrameRecorder> recorder;  // between the drawer and the window's renderer
  std::unique_ptr<SceneDrawer> drawer;
  std::unique_ptr<SdlRenderer> offscreen;
  std::map<SDL_FingerID, int> fingers;
  double firstPresentMs = -1;
  AppInfo* appInfo = nullptr;
  // The pictures of the last run's start, decoded while the window opens.
  std::shared_ptr<PicturePrefetch> prefetch;
  std::vector<std::string> prefetchFiles;
  bool firstFrameRemembered = false;
  int startFrames = 0;
  // Opening the window is mostly waiting for the display server (dozens of
  // round trips), so it runs on a thread of its own while the data folder,
  // the world and the first scene are made; FinishWindow joins it before
  // anything draws or starts another part of SDL.
  std::thread windowOpener;
  std::atomic<bool> windowOpened{false};  // the window thread is done
  // Set by the window thread once the window (with the felt as its
  // background) has its renderer, before it maps the window: the main thread
  // may draw the first frame into the renderer meanwhile, and shows it once
  // the thread is done. The window's size and density are read by then.
  std::atomic<bool> rendererReady{false};
  HeapSpan largePages;  // see AdviseLargePagesForTheStart
  int windowPixelsW = 0, windowPixelsH = 0;
  float windowDpi = 0;
  bool attached = false;    // AttachWindow ran
  bool frameHeld = false;   // the first frame waits in the renderer to be shown
  std::string windowError;  // why the window did not open, logged once joined
  std::vector<std::string> quietVariables;  // set for SDL's start, unset after it
  bool firstTicked = false;  // the first frame's world step ran while the window opened
  // Set once the first frame can be drawn: a window opened after that stays
  // hidden until it shows that frame; one opened before shows the felt at once.
  std::atomic<bool> firstFrameReady{false};
  bool windowShown = false;
  std::vector<std::thread> besideStart;  // BesideStart's work
  // Writes the start's pack of big decoded pictures once the window rests.
  std::thread packWriter;
  std::atomic<bool> stopPackWriter{false};

  ~Impl() {
    stopPackWriter = true;
    if (packWriter.joinable()) packWriter.join();
    for (std::thread& t : besideStart) t.join();
    if (windowOpener.joinable()) windowOpener.join();
    if (sdlRenderer) sdlRenderer->SetPrefetch(nullptr);
    prefetch.reset();
    // The scene goes first (its OnDestroy may still use the renderer's textures),
    // then the renderers, then SDL.
    world.reset();
    if (preferences) preferences->Flush();
    preferences.reset();
    if (temporaryDataDir) {
      Log::OpenFile("");
      std::error_code ec;
      std::filesystem::remove_all(dataDir, ec);
    }
    drawer.reset();
    recorder.reset();  // holds textures of the renderer
    offscreen.reset();
    renderer.reset();
    if (window) SDL_DestroyWindow(window);
    if (sdlVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (sdlEvents) SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }

  bool OpenWindow(std::string& why);
  void BeginWindow();
  void FinishWindow();
  void WindowDone();  // after the window opened (or failed): environment back, headless on failure
  void AttachWindow();
  void DrawFirstFrameAhead();
  std::string FirstFrameListFile() const { return dataDir + "/start-pictures.txt"; }
  std::string FirstFramePackFile() const { return dataDir + "/start-pictures.pack"; }
  void RememberFirstFramePictures();
  void CreateWorld();
  void SyncWindowSize();
  Vec2 MouseToWorld(int x, int y) const;
  // Handles the queued events; true when there was any.
  bool PollEvents();
  enum class Shown { No, Changed };
  Shown DrawWindowFrame(bool force);
  bool Idle() const;
  int WindowLoop();
  int HeadlessLoop();
  int CommandLoop();
  void PrintFirstFrame(double sceneFrameMs);
  bool FirstSceneShown();
  std::string bootScene;
  int framesDrawn = 0;
  bool windowDamaged = false;  // exposed, resized or restored: show the next frame
};

void Application::Impl::BeginWindow() {
  // The software renderer starts in a few milliseconds and needs no GPU driver
  // (which alone costs ~80 MB and ~100 ms here); 2D cards draw fine with it.
  if (!options.accelerated) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  // A press that only focuses the window still counts as a press.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // A card game leaves the screen saver alone, as other desktop programs do.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Opening the X input method parses the locale's whole compose table (~9 ms
  // of the start-up here). The game takes no typed text, so the table is made
  // empty while SDL starts.
  if (!std::getenv("XCOMPOSEFILE")) quietVariables.push_back("XCOMPOSEFILE=/dev/null");
  // Without a session bus SDL's message bus client would start a bus of its own
  // (dbus-launch, a few ms, and a daemon left behind for nothing): the game
  // neither takes typed text nor keeps the screen awake, the two things SDL asks
  // the bus for.
  const char* run = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ec;
  if (!std::getenv("DBUS_SESSION_BUS_ADDRESS") &&
      !(run && std::filesystem::exists(std::string(run) + "/bus", ec)))
    quietVariables.push_back("DBUS_SESSION_BUS_ADDRESS=disabled:");
  // The environment changes here, before the thread starts: setenv beside a
  // getenv on another thread is not safe. Programs we launch get it back.
  for (const std::string& v : quietVariables) {
    const size_t eq = v.find('=');
    setenv(v.substr(0, eq).c_str(), v.c_str() + eq + 1, 1);
  }
  // SDL's event queue is made here, so that the first frame's world step may
  // already post and read events while the window opens.
  sdlEvents = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
  if (options.accelerated) {
    // A GL context belongs to the thread that made it current: the accelerated
    // window opens on this thread, before the world is made.
    if (!OpenWindow(windowError)) window = nullptr;
    windowOpened = true;
    WindowDone();
    return;
  }
  windowOpener = std::thread([this] {
    if (!OpenWindow(windowError)) window = nullptr;
    windowOpened = true;
    // SDL keeps this thread's error text until told.
    SDL_TLSCleanup();
  });
}

void Application::Impl::FinishWindow() {
  if (!windowOpener.joinable()) return;
  windowOpener.join();
  WindowDone();
}

void Application::Impl::WindowDone() {
  for (const std::string& v : quietVariables) unsetenv(v.substr(0, v.find('=')).c_str());
  quietVariables.clear();
  if (!window) {
    Log::Warning(windowError + "; running headless");
    options.headless = true;
  }
  if (world) AttachWindow();
}

bool Application::Impl::OpenWindow(std::string& why) {
  const int videoStatus = SDL_InitSubSystem(SDL_INIT_VIDEO);
  if (videoStatus != 0) {
    why = std::string("no display (") + SDL_GetError() + ")";
    return false;
  }
  sdlVideo = true;
  window = SDL_CreateWindow("Quenby", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                            options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (!window) {
    why = std::string("cannot open a window (") + SDL_GetError() + ")";
    return false;
  }
  SDL_SetWindowMinimumSize(window, 160, 160);
  const bool feltBehind = SetWindowBackground(window, kTableColor);
  auto r = SdlRenderer::ForWindow(window, true);
  if (!r) {
    why = std::string("cannot draw into the window (") + SDL_GetError() + ")";
    SDL_DestroyWindow(window);
    window = nullptr;
    return false;
  }
  sdlRenderer = r.get();
  renderer = std::move(r);
  SDL_GetRendererOutputSize(sdlRenderer->NativeRenderer(), &windowPixelsW, &windowPixelsH);
  const int display = SDL_GetWindowDisplayIndex(window);
  if (display < 0 || SDL_GetDisplayDPI(display, &windowDpi, nullptr, nullptr) != 0) windowDpi = 0;
  if (feltBehind) {
    // With the felt as its background the window is shown now: the display
    // server paints the felt while the main thread draws the first frame into
    // the renderer (its pixels only, nothing of the window), so that mapping
    // the window, a wait for the display server, overlaps the drawing.
    rendererReady = true;
    SDL_ShowWindow(window);
    windowShown = true;
    PrefaultWindowSurface(window);
    return true;
  }
  if (firstFrameReady) return true;
  // The scene is still being made: the felt goes up meanwhile.
  SDL_ShowWindow(window);
  windowShown = true;
  renderer->BeginFrame(kTableColor);
  renderer->EndFrame();
  firstPresentMs = MillisecondsSinceLaunch();
  return true;
}

namespace {

// The keys the program uses; others give none.
std::optional<KeyPress> KeyPressOf(const SDL_KeyboardEvent& e) {
  KeyPress p;
  p.ctrl = (e.keysym.mod & KMOD_CTRL) != 0;
  p.shift = (e.keysym.mod & KMOD_SHIFT) != 0;
  const SDL_Keycode k = e.keysym.sym;
  bool repeats = false;  // only the arrows repeat while held
  switch (k) {
    case SDLK_LEFT: p.key = Key::Left; repeats = true; break;
    case SDLK_RIGHT: p.key = Key::Right; repeats = true; break;
    case SDLK_UP: p.key = Key::Up; repeats = true; break;
    case SDLK_DOWN: p.key = Key::Down; repeats = true; break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: p.key = Key::Enter; break;
    case SDLK_SPACE: p.key = Key::Space; break;
    case SDLK_TAB: p.key = Key::Tab; repeats = true; break;
    default:
      if (k >= SDLK_a && k <= SDLK_z) {
        p.key = Key::Letter;
        p.letter = static_cast<char>('a' + (k - SDLK_a));
      } else {
        return std::nullopt;
      }
  }
  if (e.repeat && !repeats) return std::nullopt;
  return p;
}

}  // namespace

void Application::Impl::CreateWorld() {
  world = std::make_unique<World>();
  // Headless runs never touch the sound device; the service still records what
  // would have been played.
  const bool silent = options.headless || NoSoundOutput();
  if (silent && !options.headless) Log::Info("no sound card or sound server: sound is off");
  // SDL's audio start must not run beside its video start.
  if (!silent) FinishWindow();
  const EngineServices s = EmplaceEngineServices(
      *world, {resourceRoot, dataDir, settingsFile, options.language, silent ? AudioOutput::Silent : AudioOutput::Auto});
  screen = s.screen;
  life = s.life;
  input = s.input;
  commands = s.commands;
  appInfo = s.appInfo;
  // A headless run has nobody to show a browser or mail program to: an address
  // it opens is logged (and kept as the last opened one), not handed on.
  if (options.headless)
    appInfo->SetUrlOpener([](const std::string& url) {
      Log::Info("headless run: not opening " + url);
      return true;
    });
  // The window's own size replaces this once it is open.
  screen->SetSize(options.width, options.height);
  // Requests asked for while the first frame is made go out once it is shown.
  if (!options.headless) world->Service<HttpClient>().Hold();
  if (!windowOpener.joinable()) AttachWindow();
}

void Application::Impl::AttachWindow() {
  if (attached) return;
  attached = true;
  if (sdlRenderer) sdlRenderer->SetPrefetch(prefetch);
  if (window) {
    screen->SetSize(windowPixelsW > 0 ? windowPixelsW : options.width,
                    windowPixelsH > 0 ? windowPixelsH : options.height);
    if (windowDpi > 0) screen->SetDpi(windowDpi);
  }
  if (!renderer) {
    auto n = std::make_unique<NullRenderer>(screen->Width(), screen->Height());
    nullRenderer = n.get();
    renderer = std::move(n);
  }
  if (sdlRenderer) {
    recorder = std::make_unique<FrameRecorder>(*renderer);
    drawer = std::make_unique<SceneDrawer>(*recorder);
  } else {
    drawer = std::make_unique<SceneDrawer>(*renderer);
  }
}

Application::Application(LaunchOptions options, std::string exeDir) : impl_(std::make_unique<Impl>()) {
  LaunchTime();
  // One heap for every thread: the few worker threads (web requests, pictures
  // decoded ahead) allocate little and briefly, and an arena of their own
  // would keep megabytes resident for the rest of the run.
  mallopt(M_ARENA_MAX, 1);
  // Pictures come as big blocks made and freed in bursts (a decoded picture,
  // its texture, its copy at the drawn size). Taken from the heap instead of
  // mapped afresh each time, a block one of them frees serves the next without
  // the kernel handing out and zeroing new pages (a third of the first frame's
  // work here). The heap goes back to the system each time the window turns
  // idle (malloc_trim in the window loop).
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  Impl& m = *impl_;
  m.options = std::move(options);
  m.exeDir = std::move(exeDir);
  m.resourceRoot = m.options.resourceDir.empty() ? Resources::DefaultRoot(m.exeDir) : m.options.resourceDir;
  m.settingsFile = m.options.settingsFile.empty() ? m.resourceRoot + "/settings.json" : m.options.settingsFile;
  m.dataDir = m.options.dataDir.empty() ? AppInfo::DefaultDataFolder() : m.options.dataDir;
}

Application::~Application() = default;

ApplicationState& Application::State() const { return *impl_; }

bool Application::Start() {
  Impl& m = *impl_;
  if (m.started) return true;
  m.started = true;
  if (!m.options.headless) {
    m.largePages = AdviseLargePagesForTheStart();
    // The window first: opening it is the longest part of the start.
    m.BeginWindow();
    // Decoding the first frame's pictures (the felt alone takes ~20 ms) runs
    // beside the display connection, the window and the scene.
    m.prefetchFiles = PicturePrefetch::ReadList(m.FirstFrameListFile());
    if (!m.prefetchFiles.empty())
      m.prefetch = std::make_shared<PicturePrefetch>(m.prefetchFiles, m.FirstFramePackFile());
    // SDL_ttf and its eight libraries load beside the rest of the start (after
    // SDL's own start on this thread, which waits for any library loading);
    // the first text laid out then finds them loaded.
    BesideStart(TextEngine::LoadLibraryAhead);
  }
  m.dataDir = PrepareDataDir(m.dataDir, m.temporaryDataDir);
  if (!m.dataDir.empty()) Log::OpenFile(m.dataDir + "/quenby.log");
  // In a session folder the preferences stay in memory: they could not be
  // found again anyway.
  if (!m.dataDir.empty() && !m.temporaryDataDir) m.preferences = OpenSqlitePreferenceStore(m.dataDir + "/prefs.sqlite");
  if (!m.preferences) m.preferences = MakeMemoryPreferenceStore();
  m.CreateWorld();
  RegisterHeadlessCommands(*this);
  return true;
}

void Application::BesideStart(std::function<void()> work) {
  if (!work) return;
  try {
    std::thread t(work);
    impl_->besideStart.push_back(std::move(t));
  } catch (const std::system_error& e) {
    // No thread to be had: the work is done here, so nothing waits for it later.
    Log::Warning(std::string("no thread for start-up work (") + e.what() + "); doing it now");
    work();
  }
}

namespace {
// Longest real wait for pending requests before a hand-driven frame (the default
// request time-out, so a slow server still ends as a time-out, not a stall).
constexpr double kHandDrivenRequestWaitSeconds = 30;
}  // namespace

int Application::Advance(int frames, float dt) {
  Impl& m = *impl_;
  if (!m.world) Start();
  m.FinishWindow();
  // A paused application runs no frames, as when its window is minimised.
  int ran = 0;
  for (; ran < frames && !m.life->QuitRequested() && !m.life->IsPaused(); ++ran) {
    // A hand-driven frame takes no real time, so a request still on a worker thread
    // would be answered in a different frame from one run to the next. Let it finish
    // first: every run of a script then sees each answer in the same frame.
    if (auto* http = m.world->FindService<HttpClient>(); http && http->Pending() > 0)
      http->WaitUntilIdle(kHandDrivenRequestWaitSeconds);
    m.world->Tick(dt);
    m.drawer->DrawFrame(*m.world, kTableColor);
    if (m.recorder) {
      m.recorder->Show();
      ++m.framesShown;
    }
  }
  return ran;
}

void Application::Resize(int width, int height) {
  Impl& m = *impl_;
  if (!m.world) Start();
  m.FinishWindow();
  if (m.window) {
    SDL_SetWindowSize(m.window, width, height);
    m.SyncWindowSize();
    return;
  }
  if (m.nullRenderer) m.nullRenderer->SetSize(width, height);
  m.screen->SetSize(width, height);
}

bool Application::Screenshot(const std::string& pngPath, std::string& error) {
  Impl& m = *impl_;
  if (!m.world) Start();
  m.FinishWindow();
  const int w = m.screen->Width(), h = m.screen->Height();
  if (!m.offscreen) {
    m.offscreen = SdlRenderer::Offscreen(w, h);
  } else if (m.offscreen->Width() != w || m.offscreen->Height() != h) {
    m.offscreen->Resize(w, h);
  }
  if (!m.offscreen) {
    error = std::string("no offscreen renderer: ") + SDL_GetError();
    return false;
  }
  SceneDrawer drawer(*m.offscreen);
  drawer.DrawFrame(*m.world, kTableColor);
  if (!m.offscreen->SaveScreenshot(pngPath)) {
    error = "cannot write '" + pngPath + "'";
    return false;
  }
  return true;
}

void Application::Impl::SyncWindowSize() {
  if (!sdlRenderer) return;
  int rw = 0, rh = 0;
  SDL_GetRendererOutputSize(sdlRenderer->NativeRenderer(), &rw, &rh);
  if (rw <= 0 || rh <= 0) return;
  sdlRenderer->Resize(rw, rh);
  screen->SetSize(rw, rh);
}

Vec2 Application::Impl::MouseToWorld(int x, int y) const {
  // Window points to renderer pixels (they differ on high-density displays),
  // then y turned up.
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window, &ww, &wh);
  const float sx = ww > 0 ? static_cast<float>(screen->Width()) / ww : 1;
  const float sy = wh > 0 ? static_cast<float>(screen->Height()) / wh : 1;
  return {x * sx, screen->Height() - y * sy};
}

bool Application::Impl::PollEvents() {
  SDL_Event e;
  bool any = false;
  while (SDL_PollEvent(&e)) {
    any = true;
    switch (e.type) {
      case SDL_QUIT:
        life->Quit();
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            SyncWindowSize();
            windowDamaged = true;
            break;
          case SDL_WINDOWEVENT_EXPOSED: windowDamaged = true; break;
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN: life->Pause(); break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_SHOWN:
            life->Resume();
            windowDamaged = true;
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST: input->QueueCancelAll(); break;
          default: break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          input->QueuePress(MouseToWorld(e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) input->QueueMove(MouseToWorld(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          input->QueueRelease(MouseToWorld(e.button.x, e.button.y));
        break;
      case SDL_MOUSEWHEEL: {
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
        input->QueueScroll(MouseToWorld(mx, my), {e.wheel.x * flip, e.wheel.y * flip});
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        // Fingers get small ids in the order they touch; an id is free again
        // once its finger lifts.
        auto it = fingers.find(e.tfinger.fingerId);
        if (it == fingers.end()) {
          if (e.type != SDL_FINGERDOWN) break;
          int id = 0;
          while (std::any_of(fingers.begin(), fingers.end(), [id](auto& f) { return f.second == id; })) ++id;
          it = fingers.emplace(e.tfinger.fingerId, id).first;
        }
        const Vec2 p{e.tfinger.x * screen->Width(), (1 - e.tfinger.y) * screen->Height()};
        if (e.type == SDL_FINGERDOWN) {
          input->QueuePress(p, it->second);
        } else if (e.type == SDL_FINGERMOTION) {
          input->QueueMove(p, it->second);
        } else {
          input->QueueRelease(p, it->second);
          fingers.erase(it);
        }
        break;
      }
      case SDL_KEYDOWN:
        if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
          input->QueueBack();
        else if (auto press = KeyPressOf(e.key))
          world->Service<KeyInput>().Queue(*press);
        break;
      default:
        break;
    }
  }
  return any;
}

void Application::Impl::RememberFirstFramePictures() {
  firstFrameRemembered = true;
  // The start is over (the window rests, or a second of frames went by).
  EndLargePages(largePages);
  const std::vector<std::string> files = sdlRenderer->LoadedFiles();
  if (files != prefetchFiles && !PicturePrefetch::WriteList(FirstFrameListFile(), files))
    Log::Warning("cannot write " + FirstFrameListFile());
  // Pictures decoded ahead that this frame did not need are freed.
  sdlRenderer->SetPrefetch(nullptr);
  prefetch.reset();
  // The big ones are kept decoded for the next start (a decode of each beside
  // the frames, only when the pack does not hold them already).
  try {
    packWriter = std::thread([this, files, pack = FirstFramePackFile()] {
      if (!PicturePack::UpToDate(pack, files)) {
        PicturePack::Write(pack, files, PicturePack::kMinBytes, stopPackWriter);
        // The decoded pictures' memory goes back to the system, as the window
        // loop's own when it turned idle.
        malloc_trim(0);
      }
      SDL_TLSCleanup();
    });
  } catch (const std::system_error& e) {
    Log::Warning(std::string("no thread to keep the start's pictures (") + e.what() + ")");
  }
}

bool Application::Impl::FirstSceneShown() {
  // With --exit-after-first-frame: the first frame that shows a scene other than
  // the boot scene (which only loads the next one) ends the run.
  if (!options.exitAfterFirstFrame) return false;
  ++framesDrawn;
  if (world->ActiveScene() == bootScene && framesDrawn < 10) return false;
  PrintFirstFrame(MillisecondsSinceLaunch());
  life->Quit();
  return true;
}

void Application::Impl::PrintFirstFrame(double sceneFrameMs) {
  std::printf("{\"firstPresentMs\":%.2f,\"firstSceneFrameMs\":%.2f,\"headless\":%s}\n",
              firstPresentMs < 0 ? sceneFrameMs : firstPresentMs, sceneFrameMs,
              window ? "false" : "true");
  std::fflush(stdout);
}

namespace {
// With nothing animating, the world still runs this often (components that
// watch the time, such as a clock text, see it), waiting for events between.
constexpr int kIdleWaitMs = 100;
// Idle ticks (about 1.5 s) before the heap's freed memory goes back to the
// system: not at the very switch to idle, right after an animation, when
// the player often starts the next one (a second deal, a drag) that would
// fault the memory back in.
constexpr int kIdleTicksBeforeTrim = 15;
}  // namespace

void Application::Impl::DrawFirstFrameAhead() {
  AttachWindow();
  drawer->DrawFrame(*world, kTableColor);
  sdlRenderer->HoldFrames(true);
  recorder->Show(true);
  sdlRenderer->HoldFrames(false);
  frameHeld = true;
}

Application::Impl::Shown Application::Impl::DrawWindowFrame(bool force) {
  if (frameHeld) {
    // Drawn while the window was mapped (the world has not moved since).
    frameHeld = false;
    sdlRenderer->ShowHeldFrame();
    ++framesShown;
    windowDamaged = false;
    return Shown::Changed;
  }
  drawer->DrawFrame(*world, kTableColor);
  // The software renderer spends most of a frame rasterising and copying the
  // picture to the window: a frame equal to the one on screen is not drawn at
  // all, and a changed one redraws and shows only where it changed. A window
  // that was exposed, resized or restored is drawn whole.
  const bool whole = force || windowDamaged;
  if (!whole && !recorder->ChangedSinceShown()) return Shown::No;
  if (!windowShown) {
    // Mapped now, so that the first thing in it is this frame.
    SDL_ShowWindow(window);
    windowShown = true;
  }
  recorder->Show(whole);
  ++framesShown;
  windowDamaged = false;
  return Shown::Changed;
}

bool Application::Impl::Idle() const { return NothingScheduled(*world); }

int Application::Impl::WindowLoop() {
  using namespace std::chrono;
  auto last = SteadyClock::now();
  bool first = true;
  int quietFrames = 0;
  while (!life->QuitRequested()) {
    const auto frameStart = SteadyClock::now();
    // The first frame's world step already ran while the window opened: its
    // picture goes up before the window's first events are read (reading them
    // asks the display server about the keyboard and the pointer).
    const bool events = first && firstTicked ? false : PollEvents();
    if (gSignalled || appInfo->QuitRequested()) life->Quit();
    if (life->QuitRequested()) break;
    if (life->IsPaused()) {
      // Minimised: nothing to show; wake up for the next event.
      SDL_WaitEventTimeout(nullptr, 100);
      last = SteadyClock::now();
      continue;
    }
    float dt = duration<float>(frameStart - last).count();
    last = frameStart;
    // A long stall (a dragged window, a debugger) must not fast-forward tweens.
    if (dt > 0.1f) dt = 0.1f;
    if (!(first && firstTicked)) world->Tick(first ? 0.f : dt);
    const Shown shown = DrawWindowFrame(first);
    if (first) world->Service<HttpClient>().Release();
    first = false;
    if (shown != Shown::No && FirstSceneShown()) break;
    quietFrames = (events || shown == Shown::Changed || !Idle()) ? 0 : quietFrames + 1;
    // The pictures of the start (the first frame's, then the ones the opening
    // animations bring) are remembered once the window first rests, or after
    // a second of frames.
    if (!firstFrameRemembered && (quietFrames >= kQuietFramesBeforeIdle || ++startFrames >= 60))
      RememberFirstFramePictures();
    if (quietFrames >= kQuietFramesBeforeIdle) {
      // Pictures decoded and scaled while things moved leave freed memory in
      // the heap: it goes back to the system once the window has rested a
      // while.
      if (quietFrames == kQuietFramesBeforeIdle + kIdleTicksBeforeTrim) malloc_trim(0);
      // Nothing moves: sleep until an event arrives (handled at once, so input
      // is not delayed) or the idle tick is due.
      SDL_WaitEventTimeout(nullptr, kIdleWaitMs);
      continue;
    }
    // Pace to the target rate when the present did not wait for the display.
    const double budget = 1.0 / appInfo->TargetFrameRate();
    const double spent = duration<double>(SteadyClock::now() - frameStart).count();
    if (spent < budget - 0.001) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000));
  }
  return 0;
}

int Application::Impl::HeadlessLoop() {
  using namespace std::chrono;
  bool first = true;
  const float dt = 1.f / appInfo->TargetFrameRate();
  while (!life->QuitRequested()) {
    const auto frameStart = SteadyClock::now();
    if (gSignalled || appInfo->QuitRequested()) {
      life->Quit();
      break;
    }
    if (!(first && firstTicked)) world->Tick(first ? 0.f : dt);
    first = false;
    drawer->DrawFrame(*world, kTableColor);
    if (FirstSceneShown()) break;
    const auto spent = SteadyClock::now() - frameStart;
    const auto budget = duration_cast<SteadyClock::duration>(duration<double>(dt));
    if (spent < budget) SDL_Delay(static_cast<Uint32>(duration<double, std::milli>(budget - spent).count()));
  }
  return 0;
}

int Application::Impl::CommandLoop() {
  // The first frame (time 0) builds the scene before the first command.
  world->Tick(0);
  drawer->DrawFrame(*world, kTableColor);
  // Read through the wake pipe: a stop signal caught by any thread, or just
  // before a read, ends the wait for the next line.
  InterruptibleInput input(0);
  std::istream in(&input);
  commands->Run(in, std::cout, [this] {
    if (appInfo->QuitRequested()) life->Quit();
    return life->QuitRequested() || gSignalled;
  });
  // End of input counts as a quit, so the game saves as when a window closes.
  life->Quit();
  return 0;
}

namespace {

// Lays out the texts of an active node and its active children.
void LayOutTexts(Node& n) {
  if (!n.ActiveSelf() || n.IsDestroying()) return;
  for (auto& c : n.Components())
    if (c->Role() == Component::DrawRole::Graphic && c->Enabled())
      if (auto* text = dynamic_cast<Text*>(c.get())) text->CurrentLayout();
  for (auto& child : n.Children()) LayOutTexts(*child);
}

}  // namespace

int Application::Run(const std::string& firstScene) {
  Impl& m = *impl_;
  if (!m.started) Start();
  // Without SA_RESTART a signal also ends a blocking read of the command mode.
  PrepareSignalWake();
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  m.bootScene = firstScene;
  m.world->LoadSceneNow(firstScene);
  if (m.windowOpener.joinable()) {
    // The first frame's world step (the boot scene starts and builds the scene
    // it leads to) runs while the window is still opening.
    m.world->Tick(0);
    m.firstTicked = true;
    // Then the first frame's texts are laid out (fonts opened, lines measured
    // and broken), which the frame drawn into the window would do otherwise.
    for (Node* root : m.world->Roots()) LayOutTexts(*root);
    m.firstFrameReady = true;
    // The window maps meanwhile; its first frame is drawn into the renderer.
    WarmHeapUntil([&m] { return m.rendererReady || m.windowOpened; });
    if (m.rendererReady) m.DrawFirstFrameAhead();
    m.FinishWindow();
  }
  if (m.window) return m.WindowLoop();
  // No window after all: nothing to wait for.
  m.world->Service<HttpClient>().Release();
  if (m.options.commands) return m.CommandLoop();
  return m.HeadlessLoop();
}

}  // namespace engine
