/*
 * Ties each shell template path to the function that builds it and hands the pairs to a world's
 * template registry. One table feeds both the registration and the public list of paths, so a new
 * panel is added in a single place and the two can't drift apart. Sprite directories are set up
 * separately, on top of those the game registers for itself.
 */
#include "shell/ShellTemplates.h"

#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "game/GameScene.h"
#include "shell/effects/FireworkEffect.h"
#include "shell/panels/AlertPanel.h"
#include "shell/panels/HelpPanel.h"
#include "shell/panels/LoadingPanel.h"
#include "shell/panels/NewGamePanel.h"
#include "shell/panels/NewPlayerPanel.h"
#include "shell/panels/PrivacyPolicyPanel.h"
#include "shell/panels/QuitPanel.h"
#include "shell/panels/RateUsPanel.h"
#include "shell/panels/RulesPanel.h"
#include "shell/panels/SettingPanel.h"
#include "shell/results/GameOverPanel.h"
#include "shell/results/StatisticsPanel.h"
#include "shell/results/WinPanel.h"

namespace shell {

namespace {
// The path is a borrowed pointer, so it must point at text that lives as long as the program, as a
// literal does.
struct Entry {
  const char* path;
  engine::Templates::Builder builder;
};
// Built once, on the first call, and shared from then on by both readers below.
const std::vector<Entry>& Entries() {
  static const std::vector<Entry> entries = {
      {AlertPanel::kPath, AlertPanel::BuildTemplate},
      {SettingPanel::kPath, SettingPanel::BuildTemplate},
      {RulesPanel::kPath, RulesPanel::BuildTemplate},
      {HelpPanel::kPath, HelpPanel::BuildTemplate},
      {PrivacyPolicyPanel::kPath, PrivacyPolicyPanel::BuildTemplate},
      {QuitPanel::kPath, QuitPanel::BuildTemplate},
      {RateUsPanel::kPath, RateUsPanel::BuildTemplate},
      {NewPlayerPanel::kPath, NewPlayerPanel::BuildTemplate},
      {OldPlayerPanel::kPath, OldPlayerPanel::BuildTemplate},
      {LoadingPanel::kPath, LoadingPanel::BuildTemplate},
      {NewGamePanel::kPath, NewGamePanel::BuildTemplate},
      {StatisticsPanel::kPath, StatisticsPanel::BuildTemplate},
      {WinPanel::kPath, WinPanel::BuildTemplate},
      {GameOverPanel::kPath, GameOverPanel::BuildTemplate},
      {"Prefabs/Firework", FireworkEffect::BuildTemplate},
  };
  return entries;
}
}  // namespace

// Copies the paths into strings once; the returned reference stays valid for the rest of the
// program.
const std::vector<std::string>& ShellTemplatePaths() {
  static const std::vector<std::string> paths = [] {
    std::vector<std::string> out;
    for (const Entry& e : Entries()) out.push_back(e.path);
    return out;
  }();
  return paths;
}

// A firework builder that is already registered stays; the panel paths are registered on each call
// without asking.
void RegisterShellTemplates(engine::World& world) {
  auto& templates = engine::Templates::Of(world);
  for (const Entry& e : Entries())
    // The firework may come from the celebrations; the panels are ours.
    if (std::string(e.path) != "Prefabs/Firework" || !templates.Has(e.path)) templates.Register(e.path, e.builder);
}

// The game's directories go in first, so a name it has already registered keeps its path and the
// checks below skip it.
void RegisterShellSpriteDirectories(engine::World& world) {
  game::RegisterGameSpriteDirectories(world);
  auto* res = world.FindService<engine::Resources>();
  if (!res) return;
  if (!res->HasSpriteDirectory("Setting")) res->RegisterSpriteDirectory("Setting", "Textures/Setting");
  if (!res->HasSpriteDirectory("GameOver")) res->RegisterSpriteDirectory("GameOver", "Textures/GameOver");
  if (!res->HasSpriteDirectory("DailyChallenge"))
    res->RegisterSpriteDirectory("DailyChallenge", "Textures/DailyChallenge");
}

}  // namespace shell
