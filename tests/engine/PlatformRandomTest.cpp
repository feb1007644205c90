/*
 * Checks Random for repeatable seeding, range limits and rough uniformity. Integer ranges leave
 * out their upper end, while real ranges may include it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "engine/platform/Random.h"

namespace engine {
namespace {

TEST(PlatformRandom, SeededSequencesRepeatUnseededOnesDiffer) {
  Random a(1234), b(1234);
  for (int i = 0; i < 50; ++i) ASSERT_EQ(a.Range(0, 1 << 30), b.Range(0, 1 << 30));
  a.Seed(99);
  b.Seed(99);
  EXPECT_EQ(a.Range(0.0f, 1.0f), b.Range(0.0f, 1.0f));

  Random c, d;
  int same = 0;
  // Two unrelated sequences would agree on all twenty draws with a chance of one in 2 to the power
  // 600, so this does not fail by accident.
  for (int i = 0; i < 20; ++i) same += c.Range(0, 1 << 30) == d.Range(0, 1 << 30);
  EXPECT_LT(same, 20) << "play has no fixed seed";
}

TEST(PlatformRandom, IntegersCoverTheHalfOpenRange) {
  Random r(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = r.Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 1), 5);
  for (int i = 0; i < 100; ++i) {
    // The width of this range does not fit in an int, so a plain int subtraction of the ends would
    // overflow.
    int v = r.Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
  }
  int below = 0;
  for (int i = 0; i < 1000; ++i) below += r.Range(0, 100) < 70;
  EXPECT_NEAR(below, 700, 60) << "uniform enough for a 70 % chance";
}

TEST(PlatformRandom, RealsStayInTheClosedRange) {
  Random r(11);
  double sum = 0;
  for (int i = 0; i < 5000; ++i) {
    float v = r.Range(-1.5f, 2.5f);
    ASSERT_GE(v, -1.5f);
    ASSERT_LE(v, 2.5f);
    sum += v;
  }
  // The expected mean is the middle of the range, (-1.5 + 2.5) / 2 = 0.5.
  EXPECT_NEAR(sum / 5000, 0.5, 0.1);
  EXPECT_EQ(r.Range(3.0f, 3.0f), 3.0f);
  for (int i = 0; i < 100; ++i) {
    float v = r.Range(2.0f, 1.0f);  // reversed ends: still between them
    ASSERT_GE(v, 1.0f);
    ASSERT_LE(v, 2.0f);
  }
}

}  // namespace
}  // namespace engine
