#pragma once
// The table's commands of the headless command mode (documented in the README):
// new, replay, deal, set, press, release, drag, stock, undo, hint, place,
// restart-app and the "table" member of `state`. They are registered once per
// world and find the page of the present scene when they run.
namespace engine {
class World;
}

namespace game {

void RegisterGameCommands(engine::World& world);

}  // namespace game
