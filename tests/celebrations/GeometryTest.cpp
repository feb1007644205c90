// Where the celebrations put the cards, played after a real winning move:
// for each one a moment when some cards rest, their places in their
// container (and turns), and when and how it ends.
#include <cmath>
#include <vector>

#include "CelebrationFixture.h"
#include "celebrations/FigureAnimations.h"
#include "celebrations/FlightAnimations.h"
#include "engine/spline/Spline.h"
#include "game/ScaleEff.h"
#include "shell/effects/CelebrationMovers.h"

namespace celebrationtest {

namespace {

// Degrees times this give radians for sin and cos; an atan2 result divided by it gives degrees
// again.
constexpr float kRad = 3.14159265f / 180.f;

// Where one card must rest, in its container's own coordinates. Only x and y are compared, so z is
// of no account.
struct Place {
  int card;
  engine::Vec3 pos;
  float rotation = NAN;  // NAN: not checked
  float scale = NAN;     // horizontal scale, NAN: not checked
};

// One celebration checked at one moment. Both times count from the return of WinWith, so a
// celebration can appear twice with different moments and the same end.
struct Case {
  int number;
  float at;  // seconds after the start
  std::vector<Place> places;
  float end;  // seconds after the start
  bool touchEnds = true;
};

// Brings an angle into 0 up to 360. fmod keeps the sign, so -90 stays -90 and needs the added turn
// to become 270.
float Turn(float degrees) {
  float r = std::fmod(degrees, 360.f);
  return r < 0 ? r + 360 : r;
}

// Angles run counterclockwise from the positive x axis: radius 180 at 70 degrees around the origin
// gives about (61.6, 169.1).
engine::Vec3 Polar(engine::Vec3 centre, float r, float degrees) {
  return {centre.x + r * std::cos(degrees * kRad), centre.y + r * std::sin(degrees * kRad), 0};
}

}  // namespace

class Geometry : public Celebrations {
 protected:
  // Plays one whole win: waits for the moment, compares the places, lets the celebration end by
  // itself and closes the win panel. The game is booted for the first case only; later ones win
  // again on the same page, so each must leave it cleared.
  void Check(const Case& c) {
    SCOPED_TRACE(celebrations::WinAnimationName(c.number));
    if (!page) BootIntoGame();
    celebrations::BaseWinAnimation* a = WinWith(c.number);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Number(), c.number);
    // Counted on through both loops, so the end is measured from the start and not from the moment
    // of the check. The moment is rounded to the nearest frame: 1.05 s is 63 frames.
    int frames = 0;
    while (frames < static_cast<int>(c.at * 60 + 0.5f)) Wait(1.f / 60), ++frames;
    const std::vector<engine::Node*> containers = a->Containers();
    for (const Place& p : c.places) {
      SCOPED_TRACE(p.card);
      ASSERT_LT(p.card, static_cast<int>(a->AnimationCardsList.size()));
      engine::Node* n = a->AnimationCardsList[static_cast<size_t>(p.card)]->GetNode();
      EXPECT_NE(std::find(containers.begin(), containers.end(), n->Parent()), containers.end())
          << "the card lies in one of the celebration's containers";
      EXPECT_NEAR(n->LocalPosition().x, p.pos.x, 0.6f);
      EXPECT_NEAR(n->LocalPosition().y, p.pos.y, 0.6f);
      // Compared around 180 so that equal angles do not straddle the jump from 360 to 0. A card at
      // 87 where 447 is expected differs by -360; with 180 added, Turn gives 180.
      if (!std::isnan(p.rotation)) EXPECT_NEAR(Turn(n->Rotation() - p.rotation + 180), 180, 0.6f);
      if (!std::isnan(p.scale)) EXPECT_NEAR(n->LocalScale().x, p.scale, 0.02f);
    }
    while (!a->effectEnd && frames < 60 * 120) Wait(1.f / 60), ++frames;
    // Three frames of tolerance. A celebration that never ends leaves the loop at 120 s and fails
    // here.
    EXPECT_NEAR(frames / 60.f, c.end, 0.05f) << "the end";
    EXPECT_EQ(CardObjects(true), 0) << "nothing left on the screen";
    Wait(0.4f);
    EXPECT_TRUE(Open("WinPanel"));
    Run("click WinPanel 0");
    // The cards are destroyed twelve seconds after the end; with the 0.4 s above, they are gone
    // before the next case deals its table.
    Wait(12);
  }
};

TEST_F(Geometry, RingsAndCircles) {
  const engine::Vec3 o{0, 0, 0};
  // In number 2 the cards stand 7 degrees apart and are turned 90 further than their place: card
  // 51 lies at 357 and is turned 447. Number 5 swaps sine and cosine, so it starts at the top and
  // runs clockwise.
  const Case cases[] = {
      {2, 4.5f, {{0, {180, 0, 0}, 90}, {10, Polar(o, 180, 70), 160}, {51, Polar(o, 180, 357), 447}}, 9.0f},
      {5, 4.5f,
       {{0, {0, 180, 0}, 90}, {10, {180 * std::sin(70 * kRad), 180 * std::cos(70 * kRad), 0}, 160}},
       9.0f},
      {1, 8.6f,
       {{0, {-102, 80, 0}, 0, 0.5f},
        {25, {0, 180, 0}, 90, 0.5f},
        {70, Polar({-96, -71, 0}, 100, 180), 180, 0.5f},
        {103, Polar({96, -71, 0}, 100, 23 * 360.f / 21), 23 * 360.f / 21, 0.5f}},
       10.5f},
      {0, 4.9f,
       {{0, {169, 120, 0}, 270}, {11, {192, -157, 0}, 180}, {23, {-164, -180, 0}, 90}, {47, {191, 163, 0}, 360}},
       7.2f},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(Geometry, RunsGatherAndFlyHome) {
  const engine::Vec3 stock{216, 525, 0};
  // Runs of thirteen share a spot: number 10 alternates top and bottom, number 11 takes top,
  // right, bottom and left. In number 13 the 52 cards divide a circle clockwise from card 51 at
  // the top, which puts card 0 just left of it, near (-36, 298).
  const Case cases[] = {
      {10, 2.2f, {{0, {0, 300, 0}}, {12, {0, 300, 0}}, {13, {0, -300, 0}}, {26, {0, 300, 0}}}, 8.93f},
      // The last group's first card lands one second after its start (1.05 s).
      {10, 2.1f, {{39, {0, -300, 0}}}, 8.93f},
      {11, 1.3f, {{0, {0, 300, 0}}, {13, {300, 0, 0}}, {26, {0, -300, 0}}, {39, {-300, 0, 0}}}, 5.48f},
      {13, 1.05f,
       {{51, {0, 300, 0}}, {0, {300 * std::sin(51 * 360.f / 52 * kRad), 300 * std::cos(51 * 360.f / 52 * kRad), 0}}},
       7.0f},
      {14, 2.35f, {{0, {0, 0, 0}}, {38, {0, 0, 0}}}, 11.89f},
      {7, 3.1f, {{0, stock}}, 8.5f},
      {8, 4.1f, {{0, stock}}, 9.5f},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(Geometry, DollCircleFiguresAroundTheirCentres) {
  BootIntoGame();
  celebrations::BaseWinAnimation* a = WinWith(3);
  ASSERT_NE(a, nullptr);
  Wait(4.35f);
  for (int k = 0; k < 52; ++k) {
    SCOPED_TRACE(k);
    engine::Node* n = a->AnimationCardsList[static_cast<size_t>(k)]->GetNode();
    const engine::Vec3 p = n->LocalPosition();
    // Two figures of 26 cards, each with thirteen on an inner ring and thirteen on an outer one.
    // Card 40 belongs to the lower figure, and 40 % 26 = 14 puts it on the outer ring.
    const float cy = k < 26 ? 230.f : -230.f;
    const float r = (k % 26) < 13 ? 90.f : 180.f;
    EXPECT_NEAR(std::hypot(p.x, p.y - cy), r, 0.6f);
    // The angle is taken from where the card actually is, so the turn is checked without fixing
    // its place along the ring.
    const float b = std::atan2(p.y - cy, p.x) / kRad;
    EXPECT_NEAR(Turn(n->Rotation() - (b + 90) + 180), 180, 0.6f) << "turned across the ring";
  }
  EXPECT_NE(a->AnimationCardsList[0]->GetNode()->Parent(), a->AnimationCardsList[26]->GetNode()->Parent());
}

TEST_F(Geometry, ScatteredCardsStayOnTheScreenAndPulse) {
  BootIntoGame();
  celebrations::BaseWinAnimation* a = WinWith(4);
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->AnimationCardsList.size(), 104u);
  Wait(5.4f);
  int shown = 0;
  for (game::PokerCard* card : a->AnimationCardsList) {
    const engine::Vec3 p = card->GetNode()->LocalPosition();
    // The limits keep card centres 50 units inside the edges of a 720 by 1280 screen: 360 - 50 and
    // 640 - 50. Hidden cards must obey them too.
    EXPECT_GE(p.x, -310.f);
    EXPECT_LE(p.x, 310.f);
    EXPECT_GE(p.y, -590.f);
    EXPECT_LE(p.y, 590.f);
    if (card->GetNode()->ActiveSelf()) ++shown;
    EXPECT_GE(card->CardScaleEff->MaxScale, 0.8f);
    EXPECT_LE(card->CardScaleEff->MinScale, card->CardScaleEff->MaxScale);
    EXPECT_TRUE(card->CardScaleEff->IsEnable);
  }
  EXPECT_EQ(shown, 52) << "the 52 cards kept back stay hidden";
}

TEST_F(Geometry, WaterfallDropsTheLastRunAndSlidesItRight) {
  BootIntoGame();
  celebrations::BaseWinAnimation* a = WinWith(6);
  ASSERT_NE(a, nullptr);
  EXPECT_NEAR(a->AnimationCardsList[0]->GetNode()->LocalPosition().x, -280, 0.6f);
  Wait(4.1f);
  engine::Node* first = a->AnimationCardsList[0]->GetNode();
  EXPECT_NEAR(first->LocalPosition().y, -640 + 120 + 33, 0.6f) << "landed on the floor";
  // Four seconds at 50 units cover 200, so the card must be past -81, one unit of slack included.
  EXPECT_GT(first->LocalPosition().x, -280 + 4 * 50 - 1) << "at 50 units a second or faster";
  EXPECT_EQ(CardObjects(true), 13);
  auto* water = static_cast<celebrations::WaterFallAnimation*>(a);
  ASSERT_EQ(water->EffectList.size(), 13u);
  // It ends once the last card has left, within 1.5 s.
  int frames = 0;
  // True once no card's fall is running any more; the end of the celebration is timed from that
  // frame.
  auto allGone = [&] {
    for (auto* fall : water->EffectList)
      if (fall->Running()) return false;
    return true;
  };
  while (!allGone() && frames < 60 * 100) Wait(1.f / 60), ++frames;
  ASSERT_TRUE(allGone());
  // The end must come after the last card has left, not in the same frame.
  EXPECT_FALSE(a->effectEnd);
  int after = 0;
  while (!a->effectEnd && after < 200) Wait(1.f / 60), ++after;
  EXPECT_TRUE(a->effectEnd);
  // 1.5 s is 90 frames, with one more allowed for rounding.
  EXPECT_LE(after, 91);
}

TEST_F(Geometry, HeartCardsWalkTheCurve) {
  BootIntoGame();
  celebrations::BaseWinAnimation* a = WinWith(9);
  ASSERT_NE(a, nullptr);
  auto* heart = static_cast<celebrations::HeartAnimation*>(a);
  ASSERT_NE(heart->spline, nullptr);
  ASSERT_GE(heart->spline->Curve().Points().size(), 8u) << "the packaged curve";
  engine::Node* curve = heart->spline->GetNode();
  EXPECT_EQ(curve->Parent(), page->AnimationTransform);
  Wait(1.05f);
  for (int k : {0, 20, 51}) {
    SCOPED_TRACE(k);
    const engine::Vec3 w = a->AnimationCardsList[static_cast<size_t>(k)]->GetNode()->WorldPosition();
    // Cards fill the curve backwards: card 0 rests at 51/52 of it and card 51 at its start. World
    // positions are compared because the card and the curve need not share a parent.
    const engine::Vec3 p = heart->spline->GetPosition(1 - (k + 1) / 52.f);
    EXPECT_NEAR(w.x, p.x, 1.f);
    EXPECT_NEAR(w.y, p.y, 1.f);
  }
  // From 1.1 s on, one point every 0.1 s: the fifth step starts at 1.6 s.
  Wait(0.6f);
  auto* walk = a->AnimationCardsList[0]->GetNode()->GetComponent<shell::HeartImageMove>();
  ASSERT_NE(walk, nullptr);
  EXPECT_EQ(walk->Index(), 5);
  const engine::Vec3 w = a->AnimationCardsList[0]->GetNode()->WorldPosition();
  // These are the resting places of cards 4 and 5, so card 0 has moved along the places of the
  // cards after it.
  const engine::Vec3 from = heart->spline->GetPosition(1 - 5 / 52.f), to = heart->spline->GetPosition(1 - 6 / 52.f);
  // The distances to both ends add up to the length of the segment only for a point on it; one
  // unit of slack is allowed.
  EXPECT_LE(std::hypot(w.x - from.x, w.y - from.y) + std::hypot(w.x - to.x, w.y - to.y),
            std::hypot(to.x - from.x, to.y - from.y) + 1.f)
      << "on its way between the two points";
  // A weak reference, because the plain pointer could not be looked at once the node is destroyed.
  engine::Weak<engine::Node> alive(curve);
  Wait(6.f + 12.5f);
  EXPECT_EQ(alive.Get(), nullptr) << "the curve goes with the celebration";
}

TEST(CelebrationShapes, BounceSpiralAndRoses) {
  // A first card at x 580 in landscape bounces to the left; its floor points
  // lie at -(580 + 240) and then 480 further left each.
  const auto bounce = celebrations::CardsMoveOutsiteAnimation::BouncePath(580, 300, 0, -312, 1280);
  // -(580 + 240) = -820, then -1300 and -1780. Each must occur exactly once, so a doubled floor
  // point fails as well as a lost one.
  for (float x : {-820.f, -1300.f, -1780.f}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(std::count_if(bounce.begin(), bounce.end(),
                            [x](const engine::Vec3& p) { return std::fabs(p.x - x) < 0.01f && std::fabs(p.y + 312) < 0.01f; }),
              1);
  }
  EXPECT_EQ(bounce.size(), 24u) << "21 bounce points and 3 floor points";
  for (size_t i = 1; i < bounce.size(); ++i) EXPECT_LE(bounce[i].x, bounce[i - 1].x) << "sorted leftwards";
  EXPECT_NEAR(bounce.front().x, 580, 0.01f);
  // A card left of the centre goes right from its own place.
  const auto right = celebrations::CardsMoveOutsiteAnimation::BouncePath(-13, 525, 0, -592.5f, 720);
  EXPECT_NEAR(right.front().x, -13, 0.01f);
  EXPECT_NEAR(right.front().y, 525, 0.01f);
  EXPECT_EQ(right.size(), 23u);

  const auto portrait = celebrations::CardPigAnimation::SpiralPoints(720, 0);
  ASSERT_EQ(portrait.size(), 25u);
  // The last of 25 points has index 24: a radius of 100 * 1.07^24, about 507, at 960 degrees,
  // which is 240, gives x near -439, beyond the left edge of a screen 720 wide.
  EXPECT_NEAR(portrait.back().x, 100 * std::pow(1.07f, 24) * std::sin(960 * kRad), 0.01f);
  EXPECT_EQ(celebrations::CardPigAnimation::SpiralPoints(1280, 0).size(), 28u);

  float most = -1e9f;
  for (const auto& p : celebrations::TrefoilAnimation::Curve(320)) most = std::max(most, p.x);
  // The curve's rightmost point lies at three quarters of the size passed in: 320 * 0.75.
  EXPECT_NEAR(most, 240, 0.01f);
  EXPECT_EQ(celebrations::TrefoilAnimation::Curve(400).size(), 80u);
  EXPECT_EQ(celebrations::FourCloverAnimation::Curve(320).size(), 80u);
}

class LandscapeGeometry : public Geometry {
 protected:
  // Set in the constructor because gtest runs it before SetUp, so the size is in place before the
  // game boots.
  LandscapeGeometry() { width_ = 1280, height_ = 720; }
};

TEST_F(LandscapeGeometry, ScatterAndTrefoilFitTheWideScreen) {
  BootIntoGame();
  ASSERT_TRUE(page->IsLandscape());
  celebrations::BaseWinAnimation* a = WinWith(4);
  ASSERT_NE(a, nullptr);
  Wait(5.4f);
  for (game::PokerCard* card : a->AnimationCardsList) {
    const engine::Vec3 p = card->GetNode()->LocalPosition();
    // The portrait limits with the axes exchanged.
    EXPECT_LE(std::fabs(p.x), 590.f);
    EXPECT_LE(std::fabs(p.y), 310.f);
  }
  Wait(3.2f);
  Run("click WinPanel 0");
  Wait(12);
  // The old pointer is replaced, not reused: the first celebration removes itself during the wait
  // above.
  a = WinWith(7);
  ASSERT_NE(a, nullptr);
  EXPECT_FLOAT_EQ(static_cast<celebrations::TrefoilAnimation*>(a)->a, 320);
}

}  // namespace celebrationtest
