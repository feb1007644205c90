/*
 * Evaluates curves by share of their arc length. Setters only mark the length table stale; Length
 * and GetPosition rebuild it through Build, so these const calls may write to mutable members.
 * GetPosition turns a length into a segment and a local parameter for SegmentPoint, which takes
 * its control points from At. SplinePath refills its Spline from the node's children before each
 * query.
 */
#include "engine/spline/Spline.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace engine {

Spline::Spline(std::vector<Vec3> points, PathType type, bool closed, int resolution)
    : points_(std::move(points)), type_(type), closed_(closed), resolution_(std::max(1, resolution)) {}

void Spline::SetPoints(std::vector<Vec3> points) {
  points_ = std::move(points);
  dirty_ = true;
}
void Spline::SetType(PathType type) {
  type_ = type;
  dirty_ = true;
}
void Spline::SetClosed(bool closed) {
  closed_ = closed;
  dirty_ = true;
}
void Spline::SetResolution(int samplesPerSegment) {
  // At least 1, because GetPosition divides by the steps per segment.
  resolution_ = std::max(1, samplesPerSegment);
  dirty_ = true;
}

int Spline::SegmentCount() const {
  const int n = static_cast<int>(points_.size());
  if (n < 2) return 0;
  return closed_ ? n : n - 1;
}

Vec3 Spline::At(int i) const {
  const int n = static_cast<int>(points_.size());
  // Wraps both ways: with 4 points, -1 gives 3 and 4 gives 0. The added n is needed since % keeps
  // the sign in C++.
  if (closed_) return points_[((i % n) + n) % n];
  if (i < 0) return points_[0] * 2 - points_[1];  // mirror the first tangent
  if (i >= n) return points_[n - 1] * 2 - points_[n - 2];
  return points_[i];
}

Vec3 Spline::SegmentPoint(int s, float u) const {
  const Vec3 p1 = At(s), p2 = At(s + 1);
  if (type_ == PathType::Linear) return Vec3::Lerp(p1, p2, u);
  const Vec3 p0 = At(s - 1), p3 = At(s + 2);
  const float u2 = u * u, u3 = u2 * u;
  // Uniform Catmull-Rom: passes through p1 at u = 0 and p2 at u = 1.
  return (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 + (p1 * 3 - p0 - p2 * 3 + p3) * u3) * 0.5f;
}

void Spline::Build() const {
  if (!dirty_) return;
  dirty_ = false;
  cumulative_.clear();
  const int segs = SegmentCount();
  if (segs == 0) return;
  // A straight segment is measured exactly by its two ends.
  const int steps = type_ == PathType::Linear ? 1 : resolution_;
  cumulative_.reserve(static_cast<size_t>(segs * steps + 1));
  cumulative_.push_back(0);
  Vec3 prev = points_[0];
  float total = 0;
  for (int s = 0; s < segs; ++s)
    for (int k = 1; k <= steps; ++k) {
      const Vec3 p = SegmentPoint(s, static_cast<float>(k) / steps);
      total += Vec3::Distance(prev, p);
      cumulative_.push_back(total);
      prev = p;
    }
}

float Spline::Length() const {
  Build();
  return cumulative_.empty() ? 0.f : cumulative_.back();
}

Vec3 Spline::GetPosition(float t) const {
  if (points_.empty()) return {};
  if (points_.size() == 1) return points_[0];
  Build();
  const int segs = SegmentCount();
  t = Clamp01(t);
  if (t >= 1) return closed_ ? points_[0] : points_.back();
  const float total = cumulative_.back();
  const int samples = static_cast<int>(cumulative_.size()) - 1;
  // Recovers Build's step count: 31 entries over 3 segments mean 10 steps each.
  const int steps = samples / segs;
  if (total <= 0) return points_[0];
  const float want = t * total;
  // First sample whose cumulative length reaches the wanted length.
  auto it = std::lower_bound(cumulative_.begin() + 1, cumulative_.end(), want);
  const int k = std::clamp(static_cast<int>(it - cumulative_.begin()), 1, samples);
  const float a = cumulative_[k - 1], b = cumulative_[k];
  const float f = b > a ? (want - a) / (b - a) : 0.f;
  // Linear points at x = 0, 1, 3 give the table 0, 1, 3. For t = 0.5, want is 1.5, k is 2 and f is
  // 0.25, so local is 1.25: segment 1 at 0.25, which is x = 1.5.
  const float local = (static_cast<float>(k - 1) + f) / steps;  // parameter over all segments
  // Rounding can bring local up to segs; the last segment is then evaluated at u = 1.
  const int seg = std::min(static_cast<int>(local), segs - 1);
  return SegmentPoint(seg, local - static_cast<float>(seg));
}

void SplinePath::Refresh() {
  scratch_.clear();
  if (Node* n = GetNode())
    for (auto& child : n->Children())
      if (!child->IsDestroying()) scratch_.push_back(child->WorldPosition());
  // Unmoved points keep the table; SetPoints would force a rebuild at every query.
  if (scratch_ != spline_.Points()) spline_.SetPoints(scratch_);
}

const Spline& SplinePath::Curve() {
  Refresh();
  return spline_;
}

Vec3 SplinePath::GetPosition(float t) { return Curve().GetPosition(t); }

}  // namespace engine
