/*
 * Turns deal text into cards and back, and finds which of the three decks a list of cards forms.
 * The checks build on one another: ValidateDeal calls VariantOfDeal, which parses the text, counts
 * the cards and leaves the comparison with the decks to VariantOfEntries. The first stage that
 * refuses supplies the error text.
 */
#include "game/solver/DealText.h"

#include <algorithm>
#include <array>

namespace quenby::solver {
namespace {

std::string Trimmed(const std::string& text) {
  const char* ws = " \t\r\n";
  auto first = text.find_first_not_of(ws);
  if (first == std::string::npos) return {};
  auto last = text.find_last_not_of(ws);
  return text.substr(first, last - first + 1);
}

// The bar must stand at index 1 or 2, which limits the number to two digits, so it cannot
// overflow. `card` is written only on success.
bool ParseEntry(const std::string& piece, Card& card) {
  auto bar = piece.find('|');
  if (bar == std::string::npos || bar == 0 || bar > 2) return false;
  int number = 0;
  for (std::size_t i = 0; i < bar; ++i) {
    if (piece[i] < '0' || piece[i] > '9') return false;
    number = number * 10 + (piece[i] - '0');
  }
  if (number < 1 || number > 13) return false;
  int suit = SuitFromText(piece.substr(bar + 1));
  if (suit < 0) return false;
  card = MakeCard(suit, number);
  return true;
}

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

bool ParseDealEntries(const std::string& text, std::vector<Card>& out, std::string* error) {
  out.clear();
  std::string body = Trimmed(text);
  if (body.empty()) {
    SetError(error, "empty deal text");
    return false;
  }
  std::size_t start = 0;
  while (true) {
    // A doubled or trailing "_" gives an empty piece, which ParseEntry refuses: "1|0_" fails at
    // entry 1.
    auto end = body.find('_', start);
    std::string piece = body.substr(start, end == std::string::npos ? std::string::npos : end - start);
    Card card = 0;
    if (!ParseEntry(piece, card)) {
      SetError(error, "entry " + std::to_string(out.size()) + " does not parse: \"" + piece.substr(0, 20) + "\"");
      out.clear();
      return false;
    }
    out.push_back(card);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return true;
}

std::string FormatDealText(const std::vector<Card>& entries) {
  std::string text;
  text.reserve(entries.size() * 8);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i) text += '_';
    text += CardText(entries[i]);
  }
  return text;
}

int VariantOfEntries(const std::vector<Card>& entries) {
  if (entries.size() != static_cast<std::size_t>(kDeckCards)) return 0;
  // Both sides are sorted so that only the number of copies of each card counts; the copy leaves
  // the caller's deal order alone.
  std::vector<Card> sorted = entries;
  std::sort(sorted.begin(), sorted.end());
  for (int variant : {1, 2, 4}) {
    std::vector<Card> deck = VariantDeck(variant);
    std::sort(deck.begin(), deck.end());
    if (deck == sorted) return variant;
  }
  return 0;
}

int VariantOfDeal(const std::string& text, std::string* error) {
  std::vector<Card> entries;
  if (!ParseDealEntries(text, entries, error)) return 0;
  if (entries.size() != static_cast<std::size_t>(kDeckCards)) {
    SetError(error, "deal has " + std::to_string(entries.size()) + " entries, not 104");
    return 0;
  }
  // Indexed by the card value itself, so each value has to stay below 64. Counting before the deck
  // comparison lets the error name the card that occurs too often.
  std::array<int, 64> count{};
  for (Card c : entries) ++count[c];
  for (Card c : entries)
    if (count[c] > 8) {
      SetError(error, "card " + CardText(c) + " occurs " + std::to_string(count[c]) + " times");
      return 0;
    }
  const int variant = VariantOfEntries(entries);
  if (variant == 0) SetError(error, "the cards are not the deck of one variant");
  return variant;
}

bool ValidateDeal(const std::string& text, int variant, std::string* error) {
  if (VariantDeck(variant).empty()) {
    SetError(error, "unknown variant " + std::to_string(variant));
    return false;
  }
  // On 0 the reason is already in `error`, so it is passed on unchanged.
  const int found = VariantOfDeal(text, error);
  if (found == 0) return false;
  if (found != variant) {
    SetError(error, "a deal of " + std::to_string(found) + " suits, not " + std::to_string(variant));
    return false;
  }
  return true;
}

}  // namespace quenby::solver
