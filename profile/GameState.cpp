/*
 * Translates between GameState values and their names through one table indexed by the enum's
 * number, so table and enum must keep the same order.
 */
#include "profile/GameState.h"

namespace profile {

namespace {
constexpr const char* kNames[] = {"Start", "Playing", "LevelClear", "Win"};
}

const char* GameStateName(GameState state) {
  const int v = static_cast<int>(state);
  return v >= 0 && v < 4 ? kNames[v] : "";
}

std::optional<GameState> ParseGameState(std::string_view name) {
  for (int i = 0; i < 4; ++i)
    if (name == kNames[i]) return static_cast<GameState>(i);
  return std::nullopt;
}

}  // namespace profile
