/*
 * Fills a new World with its services and settles which folder the session may write to. The
 * application calls PrepareDataDir first, because the folder it returns goes into the setup that
 * EmplaceEngineServices hands to AppInfo. Failures met here are logged and the start goes on with
 * less: no servers, a temporary folder or an empty path.
 */
#include "engine/app/AppServices.h"

#include <stdlib.h>

#include <filesystem>
#include <vector>

#include "engine/app/AppLifecycle.h"
#include "engine/app/CommandMode.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/KeyInput.h"
#include "engine/input/PointerInput.h"
#include "engine/net/Http.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/BuildSettings.h"
#include "engine/platform/Device.h"
#include "engine/platform/Random.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "engine/screen/Screen.h"
#include "engine/timer/Timers.h"
#include "engine/tween/TweenManager.h"

namespace engine {

// Returns just the services the loop drives; others, such as KeyInput, are looked up through the
// World.
EngineServices EmplaceEngineServices(World& w, const EngineServiceSetup& setup) {
  EngineServices s;
  s.screen = w.EmplaceService<Screen>();
  s.life = w.EmplaceService<AppLifecycle>();
  s.input = w.EmplaceService<PointerInput>(w);
  w.EmplaceService<KeyInput>();
  s.commands = w.EmplaceService<CommandMode>();
  w.EmplaceService<TweenManager>();
  w.EmplaceService<Timers>();
  w.EmplaceService<Resources>(setup.resourceRoot);
  w.EmplaceService<Templates>(w);
  s.appInfo = w.EmplaceService<AppInfo>(setup.dataDir);
  if (!w.EmplaceService<BuildSettings>()->LoadFromFile(setup.settingsFile))
    Log::Warning("build settings '" + setup.settingsFile + "' not loaded: no servers");
  auto* device = w.EmplaceService<Device>();
  if (!setup.language.empty()) device->SetLanguageOverride(setup.language);
  w.EmplaceService<Random>();
  w.EmplaceService<AudioService>(setup.audio);
  w.EmplaceService<HttpClient>();
  return s;
}

std::string PrepareDataDir(const std::string& wanted, bool& temporary) {
  temporary = false;
  std::error_code ec;
  std::filesystem::create_directories(wanted, ec);
  // A folder that already exists is no error, so the result is judged by what is there now.
  if (!ec && std::filesystem::is_directory(wanted, ec)) return wanted;
  // Kept before temp_directory_path overwrites ec.
  const std::string why = ec ? ec.message() : "not a folder";
  std::string pattern = (std::filesystem::temp_directory_path(ec) / "quenby-session-XXXXXX").string();
  // mkdtemp writes the final name over the X's, so it needs a writable buffer ending in a null.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) {
    Log::Error("cannot use data folder '" + wanted + "' (" + why + ") nor make a private one; nothing is written");
    return {};
  }
  temporary = true;
  Log::Error("cannot use data folder '" + wanted + "' (" + why + "); this session runs in " + name.data() +
             ", removed at exit: nothing of it will be kept");
  return name.data();
}

}  // namespace engine
