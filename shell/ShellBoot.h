#pragma once
// The one entry point of the shell. InstallShell adds any service the shell
// needs that the application lacks, hands the application's preference store
// to the stored records, points the localisation at the
// packaged resources (honouring --lang), registers the panel templates, the
// boot scene "Boot" (the persistent root and back-key manager) and the main
// scene "NewMain" (the game page with the new-game panel), wires the game
// page's hooks and adds the headless commands. Then run the boot scene:
//
//   engine::Application app(options, exeDir);
//   app.Start();
//   shell::InstallShell(app);
//   int status = app.Run(shell::kBootScene);
//   profile::ProfileStorage::Use(nullptr);  // before the application goes
#include <string>

namespace engine {
class Application;
class World;
}  // namespace engine

namespace shell {

inline constexpr const char* kBootScene = "Boot";
inline constexpr const char* kMainScene = "NewMain";

void InstallShell(engine::Application& app);

// The parts of InstallShell, for tests and for programs that build their own
// world. `language` is a --lang value ("" = the system's).
void InstallShellServices(engine::World& world, const std::string& resourceRoot, const std::string& language);
void RegisterShellScenes(engine::World& world);
// Builds the main scene's content into the current scene (game page, new-game
// panel, hooks); the "NewMain" builder calls it.
void BuildMainScene(engine::World& world);
// Builds the boot scene's persistent objects (root object, back-key manager).
void BuildBootScene(engine::World& world, bool loadMainScene = true);
// The winnable-deal loader's hooks: the loading panel and the interface
// language (InstallShellServices calls it).
void InstallWinDealHooks(engine::World& world);
// Whether the interface shows simplified Chinese (LanguageInfo::Chinese); the
// deal loader then asks the mirror server first.
bool InterfaceIsChinese();
// Connects the game page's hooks to the shell's panels.
void InstallGamePageHooks(engine::World& world);

}  // namespace shell
