/*
 * Turns progress into written values for the value, path and jump tweens. Startup captures the
 * present value once and makes relative ends absolute; Apply then computes from those stored
 * values, so frames do not build up error.
 */
#include "engine/tween/Tweeners.h"

#include "engine/core/Node.h"

namespace engine {
namespace {

float Add(float a, float b) { return a + b; }
Vec2 Add(Vec2 a, Vec2 b) { return a + b; }
Vec3 Add(Vec3 a, Vec3 b) { return a + b; }
Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

// Linear mix; p outside 0..1 extrapolates (overshooting eases, incremental loops).
float Mix(float a, float b, float p) { return a + (b - a) * p; }
Vec2 Mix(Vec2 a, Vec2 b, float p) { return a + (b - a) * p; }
Vec3 Mix(Vec3 a, Vec3 b, float p) { return a + (b - a) * p; }
Color Mix(Color a, Color b, float p) { return Color::Lerp(a, b, p); }

}  // namespace

// With relative_ set, end_ changes from an offset to an absolute value: start 10 and offset 5 give
// 15.
template <class V>
void ValueTween<V>::Startup() {
  if (get_) start_ = get_();
  if (relative_) end_ = Add(start_, end_);
}

template <class V>
void ValueTween<V>::Apply(float eased, float, int cycle) {
  // Whole passes are added to the progress: from 10 to 15, eased 0.5 in cycle 2 gives 10 + 5 * 2.5
  // = 22.5.
  if (set_) set_(Mix(start_, end_, eased + static_cast<float>(cycle)));
}

// The member bodies are in this file, so another value type needs a line here and its own Add and
// Mix.
template class ValueTween<float>;
template class ValueTween<Vec2>;
template class ValueTween<Vec3>;
template class ValueTween<Color>;

// ---- PathTween ----

PathTween::PathTween(Node* node, std::vector<Vec3> points, PathType type, Space space)
    : node_(node), points_(std::move(points)), type_(type), space_(space) {}

void PathTween::Startup() {
  std::vector<Vec3> all;
  all.reserve(points_.size() + 1);
  const Vec3 here = space_ == Space::World ? node_->WorldPosition() : node_->LocalPosition();
  all.push_back(here);
  // Relative points are offsets from the start, not from the point before.
  for (const Vec3& p : points_) all.push_back(relative_ ? here + p : p);
  curve_ = Spline(std::move(all), type_, false, Spline::kPathResolution);
  curve_.Length();  // build the arc-length table now, not in the first frame's write
}

void PathTween::Apply(float eased, float, int cycle) {
  Vec3 p = curve_.GetPosition(eased);
  // Each incremental pass shifts the curve by its end-to-end distance, so it begins where the last
  // one ended.
  if (cycle != 0 && curve_.Points().size() > 1)
    p = p + (curve_.Points().back() - curve_.Points().front()) * static_cast<float>(cycle);
  if (space_ == Space::World) node_->SetWorldPosition(p);
  else node_->SetLocalPosition(p);
}

// ---- JumpTween ----

JumpTween::JumpTween(Node* node, Vec3 end, float power, int jumps, Space space)
    : node_(node), end_(end), power_(power), jumps_(jumps < 1 ? 1 : jumps), space_(space) {}

Vec3 JumpTween::Read() const { return space_ == Space::World ? node_->WorldPosition() : node_->LocalPosition(); }

void JumpTween::Write(Vec3 p) const {
  if (space_ == Space::World) node_->SetWorldPosition(p);
  else node_->SetLocalPosition(p);
}

void JumpTween::Startup() {
  start_ = Read();
  if (relative_) end_ = start_ + end_;
}

// Easing shapes the travel, while hops follow raw time. With 2 jumps, raw 0.25 gives h = 0.5 and s
// = 0.5, so the lift is power_ * 4 * 0.25, the full height; raw 0.5 gives s = 0, a landing.
void JumpTween::Apply(float eased, float raw, int cycle) {
  Vec3 p = Vec3::Lerp(start_, end_, eased + static_cast<float>(cycle));
  // Each hop is a parabola over raw time: up with out-quad, down with in-quad.
  const float h = raw * static_cast<float>(jumps_);
  const float s = h - static_cast<float>(static_cast<int>(h));
  if (raw < 1) p.y += power_ * 4 * s * (1 - s);
  Write(p);
}

}  // namespace engine
