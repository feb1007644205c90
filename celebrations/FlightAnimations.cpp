/*
 * Sends the cards along circles, corners, bounces and spirals, mostly as chains of phases. A start
 * method gathers the cards in a container, and a chosen card's landing starts the next phase.
 * Three of the celebrations then fly the cards home to the stock, while the bouncing and the
 * spiral ones end by a timer or countdown. Group loops use the fixed numbering of 13 cards a
 * group, and the paths take their depth from card 0 so that it stays constant.
 */
#include "celebrations/FlightAnimations.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/screen/Screen.h"
#include "engine/tween/TweenManager.h"
#include "game/PokerCard.h"

namespace celebrations {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kRad = kPi / 180.f;

// Gives null for an index outside the list, so the fixed group loops can skip missing cards.
game::PokerCard* Card(const std::vector<game::PokerCard*>& list, int k) {
  return k >= 0 && k < static_cast<int>(list.size()) ? list[static_cast<size_t>(k)] : nullptr;
}

float Z0(const std::vector<game::PokerCard*>& list) {
  return list.empty() ? 0.f : list[0]->GetNode()->LocalPosition().z;
}
}  // namespace

// --- CardRandomPositionAnimation ---

void CardRandomPositionAnimation::AnimationStart() {
  Initialize();
  lineparent = CreateParentTransform();
  GatherGroups(lineparent,
               [](int g) { return engine::Vec3{0, g % 2 == 0 ? 300.f : -300.f, 0}; }, [this] { Circle(); });
}

void CardRandomPositionAnimation::Circle() {
  const float z0 = Z0(AnimationCardsList);
  std::vector<engine::Vec3> top, bottom;
  // 19 points at 20 degrees, the last closing the circle. The top path starts at (0, 300) and the
  // bottom one at (0, -300), where GatherGroups() left the even and the odd groups.
  for (int i = 0; i <= 18; ++i) {
    const float a = 20.f * i * kRad, b = (180.f + 20.f * i) * kRad;
    top.push_back({300 * std::sin(a), 300 * std::cos(a), z0});
    bottom.push_back({300 * std::sin(b), 300 * std::cos(b), z0});
  }
  for (int g = 0; g < 4; ++g)
    for (int k = 13 * g; k <= 13 * g + 12; ++k) {
      game::PokerCard* card = Card(AnimationCardsList, k);
      if (!card) continue;
      // Groups 0 and 1 start together and groups 2 and 3 follow 1.2 s later. Card 51 has the
      // longest delay, 2.4 s, and is done after two laps at 5.4 s, so no card is still circling
      // when Home() runs.
      auto path = PathCard(card, g % 2 == 0 ? top : bottom, 1.5f)
                      .SetEase(engine::Ease::Linear)
                      .SetLoops(2)
                      .SetDelay(1.2f * (g / 2) + 0.1f * (k - 13 * g));
      if (k == 51) path.OnComplete(Guarded([this] { Home(); }));
    }
}

void CardRandomPositionAnimation::Home() { FlyAllToStock(); }

// --- CardRhombusAnimation ---

namespace {
const engine::Vec3 kCorners[4] = {{0, 300, 0}, {300, 0, 0}, {0, -300, 0}, {-300, 0, 0}};
}

void CardRhombusAnimation::AnimationStart() {
  Initialize();
  lineparent = CreateParentTransform();
  for (int g = 3; g >= 0; --g)
    for (int k = 13 * g + 12; k >= 13 * g; --k) {
      game::PokerCard* card = Card(AnimationCardsList, k);
      if (!card) continue;
      Into(card, lineparent);
      // The delay depends on the place within the group, so the four groups fly at the same time.
      // Card 51 has the largest delay, 0.24 s, and its landing can start the circuit for the whole
      // list.
      const float d = 0.02f * (k - 13 * g);
      MoveTo(card, kCorners[g], 1, d);
      if (k == 51) AfterMove(d, 1, [this] { Circuit(); });
    }
}

void CardRhombusAnimation::Circuit() {
  const float z0 = Z0(AnimationCardsList);
  for (int g = 0; g < 4; ++g) {
    std::vector<engine::Vec3> path;
    for (int i = 0; i < 4; ++i) {
      // Each group starts at the corner where it gathered and goes clockwise: group 3 takes left,
      // top, right, bottom.
      engine::Vec3 p = kCorners[(g + i) % 4];
      p.z = z0;
      path.push_back(p);
    }
    for (int k = 13 * g; k <= 13 * g + 12; ++k) {
      game::PokerCard* card = Card(AnimationCardsList, k);
      if (!card) continue;
      auto t = PathCard(card, path, 1.5f)
                   .SetEase(engine::Ease::Linear)
                   .SetLoops(2)
                   .SetDelay(0.1f * (13 * g + 12 - k));
      if (k == 51) t.OnComplete(Guarded([this] { Home(); }));
    }
  }
}

void CardRhombusAnimation::Home() { FlyAllToStock(); }

// --- CardsMoveOutsiteAnimation ---

std::vector<engine::Vec3> CardsMoveOutsiteAnimation::BouncePath(float x0, float y0, float z0, float floor, float W) {
  std::vector<engine::Vec3> points;
  float h = y0 - floor;
  const bool right = x0 > 0;  // a card right of the centre leaves to the left
  // One and a half screen widths, enough to carry a card from anywhere on the screen past the far
  // edge.
  const float D = right ? -1.5f * W : 1.5f * W;
  const float full = 4 * kPi;
  if (right) {
    for (int i = 0; i <= 20; ++i) {
      const float t = full - i * kPi / 5;
      points.push_back({x0 + D * (1 - t / full), floor + h * std::fabs(std::sin(t)), z0});
      h *= 0.95f;
    }
  } else {
    for (int i = 0; i < 20; ++i) {
      // The absolute cosine starts at full height and peaks again every five steps. From x0 = -200
      // with W = 720, step 5 is at x = 70 and at 0.95^5, about 77 %, of the first height.
      const float t = i * kPi / 5;
      points.push_back({x0 + D * t / full, floor + h * std::fabs(std::cos(t)), z0});
      h *= 0.95f;
    }
  }
  // The samples are 36 degrees apart and miss the floor contacts at 90, 270 and 450 degrees, so
  // these are added. For x0 = -200 and W = 720 they lie at x = -65, 205 and 475.
  for (int i = 0; i < 3; ++i) {
    const float s = x0 + 1.5f * W * (i * kPi + kPi / 2) / full;
    points.push_back({right ? -s : s, floor, z0});
  }
  // Puts the added floor points between the samples, in the direction of travel.
  std::stable_sort(points.begin(), points.end(), [right](const engine::Vec3& a, const engine::Vec3& b) {
    return right ? a.x > b.x : a.x < b.x;
  });
  return points;
}

void CardsMoveOutsiteAnimation::AnimationStart() {
  Initialize();
  lineparent = CreateParentTransform();
  TakeAllCards(true);
  for (int k = static_cast<int>(AnimationCardsList.size()) - 1; k >= 0; --k) {
    game::PokerCard* card = AnimationCardsList[static_cast<size_t>(k)];
    Into(card, lineparent);
    card->GetNode()->SetActive(true);
  }
  if (AnimationCardsList.empty()) return;
  game::PokerCard* first = AnimationCardsList[0];
  const engine::Vec3 p0 = first->GetNode()->LocalPosition();
  const float W = ReferenceSize().x;
  float screenW = 720, screenH = 1280;
  if (auto* screen = GetWorld()->FindService<engine::Screen>()) {
    screenW = static_cast<float>(screen->Width());
    screenH = static_cast<float>(screen->Height());
  }
  const float faceH = first->CardBgTransform ? first->CardBgTransform->Size().y : game::PokerCard::CommonCardSize.y;
  // Half the screen's height in reference units, raised by half a card so that the card's edge
  // meets the bottom. A 1080 x 2400 screen with W = 720 is 1600 units high, which gives faceH / 2
  // - 800.
  const float floor = faceH / 2 - W * screenH / screenW / 2;
  const std::vector<engine::Vec3> path = BouncePath(p0.x, p0.y, p0.z, floor, W);
  for (int g = 7; g >= 0; --g)
    for (int k = 13 * g + 12; k >= 13 * g; --k) {
      game::PokerCard* card = Card(AnimationCardsList, k);
      if (!card) continue;
      // Every card follows the path built from card 0's place. Group 0 leaves first and the last
      // card of group 7 leaves at 9 s.
      PathCard(card, path, 3).SetEase(engine::Ease::Linear).SetDelay(1.2f * g + 0.05f * (k - 13 * g));
    }
  Timer(lineparent, 11.5f, [this] { AnimationEnd(); });
}

// --- CardsRotateYAnimation ---

void CardsRotateYAnimation::AnimationStart() {
  Initialize();
  lineparent = CreateParentTransform();
  const float z0 = Z0(AnimationCardsList);
  const int n = static_cast<int>(AnimationCardsList.size());
  for (int j = 0; j < n; ++j) {
    const int k = n - 1 - j;
    game::PokerCard* card = AnimationCardsList[static_cast<size_t>(k)];
    Into(card, lineparent);
    // Card 51 gets angle 0, the top, and the rest follow clockwise. It also has the longest delay,
    // 0.51 s, so its landing completes the ring and starts Turn().
    const float c = j * 360.f / 52 * kRad;
    MoveTo(card, {300 * std::sin(c), 300 * std::cos(c), z0}, 0.5f, 0.01f * k);
    if (k == 51) AfterMove(0.01f * k, 0.5f, [this] { Turn(); });
  }
}

void CardsRotateYAnimation::Turn() {
  for (int k = 0; k < static_cast<int>(AnimationCardsList.size()); ++k)
    Tweens().ScaleX(AnimationCardsList[static_cast<size_t>(k)]->GetNode(), 0.1f, 0.1f).SetDelay(0.36f * (k / 13) + 0.03f * (k % 13));
  // The last card is narrowed at 1.54 s, so the ring rests for 0.9 s before the flight home.
  Timer(lineparent, 2.44f, [this] { Home(); });
}

void CardsRotateYAnimation::Home() {
  const engine::Vec3 stock = StockPoint();
  for (int g = 3; g >= 0; --g)
    for (int b = 0; b <= 12; ++b) {
      game::PokerCard* card = Card(AnimationCardsList, 13 * g + 12 - b);
      if (!card) continue;
      const float d = 0.65f * (3 - g) + 0.05f * b;
      // Has to come before the new tweens, because it stops every tween of the card. It also
      // stores the place where the card stopped.
      StopCard(card);
      MoveTo(card, stock, 1, d);
      Tweens().ScaleX(card->GetNode(), 1, 0.3f).SetDelay(d + 0.3f);
      // Card 0 is the last to leave, at 2.55 s, so its landing at 3.55 s ends the celebration.
      if (g == 0 && b == 12) AfterMove(d, 1, [this] { AnimationEnd(); });
    }
}

// --- CardPigAnimation ---

std::vector<engine::Vec3> CardPigAnimation::SpiralPoints(float W, float z0) {
  std::vector<engine::Vec3> points;
  float r = 100;
  // The radius grows by 7 % every 40 degrees, for at most three turns. With W = 720 the loop
  // breaks at 960 degrees, where x is about -439, beyond the limit of 410. With W = 1280 the limit
  // of 690 is not reached and all 28 points are used.
  for (float theta = 0; theta <= 1080; theta += 40) {
    const float x = r * std::sin(theta * kRad);
    points.push_back({x, r * std::cos(theta * kRad), z0});
    if (std::fabs(x) > W / 2 + 50) break;
    r *= 1.07f;
  }
  return points;
}

void CardPigAnimation::AnimationStart() {
  Initialize();
  lineparent = CreateParentTransform();
  GatherGroups(lineparent, [](int) { return engine::Vec3{0, 0, 0}; },
               [this] { Spiral(); });
}

void CardPigAnimation::Spiral() {
  const std::vector<engine::Vec3> points = SpiralPoints(ReferenceSize().x, Z0(AnimationCardsList));
  for (int g = 3; g >= 0; --g)
    for (int d = 0; d <= 12; ++d) {
      game::PokerCard* card = Card(AnimationCardsList, 13 * g + 12 - d);
      if (!card) continue;
      // The last card starts at 4.8 s and finishes at 8.8 s, before the countdown of 9.6 s runs
      // out.
      PathCard(card, points, 4, true).SetEase(engine::Ease::Linear).SetDelay(1.2f * (3 - g) + 0.1f * d);
    }
  AnimationTime = 9.6f;
  StartDelayEffect = true;
}

}  // namespace celebrations
