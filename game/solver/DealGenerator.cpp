#include "game/solver/DealGenerator.h"

#include <random>

namespace quenby::solver {
namespace {

// Uniform in [0, n) without the modulo bias; independent of the standard
// library's distributions, whose output differs between implementations.
std::uint64_t Below(std::mt19937_64& rng, std::uint64_t n) {
  const std::uint64_t limit = ~std::uint64_t{0} - (~std::uint64_t{0} % n);
  while (true) {
    std::uint64_t x = rng();
    if (x < limit) return x % n;
  }
}

}  // namespace

std::vector<Card> GenerateDeal(int variant, std::uint64_t seed) {
  std::vector<Card> deck = VariantDeck(variant);
  std::vector<Card> order;
  if (deck.empty()) return order;
  std::mt19937_64 rng(seed * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(variant));
  order.reserve(deck.size());
  while (!deck.empty()) {
    auto i = static_cast<std::size_t>(Below(rng, deck.size()));
    order.push_back(deck[i]);
    deck.erase(deck.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return order;
}

}  // namespace quenby::solver
