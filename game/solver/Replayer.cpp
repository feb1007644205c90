/*
 * Plays a solution on a copy of the position and stops at the first step the rules refuse. Replay
 * passes each step to StepDeal or StepMove, which return an empty string on success and the reason
 * otherwise, and which also turn cards up and take completed runs away. ReplayDealText checks both
 * texts first and asks for eight removed runs besides a cleared table.
 */
#include "game/solver/Replayer.h"

#include "game/solver/DealText.h"

namespace quenby::solver {
namespace {

bool FaceUp(const Position& p, int column, int index) { return index >= p.faceDown[column]; }

// Lowering faceDown to size - 1 turns up just the last card: with three cards left and faceDown 3
// it becomes 2. Nothing changes while the last card is face up.
void TurnUpLast(Position& p, int column) {
  int size = static_cast<int>(p.columns[column].size());
  if (size > 0 && p.faceDown[column] >= size) p.faceDown[column] = size - 1;
}

// Removes a face-up King-to-Ace run of one suit lying at the end of the column.
void RemoveCompletedRun(Position& p, int column) {
  auto& col = p.columns[column];
  int size = static_cast<int>(col.size());
  if (size < kRunLength) return;
  int first = size - kRunLength;
  for (int k = 0; k < kRunLength; ++k) {
    Card c = col[first + k];
    if (!FaceUp(p, column, first + k) || NumberOf(c) != kRunLength - k || SuitOf(c) != SuitOf(col[first])) return;
  }
  col.resize(first);
  ++p.removedRuns;
  TurnUpLast(p, column);
}

std::string StepMove(Position& p, const SolutionStep& s) {
  // All checks come before the first change, so a refused move leaves the position as it was.
  if (s.from < 0 || s.from >= kColumns || s.to < 0 || s.to >= kColumns) return "column out of range";
  if (s.from == s.to) return "source and target are the same column";
  auto& src = p.columns[s.from];
  auto& dst = p.columns[s.to];
  int size = static_cast<int>(src.size());
  if (s.count < 1 || s.count > size) return "count does not fit the source column";
  int first = size - s.count;
  for (int i = first; i < size; ++i) {
    if (!FaceUp(p, s.from, i)) return "a moved card is face down";
    if (i > first && (SuitOf(src[i]) != SuitOf(src[i - 1]) || NumberOf(src[i]) + 1 != NumberOf(src[i - 1]))) {
      return "the moved cards are not a descending run of one suit";
    }
  }
  // An empty column takes any run. A King would need a 14, so it can go nowhere else.
  if (!dst.empty() && NumberOf(dst.back()) != NumberOf(src[first]) + 1) return "the target card is not one higher";
  // This needs the earlier check that the columns differ, because a vector must not insert a range
  // of its own elements.
  dst.insert(dst.end(), src.begin() + first, src.end());
  src.resize(first);
  TurnUpLast(p, s.from);
  RemoveCompletedRun(p, s.to);
  return {};
}

std::string StepDeal(Position& p, DealRule rule) {
  if (p.stock.size() < static_cast<std::size_t>(kColumns)) return "the stock holds fewer than ten cards";
  if (rule == DealRule::kForbidEmpty) {
    for (const auto& col : p.columns) {
      if (col.empty()) return "a column is empty";
    }
  }
  for (int c = 0; c < kColumns; ++c) {
    p.columns[c].push_back(p.stock.back());
    p.stock.pop_back();
  }
  for (int c = 0; c < kColumns; ++c) RemoveCompletedRun(p, c);
  return {};
}

}  // namespace

ReplayResult Replay(Position position, const std::vector<SolutionStep>& steps, DealRule rule) {
  ReplayResult r;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    std::string why = steps[i].kind == SolutionStep::Kind::kDeal ? StepDeal(position, rule) : StepMove(position, steps[i]);
    if (!why.empty()) {
      // failedStep counts from 0, the step number in the text from 1.
      r.failedStep = static_cast<int>(i);
      r.error = "step " + std::to_string(i + 1) + ": " + why;
      r.removedRuns = position.removedRuns;
      return r;
    }
  }
  r.legal = true;
  r.removedRuns = position.removedRuns;
  r.won = position.IsCleared();
  // A legal replay can thus carry an error text too; `legal` tells it from a refused step.
  if (!r.won) r.error = "the table is not cleared";
  return r;
}

ReplayResult ReplayDealText(const std::string& dealText, const std::string& solutionText, DealRule rule,
                            int variant) {
  ReplayResult r;
  std::vector<Card> entries;
  if (!ParseDealEntries(dealText, entries, &r.error)) return r;
  // If this still gives 0, ValidateDeal refuses the deal and its message is replaced by a clearer
  // one.
  if (variant == 0) variant = VariantOfEntries(entries);
  if (!ValidateDeal(dealText, variant, &r.error)) {
    if (variant == 0) r.error = "the entries form none of the three decks";
    return r;
  }
  std::vector<SolutionStep> steps;
  if (!ParseSolution(solutionText, steps, &r.error)) return r;
  r = Replay(PositionFromDeal(entries), steps, rule);
  if (r.won && r.removedRuns != 8) {
    r.won = false;
    r.error = "fewer than eight runs removed";
  }
  return r;
}

}  // namespace quenby::solver
