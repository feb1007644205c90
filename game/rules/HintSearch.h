#pragma once
// The move search behind the hint button and the lost-game test: run moves in
// the order of their source columns, else the first empty column, else the
// stock.
#include <vector>

#include "game/UserHintObj.h"
#include "game/rules/MoveRules.h"

namespace game {

// First target column for the liftable run of column `source` (four passes);
// appends the candidate to `out` when given. -1 when there is none.
int CheckMoveForHint(const Columns& columns, const LiftStarts& starts, int source,
                     std::vector<UserHintObj>* out);

// The whole search. With `oneBreak` it stops at the first find and records
// nothing. Returns whether anything was found (`haveCanMoveCards`).
bool CheckGameColumns(const Columns& columns, const LiftStarts& starts, int stockSize, bool oneBreak,
                      std::vector<UserHintObj>* out);

}  // namespace game
