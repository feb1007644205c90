/*
 * Searches the columns for a playable move and can record the candidates. CheckGameColumns asks
 * CheckMoveForHint about each non-empty source, and turns to an empty column and then to the stock
 * only when no source has a target. The starts must belong to the same columns, as they mark the
 * head of each liftable run.
 */
#include "game/rules/HintSearch.h"

namespace game {

int CheckMoveForHint(const Columns& columns, const LiftStarts& starts, int source,
                     std::vector<UserHintObj>* out) {
  const Column& s = columns[source];
  const int start = starts[source];
  if (s.empty() || start < 0 || start >= static_cast<int>(s.size())) return -1;
  const CardFace& card = s[start];
  const int f = card.number;
  const bool endsInAce = s.back().number == 1;
  // Passes go from the strictest match to the loosest, and each tries the columns before the next
  // begins, so a same-suit target on the right beats another suit on the left.
  for (int pass = 1; pass <= 4; ++pass) {
    for (int t = 0; t < kColumnCount; ++t) {
      if (t == source || columns[t].empty()) continue;
      const Column& col = columns[t];
      const int tn = col.back().number;
      int ks = starts[t];
      if (ks < 0 || ks >= static_cast<int>(col.size())) ks = static_cast<int>(col.size()) - 1;
      const CardFace& k = col[ks];
      const bool kingOfSuit = k.suit == card.suit && k.number == 13;
      int startHint = -1;
      switch (pass) {
        case 1:
          // Only the lower part of the run moves: with 9..1 starting at index 4 and a target
          // ending in 6, 4 + 9 - 6 + 1 = 8, the index of the 5.
          if (endsInAce && kingOfSuit && tn - 1 < f && tn >= 2) startHint = start + f - tn + 1;
          break;
        case 2:
          if (kingOfSuit && tn == f + 1) startHint = start;
          break;
        case 3:
          if (k.suit == card.suit && tn == f + 1) startHint = start;
          break;
        default:
          if (tn == f + 1) startHint = start;
          break;
      }
      if (startHint >= 0) {
        if (out) out->emplace_back(source, t, startHint);
        return t;
      }
    }
  }
  return -1;
}

bool CheckGameColumns(const Columns& columns, const LiftStarts& starts, int stockSize, bool oneBreak,
                      std::vector<UserHintObj>* out) {
  if (out) out->clear();
  // With oneBreak the caller's list is still cleared but stays empty.
  std::vector<UserHintObj>* record = oneBreak ? nullptr : out;
  bool found = false;
  for (int c = 0; c < kColumnCount; ++c) {
    if (columns[c].empty()) continue;
    if (CheckMoveForHint(columns, starts, c, record) >= 0) {
      found = true;
      if (oneBreak) return true;
    }
  }
  if (found) return true;
  for (int e = 0; e < kColumnCount; ++e)
    if (columns[e].empty()) {
      if (record) record->emplace_back(-1, e, -1);
      return true;
    }
  if (stockSize > 0) {
    if (record) record->emplace_back(-2, -1, -1);
    return true;
  }
  return false;
}

}  // namespace game
