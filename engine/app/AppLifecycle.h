#pragma once
// The application's life as the game sees it: pause (window minimised or
// hidden), resume and quit (window closed, AppInfo::RequestQuit from the quit
// panel, the `quit` command, SIGINT/SIGTERM). The game saves on pause and quit.
#include "engine/core/Signal.h"
#include "engine/core/World.h"

namespace engine {

class AppLifecycle : public WorldService {
 public:
  // Raised once per change: Pause only when running, Resume only when paused.
  void Pause() {
    if (paused_) return;
    paused_ = true;
    OnPause.Emit();
  }
  void Resume() {
    if (!paused_) return;
    paused_ = false;
    OnResume.Emit();
  }
  bool IsPaused() const { return paused_; }

  // Asks the main loop to end after the current frame. OnQuit is raised once,
  // at the request, so the game can save while everything still exists.
  void Quit() {
    if (quitRequested_) return;
    quitRequested_ = true;
    OnQuit.Emit();
  }
  bool QuitRequested() const { return quitRequested_; }

  Signal<> OnPause;
  Signal<> OnResume;
  Signal<> OnQuit;

 private:
  bool paused_ = false;
  bool quitRequested_ = false;
};

}  // namespace engine
