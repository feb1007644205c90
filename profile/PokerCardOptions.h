#pragma once
// One card of a stored table: its index in its list, identity, place, position
// when saved and whether it lies face down.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "profile/Suit.h"

namespace profile {

struct PokerCardOptions {
  int Id = 0;
  Suit CardSuit = Suit::Spade;
  int CardNumber = 0;
  int CardColumn = 0;  // -2 stock, 0..9 a column, 11 removed
  engine::Vec3 CardPosition;
  bool Isback = false;

  // "Id_suit_number_column_isback_x_y_z" with the suit as its number and the
  // truth value as "True"/"False", e.g. 3_1_12_4_False_-201_126_0.
  std::string ToString() const;
  // Reads the eight parts in the same order; the suit may also be a name.
  static std::optional<PokerCardOptions> StringToPokerCard(std::string_view text);

  bool operator==(const PokerCardOptions&) const = default;
};

}  // namespace profile
