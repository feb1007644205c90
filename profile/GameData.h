#pragma once
// The record of the game in progress: variant, state, score, moves and time, the
// recorded deal order, whether it is a winning or daily deal and, for a game to
// continue, every card's place and the undo list. Stored under "GameData".
#include <memory>
#include <string>
#include <vector>

#include "profile/DateTime.h"
#include "profile/GameDataText.h"
#include "profile/GameState.h"
#include "profile/RecordFields.h"

namespace profile {

class GameData {
 public:
  static constexpr const char* kRecordName = "GameData";

  // The record, read from the store on first use (a fresh one when there is
  // none or it cannot be read). Never throws.
  static GameData& Instance();
  // Tests: forget the instance so the next Instance() reads the store again.
  static void ResetInstance();

  // Resets the per-game values; the deal order, the table and undo texts, the
  // variant and the winning/daily deal members keep their values.
  void Intial();
  // Writes the three texts from the lists and stores the record (not flushed).
  void SaveData();

  // Rebuilds the in-memory lists from the three texts (all or nothing); false
  // with a message when a piece is damaged.
  bool RebuildLists(std::string& error);
  // Counters below 0 and an unknown variant are repaired (the repairs, in
  // words; empty when none).
  std::vector<std::string> Repair();
  // Stored members, in stored order.
  void DescribeFields(RecordFields& f);

  // Stored members, in stored order.
  std::string PokerCardsForRestartStringList;
  bool IsContinue = false;
  bool IsRestart = false;
  std::string PokerCardOptionsStringList;
  std::string StepActionList;
  GameState state = GameState::Start;
  int steps = 0;
  int cardMode = 0;
  int score = 0;
  std::string playTimeShow;
  int playTotalTime = 0;
  bool WinningDeal = false;
  std::string WinningDealNumber;
  bool StartCalcTime = false;
  bool DailyChallenge = false;
  DateTime DailyDateTime;

  // Kept in memory only; rebuilt from the texts when the record is read.
  std::vector<PokerCardsForRestart> PokerCardsListForRestart;
  PokerCardOptionsTable PokerCardOptionsLists;
  std::vector<UserStepAction> stepActions;
};

}  // namespace profile
