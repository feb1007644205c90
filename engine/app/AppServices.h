#pragma once
// The part of starting an application that is the same on every platform: the
// data folder, and the engine services every world gets, in the order they
// depend on each other. The window (or canvas), the preference store, the
// renderer and the main loop belong to the platform's Application.
#include <string>

#include "engine/audio/Audio.h"

namespace engine {

class AppInfo;
class AppLifecycle;
class CommandMode;
class PointerInput;
class Screen;
class World;

struct EngineServiceSetup {
  std::string resourceRoot;
  std::string dataDir;
  std::string settingsFile;
  std::string language;  // empty: the system's
  AudioOutput audio = AudioOutput::Auto;
};

// The services the application's loop drives itself.
struct EngineServices {
  Screen* screen = nullptr;
  AppLifecycle* life = nullptr;
  PointerInput* input = nullptr;
  CommandMode* commands = nullptr;
  AppInfo* appInfo = nullptr;
};

// Screen, life cycle, pointer and keys, command mode, tweens, timers,
// resources, templates, app facts, build settings (a missing file is logged:
// no servers), device, random numbers, sound and web requests.
EngineServices EmplaceEngineServices(World& world, const EngineServiceSetup& setup);

// Makes the folder. When that fails, the session runs in a private folder of
// its own (mkdtemp: a fresh name, mode 0700, never one another user could have
// planted), which the caller removes at exit; `temporary` is then set. Empty
// when not even that can be made (nothing is written then).
std::string PrepareDataDir(const std::string& wanted, bool& temporary);

}  // namespace engine
