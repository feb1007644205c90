#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

namespace engine {
namespace {

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (int i = 0; i < kEaseCount; ++i) {
    const Ease e = static_cast<Ease>(i);
    EXPECT_EQ(Evaluate(e, 0.f), 0.f) << EaseName(e);
    EXPECT_EQ(Evaluate(e, 1.f), 1.f) << EaseName(e);
    EXPECT_EQ(Evaluate(e, -0.5f), 0.f) << EaseName(e) << " clamps below";
    EXPECT_EQ(Evaluate(e, 1.5f), 1.f) << EaseName(e) << " clamps above";
    // Continuous near the ends: no jump at the first or last step.
    EXPECT_NEAR(Evaluate(e, 1e-5f), 0.f, 0.01f) << EaseName(e);
    EXPECT_NEAR(Evaluate(e, 1 - 1e-5f), 1.f, 0.01f) << EaseName(e);
  }
}

struct Known {
  Ease ease;
  float t;
  float value;
};

TEST(Ease, KnownValues) {
  const Known cases[] = {
      {Ease::Linear, 0.3f, 0.3f},          {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},        {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},       {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InQuart, 0.5f, 0.0625f},      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InQuint, 0.5f, 0.03125f},     {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InOutQuint, 0.25f, 0.015625f}, {Ease::InSine, 0.5f, 0.2928932f},
      {Ease::OutSine, 0.5f, 0.7071068f},   {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},     {Ease::InCirc, 0.5f, 0.1339746f},
      {Ease::OutCirc, 0.5f, 0.8660254f},   {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},   {Ease::InElastic, 0.5f, -0.015625f},
      {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutBounce, 0.5f, 0.765625f},  {Ease::OutBounce, 1 / 2.75f, 1.f},
  };
  for (const Known& k : cases)
    EXPECT_NEAR(Evaluate(k.ease, k.t), k.value, 1e-5f) << EaseName(k.ease) << " at " << k.t;
}

// In/Out pairs mirror each other and every InOut curve is point-symmetric
// about the middle; a slip in one formula breaks one of these.
TEST(Ease, FamiliesAreConsistent) {
  for (int i = static_cast<int>(Ease::InSine); i < kEaseCount; i += 3) {
    const Ease in = static_cast<Ease>(i), out = static_cast<Ease>(i + 1), inOut = static_cast<Ease>(i + 2);
    EXPECT_NEAR(Evaluate(inOut, 0.5f), 0.5f, 1e-5f) << EaseName(inOut);
    for (float t : {0.1f, 0.3f, 0.45f, 0.7f, 0.9f}) {
      EXPECT_NEAR(Evaluate(out, t), 1 - Evaluate(in, 1 - t), 1e-5f) << EaseName(out) << " at " << t;
      EXPECT_NEAR(Evaluate(inOut, t), 1 - Evaluate(inOut, 1 - t), 1e-5f) << EaseName(inOut) << " at " << t;
      // The first half of InOut is the In curve compressed into half the time
      // (Back and Elastic use their own InOut constants).
      if (t < 0.5f && in != Ease::InBack && in != Ease::InElastic) {
        EXPECT_NEAR(Evaluate(inOut, t), Evaluate(in, 2 * t) / 2, 1e-5f) << EaseName(inOut) << " at " << t;
      }
    }
  }
}

TEST(Ease, NamesRoundTripAndLayoutSpellingsParse) {
  for (int i = 0; i < kEaseCount; ++i) {
    Ease back = Ease::Linear;
    ASSERT_TRUE(ParseEase(EaseName(static_cast<Ease>(i)), back));
    EXPECT_EQ(back, static_cast<Ease>(i));
  }
  Ease e{};
  EXPECT_TRUE(ParseEase("out-quad", e));
  EXPECT_EQ(e, Ease::OutQuad);
  EXPECT_TRUE(ParseEase("in_out_back", e));
  EXPECT_EQ(e, Ease::InOutBack);
  EXPECT_FALSE(ParseEase("wobbly", e));
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

}  // namespace
}  // namespace engine
