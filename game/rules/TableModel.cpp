/*
 * Applies deals, moves, removals and undo directly to card lists whose last element is the top
 * card. Move and StockDeal push their own record onto steps before CollectCard adds any removal,
 * so reading steps from the back reverses the play in the right order. Undo hands those records to
 * UodoStep, which has StepFits check each one before any card is touched.
 */
#include "game/rules/TableModel.h"

#include <algorithm>

#include "game/rules/Deck.h"
#include "game/rules/HintSearch.h"

namespace game {

void TableModel::SetUp(const std::vector<CardFace>& order) {
  stock.clear();
  for (auto& c : columns) c.clear();
  collected.clear();
  steps.clear();
  score = 0;
  moves = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    CardFace c = order[i];
    c.isBack = true;
    // The id is the card's position in `order`, which CheckInvariant later counts; the last card
    // of `order` is dealt first.
    c.id = static_cast<int>(i);
    stock.push_back(c);
  }
  DealInitial();
}

void TableModel::DealInitial() {
  // With any other number of cards everything stays in the stock. The initial deal leaves no step
  // record, so Undo cannot reach behind it.
  if (stock.size() != kDeckSize) return;
  for (int i = 0; i < kInitialDealCount; ++i) {
    DealSlot slot = DealSlotOf(i);
    CardFace c = stock.back();
    stock.pop_back();
    c.isBack = !slot.faceUp;
    columns[slot.column].push_back(c);
  }
}

bool TableModel::CanLift(int column, int index) const {
  if (column < 0 || column >= kColumnCount) return false;
  const Column& col = columns[column];
  if (index < 0 || index >= static_cast<int>(col.size()) || col[index].isBack) return false;
  // Any later card of the run will do too, so part of a run can be lifted.
  return index >= LiftableStart(col);
}

void TableModel::ScoreChange(int delta) {
  if (delta == 0) return;
  // The score stops at 0: with 3 points, a penalty of 5 leaves 0, not -2.
  score = std::max(0, score + delta);
}

void TableModel::CheckLastCard(int column) {
  Column& col = columns[column];
  if (!col.empty() && col.back().isBack) {
    col.back().isBack = false;
    ScoreChange(kTurnUpScore);
  }
}

void TableModel::CheckLastCard_2() {
  for (int c = 0; c < kColumnCount; ++c) CheckLastCard(c);
}

// Callers first check that the column ends in a completed run. Cards leave from the end, so the
// King enters `collected` last and undo gets it back first.
void TableModel::CollectCard(int column) {
  Column& col = columns[column];
  StepRecord r{column, kCollectColumn, 13, false};
  for (int k = 0; k < 13 && !col.empty(); ++k) {
    CardFace c = col.back();
    col.pop_back();
    collected.push_back(c);
  }
  // Must be read before CheckLastCard turns the card over, or undo would leave it face up.
  r.PreCardIsBack = !col.empty() && col.back().isBack;
  if (collected.size() != kDeckSize) CheckLastCard(column);
  ScoreChange(kCollectScore);
  steps.push_back(r);
}

int TableModel::Move(int column, int index, int target, bool totalMatch) {
  if (!CanLift(column, index) || target < 0 || target >= kColumnCount || target == column) return 0;
  Column& src = columns[column];
  Column& dst = columns[target];
  Column run(src.begin() + index, src.end());
  // An empty target takes the whole lifted run, whatever totalMatch says.
  if (dst.empty()) {
    src.erase(src.begin() + index, src.end());
    StepRecord r{column, target, static_cast<int>(run.size()), !src.empty() && src.back().isBack};
    steps.push_back(r);
    dst.insert(dst.end(), run.begin(), run.end());
    ++moves;
    CheckLastCard_2();
    return static_cast<int>(run.size());
  }
  // Lifting 9 8 7 onto an 8 gives m = 2: only the 7 moves, and 9 8 stay behind.
  const int m = FirstMovedIndex(run, dst.back().number, totalMatch);
  if (m < 0) return 0;
  const int moved = static_cast<int>(run.size()) - m;
  src.erase(src.begin() + index + m, src.end());
  dst.insert(dst.end(), run.begin() + m, run.end());
  const bool completes = EndsWithCompletedRun(dst);
  StepRecord r{column, target, moved, false};
  // With m > 0 the card left at the end belongs to the lifted run and is face up already.
  if (m == 0 && !src.empty() && src.back().isBack) {
    r.PreCardIsBack = true;
    CheckLastCard(column);
  }
  steps.push_back(r);
  ++moves;
  if (completes) CollectCard(target);
  CheckLastCard_2();
  return moved;
}

int TableModel::TapToMove(int column, int index) {
  if (!CanLift(column, index)) return -1;
  Column run(columns[column].begin() + index, columns[column].end());
  // The target is sought on a copy without the run, so the source column shows only what stays
  // behind.
  Columns rest = columns;
  rest[column].erase(rest[column].begin() + index, rest[column].end());
  const int target = TapToMoveTarget(rest, AllLiftableStarts(rest), run.front(), column);
  if (target < 0) return -1;
  return Move(column, index, target, true) > 0 ? target : -1;
}

StockDealResult TableModel::StockDeal(bool unlimited) {
  if (stock.size() < 10) return StockDealResult::TooFew;
  if (!unlimited)
    for (auto& c : columns)
      if (c.empty()) return StockDealResult::EmptyColumn;
  steps.push_back({kStockColumn, -1, 10, false});
  ++moves;
  for (int c = 0; c < kColumnCount; ++c) {
    CardFace card = stock.back();
    stock.pop_back();
    card.isBack = false;
    columns[c].push_back(card);
  }
  // Removals wait until all ten cards lie, so their records follow the deal's record together; one
  // deal can complete several runs.
  for (int c = 0; c < kColumnCount; ++c)
    if (columns[c].size() > 12 && EndsWithCompletedRun(columns[c])) CollectCard(c);
  return StockDealResult::Dealt;
}

bool TableModel::StepFits(const StepRecord& r) const {
  // The game records only the three kinds below; anything else (a column 12,
  // a count of 0) did not come from a game and cannot be taken back.
  if (r.From == r.To || r.CardCount <= 0) return false;
  if (r.IsStockDeal()) {
    if (r.CardCount != 10 || stock.size() + 10 > kDeckSize) return false;
    // Each column must give one card back.
    for (auto& c : columns)
      if (c.empty()) return false;
    return true;
  }
  if (r.IsMove()) return r.CardCount <= 13 && static_cast<int>(columns[r.To].size()) >= r.CardCount;
  if (r.IsRemoval()) return r.CardCount == 13 && collected.size() >= 13;
  return false;
}

bool TableModel::UodoStep(const StepRecord& r) {
  if (!StepFits(r)) return false;
  if (r.IsStockDeal()) {
    // Column 0 was dealt first, so it returns its card last; the next deal then repeats the same
    // order.
    for (int c = kColumnCount - 1; c >= 0; --c) {
      CardFace card = columns[c].back();
      columns[c].pop_back();
      card.isBack = true;
      stock.push_back(card);
    }
    // Undo charges kUndoPenalty for the press as well, so it is refunded here: 300 - 100 + 5 - 5 =
    // 200.
    ScoreChange(-kUndoStockPenalty);
    ScoreChange(kUndoPenalty);
    return true;
  }
  if (!r.IsMove() && !r.IsRemoval()) return true;
  Column& from = columns[r.From];
  // Turned back while it is still the column's last card, before the run covers it again.
  if (!from.empty() && r.PreCardIsBack) {
    from.back().isBack = true;
    ScoreChange(-kTurnUpScore);
  }
  if (r.IsMove()) {
    Column& to = columns[r.To];
    from.insert(from.end(), to.end() - r.CardCount, to.end());
    to.erase(to.end() - r.CardCount, to.end());
  } else {
    for (int i = 0; i < 13; ++i) {
      from.push_back(collected.back());
      collected.pop_back();
    }
  }
  return true;
}

bool TableModel::Undo() {
  if (steps.empty() || IsWon()) return false;
  // A copy, because r is still read after its record is popped.
  const StepRecord r = steps.back();
  if (!UodoStep(r)) return false;
  ScoreChange(-kUndoPenalty);
  steps.pop_back();
  if (r.To == kCollectColumn) {
    ScoreChange(-kCollectScore);
    // The further removals of the same stock deal go back with it.
    while (!steps.empty() && steps.back().To == kCollectColumn) {
      const StepRecord removal = steps.back();
      steps.pop_back();
      if (UodoStep(removal)) ScoreChange(-kCollectScore);
    }
    // Next comes the move or stock deal that completed the runs. For a deal with one removal and
    // no card turned, 300 becomes 295, 165, 65 and finally 70.
    if (!steps.empty()) {
      const StepRecord second = steps.back();
      UodoStep(second);
      steps.pop_back();
    }
  }
  // Undoing counts as a move too; the counter does not go back.
  ++moves;
  return true;
}

std::vector<UserHintObj> TableModel::Hints() const {
  std::vector<UserHintObj> out;
  CheckGameColumns(columns, Starts(), static_cast<int>(stock.size()), false, &out);
  return out;
}

bool TableModel::HasMove() const {
  return CheckGameColumns(columns, Starts(), static_cast<int>(stock.size()), true, nullptr);
}

bool TableModel::UndoListFits() const {
  // UodoStep changes the table, so the trial runs on a copy, each record meeting the state its
  // successors left.
  TableModel copy = *this;
  for (int i = static_cast<int>(steps.size()) - 1; i >= 0; --i)
    if (!copy.UodoStep(steps[i])) return false;
  return true;
}

bool TableModel::CheckInvariant(std::string* why, int total) const {
  std::vector<int> seen(total, 0);
  auto count = [&](const std::vector<CardFace>& list) {
    for (auto& c : list) {
      if (c.id < 0 || c.id >= total) return false;
      ++seen[c.id];
    }
    return true;
  };
  bool ok = count(stock) && count(collected);
  for (auto& c : columns) ok = ok && count(c);
  // The tallies are complete only when every id was valid, since counting stops at the first bad
  // one.
  if (ok)
    for (int i = 0; i < total; ++i)
      if (seen[i] != 1) {
        if (why) *why = "card " + std::to_string(i) + " appears " + std::to_string(seen[i]) + " times";
        return false;
      }
  if (!ok && why) *why = "a card has no valid id";
  return ok;
}

}  // namespace game
