/*
 * Decides which cards can be lifted, where a run may be dropped and where a tap sends it.
 * LiftableStart finds the head of a column's run, and TapToMoveTarget uses those heads to prefer
 * some targets over others. DropPermissions applies DropAllowed to each column but the source. The
 * functions keep no state and leave the columns unchanged.
 */
#include "game/rules/MoveRules.h"

namespace game {

int LiftableStart(const Column& column) {
  int start = static_cast<int>(column.size()) - 1;
  // An empty column gives -1, which users of the starts have to check before indexing.
  if (start <= 0) return start;
  const CardFace* lower = &column.back();
  if (lower->isBack) return start;
  for (int i = start - 1; i >= 0; --i) {
    const CardFace& c = column[i];
    // For open cards 9, 7, 6 of one suit the walk stops at the 9, since 9 is not 7 + 1, and start
    // stays 1.
    if (c.isBack || c.suit != lower->suit || c.number != lower->number + 1) break;
    lower = &c;
    start = i;
  }
  return start;
}

LiftStarts AllLiftableStarts(const Columns& columns) {
  LiftStarts s{};
  for (int c = 0; c < kColumnCount; ++c) s[c] = LiftableStart(columns[c]);
  return s;
}

bool DropAllowed(const Column& target, int first, int last) {
  if (target.empty()) return true;
  const int t = target.back().number;
  // Numbers fall from first to last, so some card fits when t - 1 lies between them: the run 8..3
  // can serve a 6 with its 5.
  return first >= t - 1 && t - 1 >= last;
}

std::array<bool, kColumnCount> DropPermissions(const Columns& columns, int source, const Column& run) {
  std::array<bool, kColumnCount> allowed{};
  if (source < 0 || run.empty()) return allowed;
  for (int c = 0; c < kColumnCount; ++c)
    allowed[c] = c != source && DropAllowed(columns[c], run.front().number, run.back().number);
  return allowed;
}

int FirstMovedIndex(const Column& run, int targetNumber, bool totalMatch) {
  if (run.empty()) return -1;
  // With totalMatch the run moves whole or not at all; otherwise the first fitting card below the
  // head will do.
  if (totalMatch) return targetNumber == run.front().number + 1 ? 0 : -1;
  for (int m = 0; m < static_cast<int>(run.size()); ++m)
    if (run[m].number + 1 == targetNumber) return m;
  return -1;
}

bool EndsWithCompletedRun(const Column& column) {
  const int n = static_cast<int>(column.size());
  if (n < 13 || column.back().number != 1 || column.back().isBack) return false;
  const CardFace& ace = column.back();
  int count = 0;
  // Twelve matching steps up from the ace reach the king; cards above that do not matter.
  for (int i = n - 2; i >= 0 && count < 12; --i) {
    const CardFace& c = column[i];
    if (c.isBack || c.suit != ace.suit || c.number != column[i + 1].number + 1) break;
    ++count;
  }
  return count == 12;
}

int TapToMoveTarget(const Columns& columns, const LiftStarts& starts, CardFace first, int source) {
  const int need = first.number + 1;
  // Call this only for a non-empty column, since an empty one would give index -1; the passes test
  // for that first.
  auto runHead = [&](int c) -> const CardFace& {
    int s = starts[c];
    if (s < 0 || s >= static_cast<int>(columns[c].size())) s = static_cast<int>(columns[c].size()) - 1;
    return columns[c][s];
  };
  for (int pass = 1; pass <= 4; ++pass) {
    for (int c = 0; c < kColumnCount; ++c) {
      if (c == source) continue;
      const Column& col = columns[c];
      bool ok = false;
      switch (pass) {
        case 1:
          ok = !col.empty() && runHead(c).suit == first.suit && runHead(c).number == 13 &&
               col.back().number == need;
          break;
        case 2:
          ok = !col.empty() && runHead(c).suit == first.suit && col.back().number == need;
          break;
        case 3: ok = !col.empty() && col.back().number == need; break;
        // Empty columns come last, so they are used only when no card of the needed number is open
        // to the run.
        default: ok = col.empty(); break;
      }
      if (ok) return c;
    }
  }
  return -1;
}

}  // namespace game
