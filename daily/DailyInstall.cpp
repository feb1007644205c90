#include "daily/DailyInstall.h"

#include <chrono>

#include "daily/DailyCommands.h"
#include "daily/DailyTemplates.h"
#include "daily/DailyWinRecord.h"
#include "daily/TimeManager.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/platform/BuildSettings.h"
#include "profile/AppConfig.h"
#include "profile/GameData.h"
#include "shell/ShellBoot.h"
#include "shell/TimeCalls.h"

namespace daily {

namespace {

// The steady clock in seconds since the first reading: the trusted time runs on
// it, untouched by changes of the device's calendar clock.
double SteadySeconds() {
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct DailyOptions : engine::WorldService {
  bool systemClock = false;
};

}  // namespace

void ApplyTimeSettings(engine::World& world) {
  auto* settings = world.FindService<engine::BuildSettings>();
  if (!settings) return;
  profile::AppConfig::RemoteAddresses remote = profile::AppConfig::Remote();
  // A list in the settings replaces all three (a missing or empty entry is no
  // server); without one the built-in public servers stay.
  if (settings->Has(engine::BuildSettings::kTimeServers)) {
    const std::vector<std::string> servers = settings->GetList(engine::BuildSettings::kTimeServers);
    for (std::size_t i = 0; i < remote.CheckTimeUrl.size(); ++i)
      remote.CheckTimeUrl[i] = i < servers.size() ? servers[i] : std::string();
  }
  if (settings->Has(engine::BuildSettings::kTimeEndpoint))
    remote.TimeServer = settings->Get(engine::BuildSettings::kTimeEndpoint);
  profile::AppConfig::SetRemote(std::move(remote));
}

void BuildTimeManager(engine::World& world) {
  if (TimeManager::Init()) return;
  engine::Node* node = world.CreateNode("TimeManager");
  world.DontDestroyOnLoad(node);
  auto* manager = node->AddComponent<TimeManager>();
  // A daily game still in its win (the program ended during the celebration)
  // is credited by the root object at start-up; its day is recorded here once
  // the trusted clock answers.
  const auto& data = profile::GameData::Instance();
  if (data.state == profile::GameState::Win && data.DailyChallenge) RememberUnrecordedDailyWin(data.DailyDateTime);
  else RememberStoredDailyWin();
  manager->onSynced = [] { RecordPendingDailyWin(); };
  auto* options = world.FindService<DailyOptions>();
  if (options && options->systemClock) manager->monotonicNow = SteadySeconds;
}

void InstallDaily(engine::World& world, bool systemClock) {
  auto* options = world.FindService<DailyOptions>();
  if (!options) options = world.EmplaceService<DailyOptions>();
  options->systemClock = systemClock;
  if (systemClock) SteadySeconds();
  ApplyTimeSettings(world);
  RegisterDailyTemplates(world);
  shell::TimeCalls::timeSync = [] {
    TimeManager* m = TimeManager::Init();
    return m && m->TimeSync;
  };
  shell::TimeCalls::exists = [] { return TimeManager::Init() != nullptr; };
  shell::TimeCalls::startTimeSync = [] {
    if (TimeManager* m = TimeManager::Init()) m->StartTimeSync();
  };
  // The trusted clock comes with the boot scene, before the root object starts.
  std::function<void(engine::World&)> boot = world.SceneBuilder(shell::kBootScene);
  world.RegisterScene(shell::kBootScene, [boot](engine::World& w) {
    BuildTimeManager(w);
    if (boot) boot(w);
  });
  RegisterDailyCommands(world);
}

}  // namespace daily
