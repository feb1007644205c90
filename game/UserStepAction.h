#pragma once
// An undo record on the table: the stored record plus its reversal, which
// reaches the table through NewGamePage::Instance().
#include "profile/UserStepAction.h"

namespace game {

struct UserStepAction : profile::UserStepAction {
  UserStepAction() = default;
  UserStepAction(const profile::UserStepAction& r) : profile::UserStepAction(r) {}  // NOLINT
  UserStepAction(int from, int to, int count, bool preCardIsBack) {
    From = from;
    To = to;
    CardCount = count;
    PreCardIsBack = preCardIsBack;
  }
  // Reverses this record on the table (see NewGamePageUndo.cpp).
  void UodoStep() const;
};

}  // namespace game
