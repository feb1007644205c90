/*
 * Builds the deck of a variant, draws it into a shuffled stock, and turns a deal order into text
 * and back. Cards come out face down from both the shuffle and the parser. An id is the card's
 * position at creation, and the shuffle carries it along unchanged.
 */
#include "game/rules/Deck.h"

#include <charconv>

namespace game {

std::vector<CardFace> BuildDeck(int cardMode) {
  std::vector<int> blocks;
  switch (cardMode) {
    case 1: blocks.assign(8, 0); break;
    case 2: blocks = {0, 0, 0, 0, 1, 1, 1, 1}; break;
    case 4: blocks = {0, 0, 3, 3, 2, 2, 1, 1}; break;
    default: return {};
  }
  std::vector<CardFace> deck;
  deck.reserve(kDeckSize);
  for (int suit : blocks)
    for (int n = 1; n <= 13; ++n) deck.push_back({suit, n, true, static_cast<int>(deck.size())});
  return deck;
}

std::vector<CardFace> WashCards(std::vector<CardFace> deck, const UniformInt& random) {
  std::vector<CardFace> stock;
  if (deck.size() != kDeckSize) return stock;
  stock.reserve(kDeckSize);
  for (int n = 0; n < kDeckSize; ++n) {
    int i = random(0, static_cast<int>(deck.size()));
    // The range shrinks with the deck; an index outside it falls back to 0, so the erase below
    // stays in bounds.
    if (i < 0 || i >= static_cast<int>(deck.size())) i = 0;
    CardFace c = deck[i];
    c.isBack = true;
    stock.push_back(c);
    deck.erase(deck.begin() + i);
  }
  return stock;
}

namespace {
bool ParseInt(std::string_view s, int& v) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole piece must be consumed, so "12x" is refused.
  return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

bool ParseDealText(const std::string& text, std::vector<CardFace>& out) {
  out.clear();
  // Empty text counts as success with no cards.
  if (text.empty()) return true;
  size_t start = 0;
  // The <= lets a trailing "_" yield one last empty piece, which fails; after a normal last entry
  // start is size + 1 and the loop ends.
  while (start <= text.size()) {
    size_t end = text.find('_', start);
    if (end == std::string::npos) end = text.size();
    std::string_view piece(text.data() + start, end - start);
    size_t bar = piece.find('|');
    int number = 0;
    if (bar == std::string_view::npos || !ParseInt(piece.substr(0, bar), number) || number < 1 ||
        number > 13) {
      out.clear();
      return false;
    }
    int suit = ParseSuit(std::string(piece.substr(bar + 1)));
    if (suit < 0) {
      out.clear();
      return false;
    }
    // "1|0_13|Heart" gives an Ace of suit 0 with id 0 and a King of suit 1 with id 1.
    out.push_back({suit, number, true, static_cast<int>(out.size())});
    start = end + 1;
  }
  return true;
}

std::string DealText(const std::vector<CardFace>& order) {
  std::string s;
  for (size_t i = 0; i < order.size(); ++i) {
    if (i) s += '_';
    s += std::to_string(order[i].number);
    s += '|';
    s += SuitText(order[i].suit);
  }
  return s;
}

}  // namespace game
