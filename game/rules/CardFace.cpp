/*
 * Converts between the rules' integer suits and the profile's suit names, with -1 for unparsed
 * text.
 */
#include "game/rules/CardFace.h"

#include "profile/Suit.h"

namespace game {

const char* SuitText(int suit) { return profile::SuitName(static_cast<profile::Suit>(suit)); }

int ParseSuit(const std::string& text) {
  const auto suit = profile::ParseSuit(text);
  return suit ? static_cast<int>(*suit) : -1;
}

}  // namespace game
