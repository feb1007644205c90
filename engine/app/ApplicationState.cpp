/*
 * Holds the parts of Application that only read the shared state, and the test that tells a loop
 * whether a world still has work due. GetWorld and Preferences start the application on first use
 * when no world exists yet, and Commands does so through GetWorld. The plain accessors read the
 * state as it stands and start nothing.
 */
#include "engine/app/ApplicationState.h"

#include "engine/app/Application.h"
#include "engine/app/CommandMode.h"
#include "engine/input/PointerInput.h"
#include "engine/net/Http.h"
#include "engine/timer/Timers.h"
#include "engine/tween/TweenManager.h"

namespace engine {

bool NothingScheduled(World& world) {
  // A service that is not found counts as idle, so a world without tweens can still come to rest.
  if (auto* tweens = world.FindService<TweenManager>(); tweens && tweens->ActiveCount() > 0) return false;
  if (auto* timers = world.FindService<Timers>(); timers && timers->PendingCount() > 0) return false;
  if (auto* http = world.FindService<HttpClient>(); http && http->Pending() > 0) return false;
  auto* input = world.FindService<PointerInput>();
  return !input || !input->IsPointerDown();
}

World& Application::GetWorld() {
  if (!State().world) Start();
  return *State().world;
}
const LaunchOptions& Application::Options() const { return State().options; }
const std::string& Application::ResourceRoot() const { return State().resourceRoot; }
const std::string& Application::DataDir() const { return State().dataDir; }
const std::string& Application::SettingsFile() const { return State().settingsFile; }
CommandMode& Application::Commands() { return GetWorld().Service<CommandMode>(); }
int Application::FramesShown() const { return State().framesShown; }
PreferenceStore& Application::Preferences() {
  if (!State().world) Start();
  return *State().preferences;
}

}  // namespace engine
