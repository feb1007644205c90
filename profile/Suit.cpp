/*
 * Maps suits to names and back through one table indexed by the enumeration's values.
 */
#include "profile/Suit.h"

#include "profile/TextParse.h"

namespace profile {

namespace {
constexpr const char* kSuitNames[] = {"Spade", "Heart", "Club", "Diamond"};
}

const char* SuitName(Suit suit) {
  const int v = static_cast<int>(suit);
  return v >= 0 && v < 4 ? kSuitNames[v] : "";
}

std::optional<Suit> ParseSuit(std::string_view text) {
  const std::string_view t = TrimBlanks(text);
  // Names match with exact letter case; otherwise "2" gives Club and "4" gives nothing.
  for (int i = 0; i < 4; ++i)
    if (t == kSuitNames[i]) return static_cast<Suit>(i);
  if (auto n = ParseInt32(t); n && *n >= 0 && *n < 4) return static_cast<Suit>(*n);
  return std::nullopt;
}

}  // namespace profile
