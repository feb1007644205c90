/*
 * Converts suits and cards to and from text and builds each variant's deck from eight Ace-to-King
 * blocks.
 */
#include "game/solver/SolverCard.h"

namespace quenby::solver {

const char* SuitName(int suit) {
  static const char* const kNames[] = {"Spade", "Heart", "Club", "Diamond"};
  return suit >= 0 && suit < 4 ? kNames[suit] : nullptr;
}

int SuitFromText(const std::string& text) {
  for (int s = 0; s < 4; ++s) {
    if (text == SuitName(s)) return s;
  }
  if (text.size() == 1 && text[0] >= '0' && text[0] <= '3') return text[0] - '0';
  return -1;
}

// SuitOf masks to 0..3, so SuitName cannot return nullptr here; MakeCard(1, 13) gives "13|Heart".
std::string CardText(Card c) { return std::to_string(NumberOf(c)) + "|" + SuitName(SuitOf(c)); }

std::vector<Card> VariantDeck(int variant) {
  std::vector<int> blocks;
  switch (variant) {
    case 1: blocks.assign(8, kSpade); break;
    case 2: blocks = {kSpade, kSpade, kSpade, kSpade, kHeart, kHeart, kHeart, kHeart}; break;
    case 4: blocks = {kSpade, kSpade, kDiamond, kDiamond, kClub, kClub, kHeart, kHeart}; break;
    default: return {};
  }
  std::vector<Card> deck;
  deck.reserve(kDeckCards);
  // Eight blocks of 13 cards make 104, exactly the reserved kDeckCards.
  for (int suit : blocks) {
    for (int n = 1; n <= 13; ++n) deck.push_back(MakeCard(suit, n));
  }
  return deck;
}

}  // namespace quenby::solver
