#pragma once
// The program around the world: makes the World with every engine service,
// opens the window (or runs headless with a virtual screen and a hand-driven
// clock), and runs the main loop until a quit.
//
//   engine::Application app(options, exeDir);
//   app.GetWorld().RegisterScene("Boot", ...);
//   return app.Run("Boot");
//
// Window loop: one frame per display refresh (vsync, or paced to the target
// frame rate), mouse and touch to PointerInput (y turned up), Escape and the
// Android back key to OnBack, window resize to Screen::SetSize (so the
// orientation follows the window's shape), minimise/hide to the pause signal,
// restore to resume, close to quit. The window opens on a thread of its own
// (shown at once with the felt as its background) while the first scene is
// built; the first frame is drawn into the window's renderer while the window
// is mapped, and shown once both are done.
// Headless loop: with --commands, the command mode on standard input (see
// docs/headless.md); otherwise frames at 60 per second until a signal.
#include <functional>
#include <memory>
#include <string>

#include "engine/app/LaunchOptions.h"
#include "engine/core/World.h"

namespace engine {

class CommandMode;
class PreferenceStore;
struct ApplicationState;

class Application {
 public:
  // `exeDir` locates the packaged resources (exeDir/resources) when the
  // options do not name them.
  Application(LaunchOptions options, std::string exeDir);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  World& GetWorld();
  const LaunchOptions& Options() const;
  const std::string& ResourceRoot() const;
  const std::string& DataDir() const;
  // The build settings file in use (the packaged one unless --settings).
  const std::string& SettingsFile() const;

  // Opens the window (window mode) and creates the services. Run() calls it
  // when it has not been called; tests call it to drive a headless world.
  bool Start();
  // Loads `firstScene` and runs until a quit; answers the process exit code.
  int Run(const std::string& firstScene);
  // Runs `work` on a thread of its own while the window opens and the first
  // scene is made, for start-up work a library does on its own (loading it,
  // setting it up) that the first frame would otherwise wait for. It must touch
  // nothing the scenes own. The application waits for it before it ends.
  void BesideStart(std::function<void()> work);

  // Headless helpers (the command mode and tests use them).
  // Runs `frames` frames of `dt` seconds each, drawing each with the renderer;
  // answers how many ran (none while paused, fewer after a quit).
  int Advance(int frames, float dt = 1.f / 60.f);
  // Changes the (virtual) screen size.
  void Resize(int width, int height);
  // Draws the current world offscreen with the software renderer into a PNG.
  bool Screenshot(const std::string& pngPath, std::string& error);
  CommandMode& Commands();
  // Window frames drawn and presented so far. The window loop skips frames that
  // would look like the one on screen, and waits for events while nothing is
  // scheduled (no tween, timer, request or held press).
  int FramesShown() const;
  // The SQLite preference store in the data folder (prefs.sqlite), or a memory
  // store when it cannot be opened; flushed when the application ends.
  PreferenceStore& Preferences();

 private:
  struct Impl;  // each platform's, an ApplicationState
  ApplicationState& State() const;
  std::unique_ptr<Impl> impl_;
};

// Milliseconds since the program's clock started (the first call, which
// main() makes first thing).
double MillisecondsSinceLaunch();

// The directory of the running executable ("" when unknown).
std::string ExecutableDir();

}  // namespace engine
