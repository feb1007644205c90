#pragma once
// Geometry of the table in the table frame (reference units, y up): the fan of
// a column and its squeezing, the stock and removed-runs piles, the three
// arrangements with their left-hand mirror, and the choice of the drop column.
#include <array>

#include "engine/core/Math.h"
#include "game/CardListSpaceInfo.h"
#include "game/rules/CardFace.h"

namespace game {

// Vertical step between card i and card i + 1 of a column.
float StepAfter(const Column& column, int i, int liftStart, const CardListSpaceInfo& info);
// Offset (downwards, positive) of card k from the first card.
float DropOf(const Column& column, int k, int liftStart, const CardListSpaceInfo& info);

// Squeeze the steps (from their defaults) until the last card lies at or above
// 790 - H, where H is the height of the page's root area.
void CalcColumnSpace(CardListSpaceInfo& info, const Column& column, int liftStart, float firstY,
                     float rootHeight);
// The even fan: one common step below every face-up card.
void CalcColumnSpaceAvg(CardListSpaceInfo& info, const Column& column, int liftStart, float firstY,
                        float rootHeight);

// Offset of stock card k from the stock place: one heap per ten, the cards
// from 50 on (those dealt first) on the fifth heap. The heaps go right in
// portrait, down in landscape; `towardsLeft` (the left-handed portrait, whose
// stock and removed runs sit at the other edge) turns the portrait heaps
// round so that they stay on the screen and off the counters. `step` is the
// distance between two heaps (closer in landscape over a raised bar).
inline constexpr float kStockHeapStep = 20;
engine::Vec3 StockPileOffset(int k, bool landscape, bool towardsLeft = false, float step = kStockHeapStep);
// Offset of removed card i from the removed-runs place.
engine::Vec3 CollectPileOffset(int i, bool landscape, bool towardsLeft = false);

// Big card pictures fit: always in landscape, in portrait above 1066 wide.
inline constexpr float kAllBigCardMinWidth = 1066;
bool CanUseBigCard(bool landscape, float rootWidth);
// Column pitch of portrait with big cards for a root width.
float BigCardPitch(float rootWidth);

// The places of one arrangement. Buttons carry only their x (y is 0).
struct Arrangement {
  bool landscape = false;
  bool bigCards = false;
  float pitch = 71;
  std::array<engine::Vec3, kColumnCount> placeholders{};
  bool placeholderNativeSize = false;
  engine::Vec3 pile{};   // removed-runs place
  engine::Vec3 stock{};  // stock button
  float btnSetting = 0, btnDaily = 0, btnStartGame = 0, btnHint = 0, btnPopStep = 0, btnMoreGame = 0;
  bool moreGameShown = false;
  engine::Vec2 topAnchor{}, middleAnchor{}, bottomAnchor{};
  bool setBottomAnchor = false;
  float batteryY = 45;
  engine::Vec3 clockPos{};
  bool bottomBgShown = true;
  // Our own top-bar look, kept out of the removed-runs pile's path and the
  // columns: in portrait the readouts, the clock and the battery share the
  // strip above the pile row (top-bar frame); in landscape the readouts sit in
  // the bottom bar's middle, under the lowest card the squeeze allows, and
  // the clock with the battery in the corner above the pile.
  bool statsInBottomBar = false;
  engine::Vec3 statsPos{};    // in the top bar, or in the bottom bar
  engine::Vec3 clockAt{};     // the clock text, in the top bar's frame
  engine::Vec3 batteryAt{};   // the battery, in the top bar's frame
  float rightHandPileX = -258;  // where the pile goes back to when the mirror is undone
  float rightHandColumnsY = 525;  // landscape: the columns' height without the mirror
  bool leftHand = false;         // the places are mirrored for the left hand
  // Where the stock stands over a raised bottom bar (FitStockAboveBar): its
  // rise above `stock` and the distance between its heaps.
  float stockLift = 0;
  float stockStep = kStockHeapStep;
};

// The right-hand arrangement for a root area of `rootWidth` (portrait) and a
// screen whose long side is more than 1.9 times its short side (`longScreen`).
Arrangement MakeArrangement(bool landscape, float rootWidth, bool longScreen);
// Flips the horizontal places once (called per change of the left-hand setting,
// and once after a re-layout when it is on).
void MirrorLeftHand(Arrangement& a, bool leftHand);

// In landscape the stock's heaps go down towards the bottom bar. When the bar
// stands higher (a banner under it) and its top edge `barTop` (table frame)
// comes within reach of the lowest heap, the stock rises, no further than
// keeps it clear of the pile of eight removed runs, and its heaps close up as
// much as is still needed. Portrait (heaps side by side at the top) keeps its
// place. `cardHeight` is the height of the cards in the stock.
void FitStockAboveBar(Arrangement& a, float barTop, float cardHeight);

// Everything the drop-column choice reads.
struct DropQuery {
  bool landscape = false;
  engine::Vec3 held{};  // local position of the held card
  float firstCardX = 0;  // x of the first lifted card
  int origin = -1;
  std::array<bool, kColumnCount> allowed{};
  float pitch = 71;
  float dealX = 0;  // x of column 0's cards
  float firstEndPosX = 0;
  float checkCollectAreaY = 130;
  std::array<float, kColumnCount> placeholderX{};
};
// The column a released run goes to (may be outside 0..9: no column).
int ChooseDropColumn(const DropQuery& q);

}  // namespace game
