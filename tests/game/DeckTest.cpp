/*
 * Checks how a deck is built, washed, laid out and written as text, using rules code alone without
 * a world or page. The order from WashCards is the common currency: TableModel deals it from its
 * end, and DealText and ParseDealText carry it through a string and back. Seeded generators keep
 * every wash repeatable.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "game/rules/Deck.h"
#include "game/rules/TableModel.h"

namespace game {
namespace {

// Gives whole numbers from `lo` up to but not including `hi`; the standard distribution includes
// both ends, hence hi - 1, and `hi` must be above `lo`. The generator is shared, so copies of the
// function continue one sequence and do not repeat it.
UniformInt Seeded(unsigned seed) {
  auto rng = std::make_shared<std::mt19937>(seed);
  return [rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi - 1)(*rng); };
}

TEST(Deck, EachVariantHasTheRightSuitsAndCounts) {
  struct Case { int mode; int suits; int copies; };
  for (Case c : {Case{1, 1, 8}, Case{2, 2, 4}, Case{4, 4, 2}}) {
    auto deck = BuildDeck(c.mode);
    ASSERT_EQ(deck.size(), 104u) << c.mode;
    std::map<std::pair<int, int>, int> count;
    for (auto& card : deck) ++count[{card.suit, card.number}];
    // Suits times 13 numbers times copies is 104 in each variant, for example 2 * 13 * 4.
    EXPECT_EQ(count.size(), static_cast<size_t>(13 * c.suits)) << c.mode;
    for (auto& [k, n] : count) EXPECT_EQ(n, c.copies) << c.mode;
  }
  EXPECT_TRUE(BuildDeck(3).empty());
  // Four suits: 2 blocks of Spade, 2 Diamond, 2 Club, 2 Heart, each Ace..King.
  auto four = BuildDeck(4);
  EXPECT_EQ(four[26].suit, 3);
  EXPECT_EQ(four[52].suit, 2);
  EXPECT_EQ(four[78].suit, 1);
  EXPECT_EQ(four[13].number, 1);
  EXPECT_EQ(four[25].number, 13);
}

TEST(Deck, WashIsAPermutationAndRefusesAShortDeck) {
  auto deck = BuildDeck(4);
  auto stock = WashCards(deck, Seeded(7));
  ASSERT_EQ(stock.size(), 104u);
  std::vector<int> ids;
  for (auto& c : stock) {
    ids.push_back(c.id);
    EXPECT_TRUE(c.isBack);
  }
  // Sorted ids must read 0 to 103, which shows a lost card and a doubled one alike.
  std::sort(ids.begin(), ids.end());
  for (int i = 0; i < 104; ++i) EXPECT_EQ(ids[i], i);
  deck.pop_back();
  EXPECT_TRUE(WashCards(deck, Seeded(7)).empty());
}

TEST(Deck, InitialDealLayoutAndRecordMapping) {
  auto order = WashCards(BuildDeck(2), Seeded(3));
  TableModel m;
  m.SetUp(order);
  // 4 * 6 + 6 * 5 = 54 cards dealt, which leaves 50 for the stock.
  const size_t sizes[10] = {6, 6, 6, 6, 5, 5, 5, 5, 5, 5};
  int faceUp = 0;
  for (int c = 0; c < 10; ++c) {
    ASSERT_EQ(m.columns[c].size(), sizes[c]);
    for (size_t i = 0; i < sizes[c]; ++i)
      if (!m.columns[c][i].isBack) {
        ++faceUp;
        EXPECT_EQ(i, sizes[c] - 1);
      }
  }
  EXPECT_EQ(faceUp, 10);
  EXPECT_EQ(m.stock.size(), 50u);
  // Entry 103 - i is the i-th card dealt; entry 49 is the top of the stock.
  auto same = [](CardFace a, CardFace b) { return a.suit == b.suit && a.number == b.number; };
  // Cards go round the ten columns: columns[3][5] is card 5 * 10 + 3 = 53 of the deal, so entry
  // 103 - 53 = 50.
  EXPECT_TRUE(same(m.columns[0][0], order[103]));
  EXPECT_TRUE(same(m.columns[1][0], order[102]));
  EXPECT_TRUE(same(m.columns[3][5], order[50]));
  EXPECT_TRUE(same(m.stock.back(), order[49]));
  EXPECT_TRUE(same(m.stock.front(), order[0]));
  EXPECT_EQ(kInitialDealCount * kDealStepTime, 1.62f);
}

TEST(Deck, DealTextRoundTripsAndRejectsBadEntries) {
  auto order = WashCards(BuildDeck(4), Seeded(11));
  const std::string text = DealText(order);
  EXPECT_EQ(std::count(text.begin(), text.end(), '_'), 103);
  std::vector<CardFace> back;
  ASSERT_TRUE(ParseDealText(text, back));
  ASSERT_EQ(back.size(), 104u);
  // Ids are not compared, because the text carries number and suit only.
  for (int i = 0; i < 104; ++i)
    EXPECT_TRUE(back[i].suit == order[i].suit && back[i].number == order[i].number);
  // Two entries are enough here: the parser does not ask for a full deck. They must land at index
  // 0 and 1 although `back` still held 104 cards.
  ASSERT_TRUE(ParseDealText("13|2_1|Heart", back));  // suit by number or name
  EXPECT_EQ(back[0].suit, 2);
  EXPECT_EQ(back[1].suit, 1);
  // A number past the King, an unknown or absent suit, an absent number and an empty entry after a
  // trailing "_" each refuse the whole text.
  for (const char* bad : {"13|Joker", "14|Spade", "x|Spade", "13", "13|Spade_", "|Spade"})
    EXPECT_FALSE(ParseDealText(bad, back)) << bad;
}

}  // namespace
}  // namespace game
