#pragma once
// Registers every template of the shell by its "Prefabs/..." path, and the
// sprite directories the panels use ("Setting", "GameScreen", "Card", ...).
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace shell {

void RegisterShellTemplates(engine::World& world);
void RegisterShellSpriteDirectories(engine::World& world);
// The paths RegisterShellTemplates registers.
const std::vector<std::string>& ShellTemplatePaths();

}  // namespace shell
