#pragma once
// The whole table as plain data: stock, ten columns, removed runs, undo
// records, score and move counter, with every change the player can make
// applied at once (no animation, no waits). Tests, the bot soak and the checks
// of a saved game use it; the page follows the same rules with card objects.
#include <string>
#include <vector>

#include "game/UserHintObj.h"
#include "game/rules/CardFace.h"
#include "game/rules/MoveRules.h"

namespace game {

// One undo record: a move (column to column), a stock deal (-2 to -1, ten
// cards) or a removal (column to 11, thirteen cards).
struct StepRecord {
  int From = -2;
  int To = -2;
  int CardCount = 0;
  bool PreCardIsBack = false;
  bool operator==(const StepRecord&) const = default;
  bool IsMove() const { return From >= 0 && From < kColumnCount && To >= 0 && To < kColumnCount; }
  bool IsStockDeal() const { return From == kStockColumn && To == -1; }
  bool IsRemoval() const { return From >= 0 && From < kColumnCount && To == kCollectColumn; }
};

enum class StockDealResult { Dealt, TooFew, EmptyColumn };

// Score changes of the table.
inline constexpr int kTurnUpScore = 10;
inline constexpr int kCollectScore = 130;
inline constexpr int kUndoPenalty = 5;
inline constexpr int kUndoStockPenalty = 100;

class TableModel {
 public:
  std::vector<CardFace> stock;  // last = top
  Columns columns;
  std::vector<CardFace> collected;  // 13 per run, Ace first
  std::vector<StepRecord> steps;
  int score = 0;
  int moves = 0;

  // Stock from a recorded order (element i = stock card i), then the initial
  // deal: columns of 6,6,6,6,5,5,5,5,5,5, last card of each face up.
  void SetUp(const std::vector<CardFace>& order);
  void DealInitial();

  LiftStarts Starts() const { return AllLiftableStarts(columns); }
  bool CanLift(int column, int index) const;

  // Lifts column[index..] and drops it on `target`; the number of cards moved
  // (0: nothing moved, the run stays). Completed runs are removed at once.
  int Move(int column, int index, int target, bool totalMatch = false);
  // Tap-to-move of the run from column[index]: the target column, -1 when the
  // run has nowhere to go.
  int TapToMove(int column, int index);
  StockDealResult StockDeal(bool unlimited);
  // One press of the undo button (a removal takes its completing step along).
  bool Undo();

  std::vector<UserHintObj> Hints() const;
  bool HasMove() const;
  bool IsWon() const { return collected.size() == kDeckSize; }
  bool IsLost() const { return stock.empty() && !HasMove(); }
  int RemovedRuns() const { return static_cast<int>(collected.size()) / 13; }

  void ScoreChange(int delta);
  // Whether a record can be taken back on this table.
  bool StepFits(const StepRecord& r) const;
  // Whether the whole undo list can be taken back, last record first.
  bool UndoListFits() const;
  // Every card id 0..total-1 lies in exactly one list.
  bool CheckInvariant(std::string* why = nullptr, int total = kDeckSize) const;

  // Reverses one record (no undo-button penalty); false when it does not fit.
  bool UodoStep(const StepRecord& r);

 private:
  void CollectCard(int column);
  void CheckLastCard(int column);
  void CheckLastCard_2();
};

}  // namespace game
