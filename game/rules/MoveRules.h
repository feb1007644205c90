#pragma once
// What may be lifted, where a lifted run may go, which part of it moves, when
// a column ends in a completed run and where tap-to-move sends a run. Plain
// functions over columns; the page applies them to its card objects.
#include <array>

#include "game/rules/CardFace.h"

namespace game {

using LiftStarts = std::array<int, kColumnCount>;
using Columns = std::array<Column, kColumnCount>;

// Index of the first card of the column's liftable run (the longest run of
// face-up cards at its end, one suit, each one lower than the card above);
// the last index when only the last card qualifies; -1 for an empty column.
int LiftableStart(const Column& column);
LiftStarts AllLiftableStarts(const Columns& columns);

// A run whose first (highest) card is numbered `first` and last `last` may be
// dropped on `target` exactly when the target is empty or some card of the run
// is one lower than the target's last card. Suits are not compared.
bool DropAllowed(const Column& target, int first, int last);
// Drop permission of every column for a run lifted from `source` (negative:
// all forbidden).
std::array<bool, kColumnCount> DropPermissions(const Columns& columns, int source, const Column& run);

// Index of the first run card that moves onto a column whose last card is
// numbered `targetNumber`; -1 when nothing moves. With `totalMatch` only the
// whole run may move.
int FirstMovedIndex(const Column& run, int targetNumber, bool totalMatch);

// The column ends with King..Ace of one suit, all face up.
bool EndsWithCompletedRun(const Column& column);

// Tap-to-move target for a run whose first card is `first`, lifted from
// `source` (four passes; see the code); -1 when none.
int TapToMoveTarget(const Columns& columns, const LiftStarts& starts, CardFace first, int source);

}  // namespace game
