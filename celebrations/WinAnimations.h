#pragma once
// The catalogue of the fifteen celebrations, the page's win hook that picks
// one at random, and the `celebrate N` command with its launcher (the
// command mode and the --celebrate launch option use it to deal a won table
// and play one celebration by number).
#include <memory>

namespace engine {
class World;
}
namespace game {
class NewGamePage;
}

namespace celebrations {

class BaseWinAnimation;

inline constexpr int kWinAnimationCount = 15;

// Class name of celebration `number` (0..14); "" out of range.
const char* WinAnimationName(int number);
// A new celebration component of that number; nullptr out of range.
std::unique_ptr<BaseWinAnimation> MakeWinAnimation(int number);
// Attaches celebration `number` to the page's root and starts it.
BaseWinAnimation* StartWinAnimation(game::NewGamePage& page, int number);
// The page's celebration that has not been destroyed yet, or nullptr.
BaseWinAnimation* CurrentWinAnimation(const game::NewGamePage& page);
// The number the next win plays (-1: a uniform draw over 0..14). Used once.
void SetNextWinAnimation(int number);

// Fills the page's win hook and registers `celebrate` and the state member
// `celebration` in the world's command mode (when there is one).
void InstallCelebrations(engine::World& world);
// Once the game page has started: deal a won table and play `number`.
void PlayOnStart(engine::World& world, int number);

}  // namespace celebrations
