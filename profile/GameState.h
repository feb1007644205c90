#pragma once
// The state of the game on the table; the current value lives in GameData::state.
#include <optional>
#include <string_view>

namespace profile {

enum class GameState { Start = 0, Playing = 1, LevelClear = 2, Win = 3 };

// The member name ("Start", "Playing", "LevelClear", "Win"); "" outside the enumeration.
const char* GameStateName(GameState state);
std::optional<GameState> ParseGameState(std::string_view name);

}  // namespace profile
