#pragma once
// Puts the daily challenge into a world that runs the shell:
//
//   shell::InstallShell(app);
//   daily::InstallDaily(app.GetWorld(), !app.Options().headless);
//
// It registers the templates "Prefabs/DailyChallengePanel",
// "Prefabs/MonthPanel" and "Prefabs/DailyChallengeWinPanel", applies the time
// addresses of the build settings, wires the shell's trusted-time calls
// (shell::TimeCalls) to the TimeManager, makes the boot scene also create the
// persistent TimeManager, and adds the headless commands (DailyCommands.h).
namespace engine {
class World;
}

namespace daily {

// `systemClock`: the TimeManager runs on the system's steady clock (the
// window program) rather than the world's hand-driven clock.
void InstallDaily(engine::World& world, bool systemClock = false);
void RegisterDailyTemplates(engine::World& world);
// Builds the persistent TimeManager object (once).
void BuildTimeManager(engine::World& world);
// TimeServers (the three web-server bases, in the order Bing, Baidu, Google)
// and TimeEndpoint of the build settings into AppConfig's addresses. A list in
// the settings replaces all three (a missing or empty entry: no server);
// settings without the keys keep the built-in addresses.
void ApplyTimeSettings(engine::World& world);

}  // namespace daily
