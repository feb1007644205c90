/*
 * Checks the path from a deck to a starting table: VariantDeck lists the cards, GenerateDeal
 * shuffles them by seed, and PositionFromDeal lays them out. The tests fix the creation order, the
 * repeatability of a seed and the dealing order.
 */
#include <gtest/gtest.h>

#include <map>

#include "game/solver/DealGenerator.h"
#include "game/solver/Position.h"

namespace quenby::solver {
namespace {

TEST(VariantDeck, CreationOrderAndCounts) {
  auto two = VariantDeck(2);
  ASSERT_EQ(two.size(), 104u);
  EXPECT_EQ(two[0], MakeCard(kSpade, 1));
  EXPECT_EQ(two[12], MakeCard(kSpade, 13));
  EXPECT_EQ(two[52], MakeCard(kHeart, 1));
  auto four = VariantDeck(4);
  EXPECT_EQ(four[26], MakeCard(kDiamond, 1));
  EXPECT_EQ(four[52], MakeCard(kClub, 1));
  EXPECT_EQ(four[78], MakeCard(kHeart, 1));
  EXPECT_TRUE(VariantDeck(3).empty());
  for (int variant : {1, 2, 4}) {
    std::map<Card, int> count;
    for (Card c : VariantDeck(variant)) ++count[c];
    EXPECT_EQ(count.size(), 13u * variant);
    // The deck stays at 104 cards: two suits give 26 different cards, 4 of each.
    for (auto [card, n] : count) EXPECT_EQ(n, 8 / variant);
  }
}

TEST(GenerateDeal, SameSeedSameDealOtherSeedOtherDeal) {
  for (int variant : {1, 2, 4}) {
    auto a = GenerateDeal(variant, 42);
    EXPECT_EQ(a, GenerateDeal(variant, 42));
    EXPECT_NE(a, GenerateDeal(variant, 43));
    // Sorting both copies ignores the order, so this shows that no card is lost or doubled.
    auto sorted = a, deck = VariantDeck(variant);
    std::sort(sorted.begin(), sorted.end());
    std::sort(deck.begin(), deck.end());
    EXPECT_EQ(sorted, deck);
  }
  EXPECT_TRUE(GenerateDeal(3, 1).empty());
}

TEST(PositionFromDeal, EntryHundredThreeIsDealtFirst) {
  std::vector<Card> entries(104);
  for (int i = 0; i < 104; ++i) entries[i] = MakeCard(i % 4, 1 + i % 13);
  Position p = PositionFromDeal(entries);
  const int sizes[] = {6, 6, 6, 6, 5, 5, 5, 5, 5, 5};
  for (int c = 0; c < 10; ++c) {
    ASSERT_EQ(p.columns[c].size(), static_cast<std::size_t>(sizes[c]));
    EXPECT_EQ(p.faceDown[c], sizes[c] - 1);
  }
  EXPECT_EQ(p.columns[0][0], entries[103]);
  EXPECT_EQ(p.columns[1][0], entries[102]);
  // Entries are dealt downwards, row by row: column 3, row 5 is 103 - (5 * 10 + 3) = 50, the last
  // one before the stock.
  EXPECT_EQ(p.columns[3][5], entries[50]);
  EXPECT_EQ(p.columns[9][4], entries[54]);
  ASSERT_EQ(p.stock.size(), 50u);
  EXPECT_EQ(p.stock.back(), entries[49]);
  EXPECT_EQ(p.stock.front(), entries[0]);
}

}  // namespace
}  // namespace quenby::solver
