#pragma once
// One undo record: a move between columns, a stock deal (From -2, To -1, 10
// cards) or the removal of a completed run (To 11, 13 cards). Reversing it on
// the table is the game page's work; this is the record and its stored text.
#include <optional>
#include <string>
#include <string_view>

namespace profile {

struct UserStepAction {
  int From = -2;
  int To = -2;
  int CardCount = 0;
  // The card this step exposed at the end of From was face down.
  bool PreCardIsBack = false;

  // "From_To_CardCount_True|False", e.g. 3_7_2_True, -2_-1_10_False.
  std::string ToString() const;
  // The four parts in that order; the truth value in any letter case.
  static std::optional<UserStepAction> StringToStepAction(std::string_view text);

  bool operator==(const UserStepAction&) const = default;
};

}  // namespace profile
