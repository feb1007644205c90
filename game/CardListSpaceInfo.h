#pragma once
// The fan of one column: the vertical steps after a face-down card, after a
// face-up card above the liftable run and inside the run, and whether the run
// now lifted may be dropped on the column.
namespace game {

struct CardListSpaceInfo {
  static constexpr float DealNotShowSpace = 10;
  static constexpr float DealShowSpace = 25;
  static constexpr float DealDescendingShowSpace = 40;

  float notShowSpace = DealNotShowSpace;
  float showSpace = DealShowSpace;
  float showDescendingShow = DealDescendingShowSpace;
  bool isMoveIn_Allowed = false;

  void Reset() {
    notShowSpace = DealNotShowSpace;
    showSpace = DealShowSpace;
    showDescendingShow = DealDescendingShowSpace;
  }
};

}  // namespace game
