#pragma once
// The main scene's content: the game page with its bars, places, card layers
// and masks. BuildGameScene makes the whole tree under a new root and returns
// the page; EnsureGameServices adds the engine services the page needs to a
// bare world (tests, benchmarks).
namespace engine {
class World;
}

namespace game {

class NewGamePage;

NewGamePage* BuildGameScene(engine::World& world);
void EnsureGameServices(engine::World& world, const char* resourceRoot = nullptr);
// Sprite directories of the card faces and table pictures by short name.
void RegisterGameSpriteDirectories(engine::World& world);

}  // namespace game
