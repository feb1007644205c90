#pragma once
// Puts the themes into a world that runs the shell (after the shell and the
// advertising layer):
//
//   shell::InstallShell(app);
//   promo::InstallPromo(app.GetWorld());
//   themes::InstallThemes(app.GetWorld());
//   app.Run(shell::kBootScene);
//
// It registers the theme panel and its pages ("Prefabs/ThemePanel",
// "Prefabs/ThemePanel0".."3"), the three pickers opened from the settings,
// the eight sprite directories, the game page's hooks for the theme's
// background and card pictures, and wraps the boot scene so that it also makes
// the persistent ThemeManager.
namespace engine {
class World;
}

namespace themes {

void InstallThemes(engine::World& world);
void RegisterThemeTemplates(engine::World& world);
void InstallThemeHooks();
// The ThemeManager of the run (made once).
void BuildThemeObjects(engine::World& world);

}  // namespace themes
