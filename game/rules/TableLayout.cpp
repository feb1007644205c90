#include "game/rules/TableLayout.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>

namespace game {

float StepAfter(const Column& column, int i, int liftStart, const CardListSpaceInfo& info) {
  if (column[i].isBack) return info.notShowSpace;
  return i + 1 > liftStart ? info.showDescendingShow : info.showSpace;
}

float DropOf(const Column& column, int k, int liftStart, const CardListSpaceInfo& info) {
  float d = 0;
  for (int i = 0; i < k && i < static_cast<int>(column.size()); ++i)
    d += StepAfter(column, i, liftStart, info);
  return d;
}

namespace {
float Limit(float h) { return (150 - h / 2) - (h / 2 - 640); }
}  // namespace

void CalcColumnSpace(CardListSpaceInfo& info, const Column& column, int liftStart, float firstY,
                     float rootHeight) {
  info.Reset();
  const int n = static_cast<int>(column.size());
  if (n < 2) return;
  const float limit = Limit(rootHeight);
  float y = firstY - DropOf(column, n - 1, liftStart, info);
  while (y < limit) {
    bool any = false;
    if (info.notShowSpace > 0) info.notShowSpace -= CardListSpaceInfo::DealNotShowSpace * 0.05f, any = true;
    if (info.showSpace > 0) info.showSpace -= CardListSpaceInfo::DealShowSpace * 0.05f, any = true;
    if (info.showDescendingShow > 0)
      info.showDescendingShow -= CardListSpaceInfo::DealDescendingShowSpace * 0.05f, any = true;
    if (!any) break;
    y = firstY - DropOf(column, n - 1, liftStart, info);
  }
}

void CalcColumnSpaceAvg(CardListSpaceInfo& info, const Column& column, int liftStart, float firstY,
                        float rootHeight) {
  info.Reset();
  const int n = static_cast<int>(column.size());
  float s = CardListSpaceInfo::DealDescendingShowSpace;
  if (n >= 2) {
    const float limit = Limit(rootHeight);
    auto lastY = [&] {
      float d = 0;
      for (int i = 0; i < n - 1; ++i) d += column[i].isBack ? info.notShowSpace : s;
      return firstY - d;
    };
    while (lastY() < limit) {
      bool any = false;
      if (info.notShowSpace > 0) info.notShowSpace -= 0.5f, any = true;
      if (s > 0) s -= 2, any = true;
      if (!any) break;
    }
  }
  info.showSpace = s;
  info.showDescendingShow = s;
}

engine::Vec3 StockPileOffset(int k, bool landscape, bool towardsLeft, float step) {
  const int g = k < 50 ? k / 10 : 4;
  if (landscape) return engine::Vec3(0, -step * g, 0);
  return engine::Vec3((towardsLeft ? -step : step) * g, 0, 0);
}

engine::Vec3 CollectPileOffset(int i, bool landscape, bool towardsLeft) {
  const int p = i / 13;
  if (landscape) return engine::Vec3(0, -20.f * p, 0);
  return engine::Vec3((towardsLeft ? -35.f : 35.f) * p, 0, 0);
}

namespace {
// Rows of the top bar (its origin lies 70 or 130 units below the screen's top
// edge in portrait, 60 in landscape; y up): the portrait strip above the pile
// row, and the landscape corner above the pile.
constexpr float kTopStripRowY = 36;
constexpr float kTopStripStatsY = 58;
constexpr float kCornerRowY = 42;
// The readouts in the landscape bottom bar (origin 70 above the screen's
// bottom edge): labels 56 and values 30 above the edge.
constexpr float kBottomBarStatsY = -4;
}  // namespace

bool CanUseBigCard(bool landscape, float rootWidth) { return landscape || rootWidth > kAllBigCardMinWidth; }

float BigCardPitch(float rootWidth) {
  const float a = (rootWidth - 920 - 20) / 10;
  return a < 14 ? 106 : std::min(a, 30.f) + 92;
}

Arrangement MakeArrangement(bool landscape, float rootWidth, bool longScreen) {
  Arrangement a;
  a.landscape = landscape;
  a.bigCards = CanUseBigCard(landscape, rootWidth);
  if (!landscape) {
    if (a.bigCards) {
      a.pitch = BigCardPitch(rootWidth);
      for (int c = 0; c < kColumnCount; ++c) a.placeholders[c] = {a.pitch * c - 4.5f * a.pitch, 355, 0};
      a.placeholderNativeSize = true;
      a.pile = {-214, 509, 0};
      a.stock = {216, 509, 0};
      a.rightHandPileX = -214;
    } else {
      a.pitch = 71;
      for (int c = 0; c < kColumnCount; ++c) a.placeholders[c] = {71.f * c - 319.5f, 415, 0};
      a.pile = {-258, 525, 0};
      a.stock = {216, 525, 0};
      a.rightHandPileX = -258;
    }
    a.btnSetting = -280;
    a.btnDaily = -140;
    a.btnStartGame = 0;
    a.btnHint = 140;
    a.btnPopStep = 280;
    a.moreGameShown = false;
    a.topAnchor = longScreen ? engine::Vec2(0, -130) : engine::Vec2(0, -70);
    a.middleAnchor = longScreen ? engine::Vec2(0, -705) : engine::Vec2(0, -640);
    a.setBottomAnchor = false;
    a.batteryY = 45;
    a.clockPos = {0, -23, 0};
    a.bottomBgShown = true;
    a.statsInBottomBar = false;
    a.statsPos = {0, kTopStripStatsY, 0};
    // The clock and the battery keep to the screen's edges.
    const float half = std::max(360.f, rootWidth * 0.5f);
    a.clockAt = {-(half - 55), kTopStripRowY, 0};
    a.batteryAt = {half - 45, kTopStripRowY, 0};
  } else {
    a.pitch = 112;
    for (int c = 0; c < kColumnCount; ++c) a.placeholders[c] = {112.f * c - 580, a.rightHandColumnsY, 0};
    a.placeholderNativeSize = true;
    a.pile = {580, 536, 0};
    a.stock = {580, 205, 0};
    a.rightHandPileX = 580;
    a.btnSetting = -582;
    a.btnMoreGame = -482;
    a.moreGameShown = true;
    a.btnDaily = -382;
    a.btnStartGame = 382;
    a.btnHint = 482;
    a.btnPopStep = 582;
    a.topAnchor = {0, -60};
    a.middleAnchor = {0, -640};
    a.bottomAnchor = {0, 70};
    a.setBottomAnchor = true;
    a.batteryY = 35;
    a.clockPos = {63, 0, 0};
    a.bottomBgShown = false;
    a.statsInBottomBar = true;
    a.statsPos = {0, kBottomBarStatsY, 0};
    a.clockAt = {552, kCornerRowY, 0};
    a.batteryAt = {610, kCornerRowY, 0};
  }
  return a;
}

void MirrorLeftHand(Arrangement& a, bool leftHand) {
  a.leftHand = leftHand;
  if (!a.landscape) {
    // Undoing the mirror puts the pile back where this arrangement keeps it.
    a.pile = {leftHand ? 177.5f : a.rightHandPileX, a.pile.y, 0};
  } else {
    a.pile = {-a.pile.x, a.pile.y, 0};
    // Undoing the mirror gives the columns of a fresh right-handed layout, so
    // the table looks the same whether the hand was switched or never was.
    const float start = leftHand ? -428.f : -580.f;
    const float y = leftHand ? 560.f : a.rightHandColumnsY;
    for (int c = 0; c < kColumnCount; ++c) a.placeholders[c] = {start + a.pitch * c, y, 0};
    // The clock and the battery follow the pile to its corner.
    a.clockAt.x = leftHand ? -std::fabs(a.clockAt.x) : std::fabs(a.clockAt.x);
    a.batteryAt.x = leftHand ? -std::fabs(a.batteryAt.x) : std::fabs(a.batteryAt.x);
  }
  a.stock = {-a.stock.x, a.stock.y, 0};
  a.btnPopStep = -a.btnPopStep;
  a.btnHint = -a.btnHint;
  a.btnStartGame = -a.btnStartGame;
  a.btnMoreGame = -a.btnMoreGame;
  a.btnSetting = -a.btnSetting;
  a.btnDaily = -a.btnDaily;
}

void FitStockAboveBar(Arrangement& a, float barTop, float cardHeight) {
  a.stockLift = 0;
  a.stockStep = kStockHeapStep;
  if (!a.landscape) return;
  constexpr float kGap = 8;  // between a card's edge and the bar or the pile
  constexpr int kLowestHeap = 4;
  const float half = cardHeight * 0.5f;
  // The lowest centre the lowest heap may take, and the highest the top heap
  // may take under the lowest of the eight removed runs.
  const float lowest = barTop + kGap + half;
  const float pileBottom = a.pile.y + CollectPileOffset(7 * 13, true).y - half;
  const float highest = std::max(a.stock.y, pileBottom - kGap - half);
  const float reach = kLowestHeap * kStockHeapStep;
  if (a.stock.y - reach >= lowest) return;
  // The bar's buttons stay clear even at the cost of the pile's lowest runs.
  const float y = std::max(lowest, std::min(highest, lowest + reach));
  a.stockLift = y - a.stock.y;
  if (y - reach < lowest) a.stockStep = std::max(0.f, (y - lowest) / kLowestHeap);
}

int ChooseDropColumn(const DropQuery& q) {
  const int px = static_cast<int>(q.held.x);
  const int py = static_cast<int>(q.held.y);
  int best = -1;
  float bestDist = 9999;
  for (int c = 0; c < kColumnCount; ++c) {
    if (c == q.origin || !q.allowed[c]) continue;
    const float x = q.landscape ? q.placeholderX[c] : q.dealX + q.pitch * c;
    const float d = std::fabs(x - px);
    if (d < bestDist) bestDist = d, best = c;
  }
  if (q.landscape && best < 0) return -1;
  if (best >= 0) {
    const float colX = q.dealX + q.pitch * best;
    if (std::fabs(q.firstCardX - colX) <= (q.landscape ? 80.f : 60.f)) return best;
  }
  const float base = q.landscape ? std::fabs(q.placeholderX[0]) : std::fabs(q.firstEndPosX);
  const int c = static_cast<int>((q.held.x + base) / q.pitch);
  if (py > q.checkCollectAreaY && c >= 4) return -1;
  return c;
}

}  // namespace game
