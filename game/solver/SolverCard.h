#pragma once
// Card identity as the solver stores it: one byte, suit in bits 4..5 and number
// (1 = Ace .. 13 = King) in bits 0..3. Zero is "no card". Also the deck of every
// variant in the order the game creates it.
#include <cstdint>
#include <string>
#include <vector>

namespace quenby::solver {

using Card = std::uint8_t;

enum SuitValue : int { kSpade = 0, kHeart = 1, kClub = 2, kDiamond = 3 };

inline constexpr int kColumns = 10;
inline constexpr int kDeckCards = 104;
inline constexpr int kInitialDeal = 54;
inline constexpr int kRunLength = 13;

constexpr Card MakeCard(int suit, int number) { return static_cast<Card>((suit << 4) | number); }
constexpr int NumberOf(Card c) { return c & 15; }
constexpr int SuitOf(Card c) { return (c >> 4) & 3; }

// "Spade", "Heart", "Club", "Diamond"; nullptr for other values.
const char* SuitName(int suit);
// Suit from a name or from a number 0..3; -1 when it is neither.
int SuitFromText(const std::string& text);
// "13|Spade".
std::string CardText(Card c);

// The 104 cards of variant (`cardMode`) 1, 2 or 4 in creation order, blocks of
// Ace..King: 1 = eight of Spade; 2 = four Spade, four Heart; 4 = two each of
// Spade, Diamond, Club, Heart. Empty for any other variant.
std::vector<Card> VariantDeck(int variant);

}  // namespace quenby::solver
