#pragma once
// One hint candidate: move the cards of column `From` from index `startHint` to
// column `To`; `From` -1 offers the empty column `To`; `From` -2 the stock.
namespace game {

struct UserHintObj {
  int From = 0;
  int To = 0;
  int startHint = -1;
  UserHintObj() = default;
  UserHintObj(int from, int to, int starthint) : From(from), To(to), startHint(starthint) {}
  bool operator==(const UserHintObj&) const = default;
};

}  // namespace game
