#pragma once
// One card of a recorded deal order.
#include <optional>
#include <string>
#include <string_view>

#include "profile/Suit.h"

namespace profile {

struct PokerCardsForRestart {
  int CardNumber = 0;
  Suit CardSuit = Suit::Spade;

  // "13|Spade": the number, "|", the suit's name.
  std::string ToString() const;
  // Splits at "|"; the suit may be a name or a number.
  static std::optional<PokerCardsForRestart> StringToPokerCardsForRestart(std::string_view text);

  bool operator==(const PokerCardsForRestart&) const = default;
};

}  // namespace profile
