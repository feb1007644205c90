#pragma once
// Curves through control points, evaluated by a parameter 0..1.
//
// Spline is a plain value: give it points (in any one space) and ask for the
// position at t. The parameter is uniform in arc length: t = 0.5 is half way
// along the curve, measured on a table of `resolution` samples per segment;
// between samples the curve itself is evaluated, so answers lie on the curve.
// Catmull-Rom curves pass through every point (open curves get mirrored end
// tangents); closed curves run back from the last point to the first.
//
// SplinePath is the scene form: a component whose node's children are the
// control points, in sibling order; it answers world positions and follows
// the points if they move.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class PathType { Linear, CatmullRom };

class Spline {
 public:
  // Samples per segment of the arc-length table. Tween paths use 10; the
  // evaluator's default is finer, within 1 % of true arc length on tight bends.
  static constexpr int kDefaultResolution = 32;
  static constexpr int kPathResolution = 10;

  Spline() = default;
  Spline(std::vector<Vec3> points, PathType type = PathType::CatmullRom, bool closed = false,
         int resolution = kDefaultResolution);
  void SetPoints(std::vector<Vec3> points);
  void SetType(PathType type);
  void SetClosed(bool closed);
  void SetResolution(int samplesPerSegment);

  const std::vector<Vec3>& Points() const { return points_; }
  PathType Type() const { return type_; }
  bool Closed() const { return closed_; }
  int Resolution() const { return resolution_; }
  int SegmentCount() const;
  float Length() const;

  // Position at t in 0..1 of the arc length (clamped). No points: the origin.
  Vec3 GetPosition(float t) const;
  // Position at parameter u of segment `segment` (u in 0..1), not length-uniform.
  Vec3 SegmentPoint(int segment, float u) const;

 private:
  void Build() const;
  Vec3 At(int index) const;  // control point with mirrored/wrapped ends

  std::vector<Vec3> points_;
  PathType type_ = PathType::CatmullRom;
  bool closed_ = false;
  int resolution_ = kDefaultResolution;
  // Arc-length table: cumulative length at each sample, rebuilt on change.
  mutable std::vector<float> cumulative_;
  mutable bool dirty_ = true;
};

class SplinePath : public Clonable<SplinePath> {
 public:
  PathType Type() const { return spline_.Type(); }
  void SetType(PathType type) { spline_.SetType(type); }
  bool Closed() const { return spline_.Closed(); }
  void SetClosed(bool closed) { spline_.SetClosed(closed); }
  // World position at t in 0..1 of the curve through the children's world positions.
  Vec3 GetPosition(float t);
  // The curve as it stands now, in world space.
  const Spline& Curve();

 private:
  void Refresh();
  Spline spline_;
  std::vector<Vec3> scratch_;
};

}  // namespace engine
