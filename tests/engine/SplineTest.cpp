/*
 * Checks Spline as plain geometry and SplinePath as a component that takes its points from child
 * nodes. GetPosition maps 0 to 1 onto the whole curve by arc length, while SegmentPoint addresses
 * a single segment by its own parameter; the tests compare the two and measure the speed along the
 * curve. Inputs without any length must still give usable points.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/spline/Spline.h"

namespace engine {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float tol, const char* what) {
  EXPECT_LT(Vec3::Distance(a, b), tol) << what << ": (" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y
                                       << ")";
}

TEST(Spline, EndpointsAndControlPoints) {
  const std::vector<Vec3> pts = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
  Spline linear(pts, PathType::Linear);
  ExpectNear(linear.GetPosition(0), pts[0], 1e-4f, "start");
  ExpectNear(linear.GetPosition(1), pts[3], 1e-4f, "end");
  // The three sides add up to 300. Half is 150: 100 along the first side, then 50 up the second,
  // which gives (100, 50).
  ExpectNear(linear.GetPosition(0.5f), {100, 50, 0}, 1e-3f, "linear half way is half the length");
  EXPECT_NEAR(linear.Length(), 300, 1e-3f);

  Spline curve(pts, PathType::CatmullRom);
  ExpectNear(curve.GetPosition(0), pts[0], 1e-4f, "curve start");
  ExpectNear(curve.GetPosition(1), pts[3], 1e-4f, "curve end");
  // Parameter 0 of segment s is its start, so it must equal control point s.
  for (int s = 0; s < curve.SegmentCount(); ++s)
    ExpectNear(curve.SegmentPoint(s, 0), pts[s], 1e-4f, "passes through its points");
  // The square's symmetry puts the curve's middle half way up the right side.
  ExpectNear(curve.GetPosition(0.5f), curve.SegmentPoint(1, 0.5f), 0.5f, "middle");

  Spline closed(pts, PathType::CatmullRom, true);
  ExpectNear(closed.GetPosition(1), pts[0], 1e-4f, "a closed curve returns to its start");
  // Closing adds a segment from the last point back to the first, so four points give four
  // segments.
  EXPECT_EQ(closed.SegmentCount(), 4);
}

TEST(Spline, ParameterIsUniformInArcLength) {
  // Unevenly spaced points: a naive per-segment parameter would run at very
  // different speeds on the short and the long segment.
  Spline curve({{0, 0, 0}, {10, 20, 0}, {300, 40, 0}, {320, -100, 0}}, PathType::CatmullRom);
  const int n = 50;
  // Equal parameter steps should each cover this length.
  const float step = curve.Length() / n;
  for (int i = 0; i < n; ++i) {
    float d = 0;  // arc length between two parameters, by fine chords
    for (int j = 0; j < 20; ++j)
      d += Vec3::Distance(curve.GetPosition((i + j / 20.f) / n), curve.GetPosition((i + (j + 1) / 20.f) / n));
    // The 2 percent tolerance leaves room for chords being shorter than the arc.
    EXPECT_NEAR(d, step, step * 0.02f) << "step " << i;
  }
}

TEST(Spline, DegenerateInputs) {
  EXPECT_EQ(Spline().GetPosition(0.3f), (Vec3{}));
  EXPECT_EQ(Spline({{5, 6, 0}}).GetPosition(0.3f), (Vec3{5, 6, 0}));
  // Coinciding points give a total length of zero, so dividing by it would produce NaN.
  Spline same({{1, 1, 0}, {1, 1, 0}});
  EXPECT_EQ(same.GetPosition(0.5f), (Vec3{1, 1, 0}));
}

TEST(SplinePath, FollowsItsChildrenInWorldSpace) {
  World world;
  Node* root = world.CreateNode("BezierLine");
  root->SetLocalPosition({100, 200, 0});
  auto* path = root->AddComponent<SplinePath>();
  path->SetType(PathType::Linear);
  Node* a = root->CreateChild("p0");
  Node* b = root->CreateChild("p1");
  a->SetLocalPosition({0, 0, 0});
  b->SetLocalPosition({50, 0, 0});
  // Taken from the node, so the checks hold wherever the root's local position ends up in world
  // space.
  const Vec3 origin = a->WorldPosition();
  ExpectNear(path->GetPosition(1), origin + Vec3{50, 0, 0}, 1e-3f, "end in world space");
  // The path was already evaluated once, so points kept from that call would give the wrong
  // result. The new length is 80 and half of it is 40.
  b->SetLocalPosition({0, 80, 0});
  ExpectNear(path->GetPosition(0.5f), origin + Vec3{0, 40, 0}, 1e-3f, "moved point is followed");
}

}  // namespace
}  // namespace engine
