#pragma once
// Card suits. The names are also the text form wherever a suit is written by name.
#include <optional>
#include <string_view>

namespace profile {

enum class Suit { Spade = 0, Heart = 1, Club = 2, Diamond = 3 };

// "Spade", "Heart", "Club", "Diamond"; "" for a value outside the enumeration.
const char* SuitName(Suit suit);
// A suit from its name or its number 0..3 (surrounding blanks allowed).
std::optional<Suit> ParseSuit(std::string_view text);

}  // namespace profile
