/*
 * Writes and reads one recorded card as number and suit; a missing or unreadable part gives
 * nullopt, and parts after the second are ignored.
 */
#include "profile/PokerCardsForRestart.h"

#include "profile/TextParse.h"

namespace profile {

std::string PokerCardsForRestart::ToString() const {
  return std::to_string(CardNumber) + "|" + SuitName(CardSuit);
}

std::optional<PokerCardsForRestart> PokerCardsForRestart::StringToPokerCardsForRestart(std::string_view text) {
  const auto parts = SplitText(text, '|');
  if (parts.size() < 2) return std::nullopt;
  const auto number = ParseInt32(parts[0]);
  const auto suit = ParseSuit(parts[1]);
  if (!number || !suit) return std::nullopt;
  return PokerCardsForRestart{*number, *suit};
}

}  // namespace profile
