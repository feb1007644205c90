#pragma once
// The winnable-deal command of the headless command mode:
//   windeal [noad]   fetches and deals a winnable deal of the chosen variant;
//                    answers the servers asked, the deal number and whether the
//                    game is a winnable one.
// and the "windeal" member of `state` (loading, number, winning).
namespace engine {
class World;
}

namespace game {

void RegisterWinDealCommands(engine::World& world);

}  // namespace game
