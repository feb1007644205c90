/*
 * Connects the themes to the shell and the game page. Prefab paths get builders, the game page's
 * hooks get lambdas that ask the ThemeManager, and the boot and main scene builders are wrapped.
 * The wrappers keep the builder registered at the time of the call, so InstallThemes has to run
 * after the shell has registered its scenes. The picture hooks look the manager up on each call;
 * they can be set before it exists and answer null until then.
 */
#include "themes/ThemeInstall.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/resources/Templates.h"
#include "game/NewGamePage.h"
#include "shell/ShellBoot.h"
#include "themes/ResourceLoadHelper.h"
#include "themes/ThemeManager.h"
#include "themes/panels/AppearancePicker.h"
#include "themes/panels/ThemePanel.h"
#include "themes/panels/ThemePanel3.h"

namespace themes {

void RegisterThemeTemplates(engine::World& world) {
  auto& t = engine::Templates::Of(world);
  t.Register(ThemePanel::kPath, [](engine::World& w, engine::Node* parent) -> engine::Node* {
    // An open panel is activated again and returned, so asking for the path twice does not make a
    // second one. A node already being destroyed does not count, and a new panel is built.
    if (ThemePanel* open = ThemePanel::Instance())
      if (engine::Node* n = open->GetNode(); n && !n->IsDestroying()) {
        n->SetActive(true);
        return n;
      }
    return ThemePanel::BuildTemplate(w, parent);
  });
  t.Register(std::string(ThemePanel::kPath) + "0", BackGroundPanel::BuildPage);
  t.Register(std::string(ThemePanel::kPath) + "1", CardBackPanel::BuildPage);
  t.Register(std::string(ThemePanel::kPath) + "2", CardFacePanel::BuildPage);
  t.Register(std::string(ThemePanel::kPath) + "3", ThemePanel3::BuildTemplate);
  t.Register(BackGroundPanel::kPath, BackGroundPanel::BuildTemplate);
  t.Register(CardBackPanel::kPath, CardBackPanel::BuildTemplate);
  t.Register(CardFacePanel::kPath, CardFacePanel::BuildTemplate);
  ResourceLoadHelper::RegisterSpritePaths(world);
}

void InstallThemeHooks() {
  auto& hooks = game::NewGamePage::Hooks();
  hooks.themeCardFace = [](const std::string& name) -> engine::SpritePtr {
    ThemeManager* m = ThemeManager::Instance();
    return m ? m->GetCardFace(name) : nullptr;
  };
  hooks.themeCardBack = []() -> engine::SpritePtr {
    ThemeManager* m = ThemeManager::Instance();
    return m ? m->GetCardBack() : nullptr;
  };
  hooks.themeBackground = [](int index) -> engine::SpritePtr {
    ThemeManager* m = ThemeManager::Instance();
    return m ? m->GetBackground(index) : nullptr;
  };
  // What the pickers and the theme list do after a choice: forget a theme
  // left, then redraw the table (a chosen theme's cards load on first ask).
  hooks.applyAppearance = [] {
    // Without a game page, or with a page outside a world, there is no table to redraw and the
    // hook does nothing.
    game::NewGamePage* page = game::NewGamePage::Instance();
    if (engine::World* world = page ? page->GetWorld() : nullptr) ThemePanel::Refresh(*world);
  };
}

void BuildThemeObjects(engine::World& world) {
  // If the boot scene is built again, the manager kept from the first time is found here and no
  // second node is made.
  if (ThemeManager::Instance()) return;
  engine::Node* node = world.CreateNode("ThemeManager");
  world.DontDestroyOnLoad(node);
  node->AddComponent<ThemeManager>();
}

void InstallThemes(engine::World& world) {
  RegisterThemeTemplates(world);
  InstallThemeHooks();
  auto boot = world.SceneBuilder(shell::kBootScene);
  world.RegisterScene(shell::kBootScene, [boot](engine::World& w) {
    BuildThemeObjects(w);
    if (boot) boot(w);
  });
  // The main scene's builder sets the page's hooks anew.
  auto main = world.SceneBuilder(shell::kMainScene);
  world.RegisterScene(shell::kMainScene, [main](engine::World& w) {
    if (main) main(w);
    InstallThemeHooks();
  });
}

}  // namespace themes
