#pragma once
// What the Application of every platform (engine/app/Application.cpp for the
// desktop, engine/web/app/WebApplication.cpp for the browser) keeps and does
// in the same way. Each platform's Application::Impl derives from
// ApplicationState; the accessors of Application that only read it are
// defined once, in ApplicationState.cpp.
#include <memory>
#include <string>

#include "engine/app/LaunchOptions.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/storage/PreferenceStore.h"

namespace engine {

struct ApplicationState {
  LaunchOptions options;
  std::string exeDir, resourceRoot, dataDir, settingsFile;
  std::unique_ptr<World> world;
  std::unique_ptr<PreferenceStore> preferences;
  int framesShown = 0;  // frames drawn and put on the screen
};

// The felt green of the default table, shown before the first scene draws so
// that the window (or the page) does not flash another colour.
inline constexpr Color kTableColor = Color::Rgb255(95, 175, 55);

// Frames without change before the loop slows down to its idle ticks.
inline constexpr int kQuietFramesBeforeIdle = 10;

// True when nothing is scheduled in the world: no tween, timer, web request
// or held press (which may turn into a long press). Anything scheduled keeps
// the loop at the display's rate.
bool NothingScheduled(World& world);

}  // namespace engine
