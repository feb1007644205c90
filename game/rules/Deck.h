#pragma once
// The deck of each variant, the shuffle that lays it out as the stock, and the
// place of every card of the initial deal.
#include <functional>
#include <string>
#include <vector>

#include "game/rules/CardFace.h"

namespace game {

// Uniform integer in [lo, hi) (the platform's generator; no seed of our own).
using UniformInt = std::function<int(int lo, int hi)>;

// The 104 cards of variant 1, 2 or 4 in creation order (blocks of Ace..King);
// empty for any other variant.
std::vector<CardFace> BuildDeck(int cardMode);

// Takes the cards out of `deck` one at a time at a uniformly drawn index and
// appends them to the result: element i becomes stock card i (the last one is
// the top). A deck of other than 104 cards gives an empty stock.
std::vector<CardFace> WashCards(std::vector<CardFace> deck, const UniformInt& random);

// Initial deal: deal index i (0..53) takes the top stock card to this place.
struct DealSlot {
  int column = 0;
  int row = 0;
  bool faceUp = false;
};
inline DealSlot DealSlotOf(int i) { return {i % 10, i / 10, i > 43}; }
inline constexpr int kInitialDealCount = 54;
inline constexpr float kDealStepTime = 0.03f;

// Deal order text: entries "N|Suit" joined by "_"; the suit may be a name or a
// number. False (and `out` cleared) when any entry does not parse.
bool ParseDealText(const std::string& text, std::vector<CardFace>& out);
std::string DealText(const std::vector<CardFace>& order);

}  // namespace game
