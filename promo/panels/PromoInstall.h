#pragma once
// Puts the advertising, analytics and cross-promotion layer into a world that
// runs the shell:
//
//   shell::InstallShell(app);
//   promo::InstallPromo(app.GetWorld());   // after the shell
//   app.Run(shell::kBootScene);
//
// InstallPromo registers the panel templates ("Prefabs/MoreGamePanel",
// "Prefabs/FullAdPanel", "Prefabs/BuyCoinPanel"; the quit panel gets its
// promotion card filled), the sprite directory "Moregame", the ad services of
// the build settings with the coin flag of AppGameRoot, the shell's calls
// (shell::PromoCalls) and a boot scene that also makes the persistent objects
// of this layer (BuildPromoObjects).
namespace engine {
class World;
}

namespace promo {

void InstallPromo(engine::World& world);
// The templates and the sprite directory only.
void RegisterPromoTemplates(engine::World& world);
// Fills shell::PromoCalls with this layer's answers.
void WireShellCalls(engine::World& world);
// The persistent objects: AdHelper, VideoAdHelper, NativeAdManager and
// MoreGameManager (each only once).
void BuildPromoObjects(engine::World& world);

}  // namespace promo
