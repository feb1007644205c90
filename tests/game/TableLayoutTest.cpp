/*
 * Checks the table geometry against fixed numbers: the steps between cards, the pile offsets, the
 * column places, left-handed mirroring and the choice of a drop column. The squeeze tests first
 * let CalcColumnSpace or CalcColumnSpaceAvg fill a CardListSpaceInfo and then measure the column
 * with it through DropOf, so both sides must use the same start of the liftable run. Columns are
 * written bottom card first, and y falls as a column grows.
 */
#include <gtest/gtest.h>

#include "TableFixtures.h"
#include "game/rules/MoveRules.h"
#include "game/rules/TableLayout.h"

namespace game {
namespace {
using test::Col;

// The y of the last card is the column's start minus the sum of the steps before it. An empty
// column would ask DropOf for index -1, so pass at least one card.
float LastY(const Column& col, const CardListSpaceInfo& info, float firstY) {
  return firstY - DropOf(col, static_cast<int>(col.size()) - 1, LiftableStart(col), info);
}

TEST(TableLayout, SqueezingFitsTheColumnAboveTheBottomBar) {
  const Column col = Col("#2C #3C #4C #5C #6C " + test::RunText(13, 1, 'H'));
  CardListSpaceInfo info;
  // Unsqueezed, five face-down steps and twelve run steps need 5 * 10 + 12 * 40 = 530, which puts
  // the last card at 525 - 530 = -5. At height 720 both steps shrink by the same factor of 0.85,
  // so it ends at 525 - 450.5 = 74.5.
  CalcColumnSpace(info, col, LiftableStart(col), 525, 720);
  EXPECT_FLOAT_EQ(info.notShowSpace, 8.5f);
  EXPECT_FLOAT_EQ(info.showDescendingShow, 34.f);
  EXPECT_FLOAT_EQ(LastY(col, info, 525), 74.5f);

  // The info still holds the squeezed steps, so this call must set them back to full size and not
  // merely shrink what it finds.
  CalcColumnSpace(info, col, LiftableStart(col), 525, 1280);
  EXPECT_FLOAT_EQ(info.notShowSpace, 10.f);
  EXPECT_FLOAT_EQ(info.showSpace, 25.f);
  EXPECT_FLOAT_EQ(info.showDescendingShow, 40.f);

  // A single card is never squeezed.
  CalcColumnSpace(info, Col("5D"), 0, -2000, 720);
  EXPECT_FLOAT_EQ(info.showDescendingShow, 40.f);
}

TEST(TableLayout, StepsDependOnFaceAndRun) {
  const Column col = Col("#9C 7D 6H 5H");  // run is 6H 5H (start 2)
  CardListSpaceInfo info;
  EXPECT_FLOAT_EQ(StepAfter(col, 0, 2, info), 10.f);
  EXPECT_FLOAT_EQ(StepAfter(col, 1, 2, info), 25.f);  // 7D lies above the run
  EXPECT_FLOAT_EQ(StepAfter(col, 2, 2, info), 40.f);
  // The drop to card 3 adds the steps after cards 0, 1 and 2: 10 + 25 + 40.
  EXPECT_FLOAT_EQ(DropOf(col, 3, 2, info), 75.f);
}

TEST(TableLayout, EvenFanUsesOneStepBelowFaceUpCards) {
  const Column col = Col("#9C 7D 3S 10H 5H");
  CardListSpaceInfo info;
  CalcColumnSpaceAvg(info, col, LiftableStart(col), 415, 1280);
  EXPECT_FLOAT_EQ(info.showSpace, 40.f);
  EXPECT_FLOAT_EQ(info.showDescendingShow, 40.f);
  Column tall;
  // Thirty cards have 29 steps, which need 1160 at 40 each. From 415 down to the limit of 790 -
  // 1280 = -490 there are only 905, so a step may be at most about 31.2.
  for (int i = 0; i < 30; ++i) tall.push_back(test::Card(i % 2 ? "7D" : "3S"));
  CalcColumnSpaceAvg(info, tall, LiftableStart(tall), 415, 1280);
  EXPECT_EQ(info.showSpace, info.showDescendingShow);
  EXPECT_LT(info.showSpace, 40.f);
  EXPECT_GE(LastY(tall, info, 415), 790 - 1280);
}

TEST(TableLayout, StockAndRemovedPileOffsets) {
  struct Case { int k; float portraitX; };
  // The shift is 20 per ten cards with a cap of 80: card 49 gives 4 * 20, and card 50 stays at 80
  // instead of reaching 100.
  for (Case c : {Case{0, 0}, Case{9, 0}, Case{10, 20}, Case{49, 80}, Case{50, 80}, Case{103, 80}}) {
    EXPECT_EQ(StockPileOffset(c.k, false), engine::Vec3(c.portraitX, 0, 0)) << c.k;
    EXPECT_EQ(StockPileOffset(c.k, true), engine::Vec3(0, -c.portraitX, 0)) << c.k;
  }
  // The removed pile shifts once per 13 cards: card 30 gives 2 * 20 in landscape, and card 103
  // gives 7 * 35 = 245 in portrait.
  EXPECT_EQ(CollectPileOffset(12, false), engine::Vec3(0, 0, 0));
  EXPECT_EQ(CollectPileOffset(13, false), engine::Vec3(35, 0, 0));
  EXPECT_EQ(CollectPileOffset(30, true), engine::Vec3(0, -40, 0));
  // Left-handed portrait heaps grow to the left; landscape heaps stay downwards.
  EXPECT_EQ(StockPileOffset(49, false, true), engine::Vec3(-80, 0, 0));
  EXPECT_EQ(StockPileOffset(49, true, true), engine::Vec3(0, -80, 0));
  EXPECT_EQ(CollectPileOffset(103, false, true), engine::Vec3(-245, 0, 0));
  EXPECT_EQ(CollectPileOffset(103, true, true), engine::Vec3(0, -140, 0));
}

TEST(TableLayout, BigCardPitchesAndPlaceholders) {
  struct Case { float width; bool big; float pitch; };
  // The big pitches equal (width - 20) / 10 up to a cap of 122: 1100 gives 108, while 2000 would
  // give 198 and is cut.
  for (Case c : {Case{1000, false, 71}, Case{1066, false, 71}, Case{1100, true, 108},
                 Case{1200, true, 118}, Case{1080, true, 106}, Case{2000, true, 122}}) {
    Arrangement a = MakeArrangement(false, c.width, false);
    EXPECT_EQ(a.bigCards, c.big) << c.width;
    EXPECT_FLOAT_EQ(a.pitch, c.pitch) << c.width;
  }
  Arrangement a = MakeArrangement(false, 1200, false);
  // Ten columns are centred on zero, so the outer ones lie 4.5 pitches out: 4.5 * 118 = 531.
  EXPECT_FLOAT_EQ(a.placeholders[0].x, -531);
  EXPECT_FLOAT_EQ(a.placeholders[9].x, 531);
  EXPECT_TRUE(MakeArrangement(true, 100, false).bigCards);
  Arrangement n = MakeArrangement(false, 720, true);
  EXPECT_FLOAT_EQ(n.placeholders[0].x, -319.5f);
  EXPECT_EQ(n.topAnchor, engine::Vec2(0, -130));
  EXPECT_EQ(n.middleAnchor, engine::Vec2(0, -705));
}

TEST(TableLayout, LeftHandTwiceReturnsTheButtons) {
  for (bool landscape : {false, true}) {
    const Arrangement right = MakeArrangement(landscape, 720, false);
    Arrangement a = right;
    MirrorLeftHand(a, true);
    EXPECT_FLOAT_EQ(a.btnPopStep, -right.btnPopStep);
    EXPECT_FLOAT_EQ(a.stock.x, -right.stock.x);
    if (landscape) {
      EXPECT_FLOAT_EQ(a.placeholders[0].x, -428);
      EXPECT_FLOAT_EQ(a.placeholders[0].y, 560);
      EXPECT_FLOAT_EQ(a.pile.x, -580);
    } else {
      EXPECT_FLOAT_EQ(a.pile.x, 177.5f);
    }
    MirrorLeftHand(a, false);
    for (float Arrangement::*b : {&Arrangement::btnSetting, &Arrangement::btnDaily, &Arrangement::btnStartGame,
                                  &Arrangement::btnHint, &Arrangement::btnPopStep, &Arrangement::btnMoreGame})
      EXPECT_FLOAT_EQ(a.*b, right.*b) << landscape;
    EXPECT_EQ(a.stock, right.stock);
    EXPECT_FLOAT_EQ(a.pile.x, right.pile.x);
    // The columns go back to the right-handed places, height included.
    for (int c = 0; c < kColumnCount; ++c) EXPECT_EQ(a.placeholders[c], right.placeholders[c]) << landscape << c;
  }
}

DropQuery PortraitQuery() {
  DropQuery q;
  q.pitch = 71;
  q.dealX = -319.5f;
  q.firstEndPosX = -258;
  q.checkCollectAreaY = 450;
  q.origin = 0;
  return q;
}

TEST(TableLayout, DropColumnChoice) {
  DropQuery q = PortraitQuery();
  q.allowed[3] = q.allowed[4] = true;
  // Exactly halfway between the allowed columns 3 and 4: the lower wins.
  const float mid = q.dealX + 71 * 3.5f;
  // Columns 3 and 4 lie at -106.5 and -35.5, so the held x of -71 is 35.5 from both.
  q.held = {mid, 200, 0};
  q.firstCardX = mid;
  EXPECT_EQ(ChooseDropColumn(q), 3);
  // More than 60 sideways from the nearest allowed column: the column formula.
  q.allowed = {};
  q.allowed[0 + 1] = true;
  const float x7 = q.dealX + 71 * 7;
  q.held = {x7, 200, 0};
  q.firstCardX = x7;
  // (177.5 + 258) / 71 is 6.13, cut to 6. Only column 1 is allowed here, so a portrait answer is
  // not necessarily an allowed column.
  EXPECT_EQ(ChooseDropColumn(q), static_cast<int>((x7 + 258) / 71));
  // In the top band over column 5 or more the run returns.
  q.held = {q.dealX + 71 * 8, 460, 0};
  q.firstCardX = q.held.x;
  EXPECT_EQ(ChooseDropColumn(q), -1);

  DropQuery l;
  l.landscape = true;
  l.pitch = 112;
  l.dealX = -580;
  for (int c = 0; c < 10; ++c) l.placeholderX[c] = -580 + 112.f * c;
  l.origin = 2;
  l.held = {-580 + 112 * 6, 100, 0};
  l.firstCardX = l.held.x;
  EXPECT_EQ(ChooseDropColumn(l), -1) << "no allowed column: always back";
  l.allowed[6] = true;
  EXPECT_EQ(ChooseDropColumn(l), 6);
}

}  // namespace
}  // namespace game
