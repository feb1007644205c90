#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/render/ShelfPacker.h"

namespace engine {
namespace {

using Cell = ShelfPacker::Cell;

bool Overlap(const Cell& a, const Cell& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Every live cell lies in the page, is at least the asked size, aligned, and
// overlaps no other live cell.
void ExpectSound(const std::vector<Cell>& live, const std::vector<std::pair<int, int>>& asked, int size) {
  for (size_t i = 0; i < live.size(); ++i) {
    const Cell& c = live[i];
    EXPECT_GE(c.x, 0);
    EXPECT_GE(c.y, 0);
    EXPECT_LE(c.x + c.w, size);
    EXPECT_LE(c.y + c.h, size);
    EXPECT_GE(c.w, asked[i].first);
    EXPECT_GE(c.h, asked[i].second);
    EXPECT_EQ(c.x % 16, 0);
    EXPECT_EQ(c.y % 16, 0);
    for (size_t j = i + 1; j < live.size(); ++j) EXPECT_FALSE(Overlap(c, live[j])) << i << " and " << j;
  }
}

TEST(ShelfPacker, CellsOfMixedSizesNeverOverlapWhileTheyComeAndGo) {
  ShelfPacker packer(1024, 16);
  std::mt19937 random(7);
  std::vector<Cell> live;
  std::vector<std::pair<int, int>> asked;
  for (int round = 0; round < 3000; ++round) {
    if (!live.empty() && random() % 3 == 0) {
      const size_t k = random() % live.size();
      packer.Free(live[k]);
      live.erase(live.begin() + static_cast<long>(k));
      asked.erase(asked.begin() + static_cast<long>(k));
      continue;
    }
    // Text lines (wide, short) and cards (148 x 206 with their gutters).
    const bool card = random() % 2 == 0;
    const int w = card ? 148 : 20 + static_cast<int>(random() % 400), h = card ? 206 : 24 + static_cast<int>(random() % 40);
    Cell c;
    if (!packer.Allocate(w, h, c)) continue;
    live.push_back(c);
    asked.push_back({w, h});
  }
  ExpectSound(live, asked, 1024);
  EXPECT_EQ(packer.Live(), static_cast<int>(live.size()));
  EXPECT_GT(live.size(), 10u);
  for (const Cell& c : live) packer.Free(c);
  EXPECT_TRUE(packer.Empty());
}

TEST(ShelfPacker, AFullPageTakesAgainWhatWasFreed) {
  ShelfPacker packer(512, 16);
  std::vector<Cell> cards;
  Cell c;
  while (packer.Allocate(148, 206, c)) cards.push_back(c);
  ASSERT_EQ(cards.size(), 6u);  // three cells of 160 a row, two rows of 208
  EXPECT_FALSE(packer.Allocate(148, 206, c)) << "full";
  // A freed card's cell takes the next card of that size.
  packer.Free(cards[4]);
  ASSERT_TRUE(packer.Allocate(140, 200, c));
  EXPECT_EQ(c.x, cards[4].x);
  EXPECT_EQ(c.y, cards[4].y);
  // A shelf whose cells all went takes lower cells (text lines) from its start.
  for (int i : {0, 1, 2}) packer.Free(cards[i]);
  std::vector<Cell> lines;
  while (packer.Allocate(100, 180, c)) lines.push_back(c);
  ASSERT_EQ(lines.size(), 4u);  // 512 / 112 on the emptied shelf
  for (const Cell& l : lines) EXPECT_EQ(l.y, cards[0].y);
  // Too large for the page, or empty.
  EXPECT_FALSE(packer.Allocate(600, 20, c));
  EXPECT_FALSE(packer.Allocate(0, 20, c));
}

}  // namespace
}  // namespace engine
