#pragma once
// The game identity of one card as the table rules see it: suit value (Spade 0,
// Heart 1, Club 2, Diamond 3), number 1 (Ace) to 13 (King) and whether it lies
// face down. The rules work on columns of these; the page builds them from its
// card objects.
#include <string>
#include <vector>

namespace game {

struct CardFace {
  int suit = 0;
  int number = 0;
  bool isBack = true;
  int id = -1;  // stable identity inside one game (0..103); -1 when unused
  bool operator==(const CardFace&) const = default;
};

using Column = std::vector<CardFace>;

inline constexpr int kColumnCount = 10;
inline constexpr int kDeckSize = 104;
inline constexpr int kStockColumn = -2;
inline constexpr int kCollectColumn = 11;

// "Spade", "Heart", "Club", "Diamond"; empty for other values.
const char* SuitText(int suit);
// The suit of a name or of a number 0..3; -1 when it is neither.
int ParseSuit(const std::string& text);

}  // namespace game
