/*
 * Builds a scene node whose children are the control points of a Catmull-Rom SplinePath. The
 * points come from a packaged JSON file, or from a computed heart when that file can't give at
 * least three. LoadHeartCurve asks ReadPoints for the points and the closed flag together, so a
 * fallback heart never inherits the flag of a rejected file.
 */
#include "celebrations/HeartCurve.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/spline/Spline.h"

namespace celebrations {

namespace {

// Samples a parametric heart at 32 even angles. At i = 0, x is 0 and y is 16 * (13 - 5 - 2 - 1) +
// 40 = 120, the notch; at i = 16, y is 16 * -17 + 40 = -232, the tip. The full turn itself is left
// out, since a closed curve would then hold its first point twice.
std::vector<engine::Vec3> BuiltInHeart() {
  std::vector<engine::Vec3> points;
  constexpr int n = 32;
  for (int i = 0; i < n; ++i) {
    const float t = 6.2831853f * i / n;
    const float s = std::sin(t);
    points.push_back({16 * 16 * s * s * s,
                      16 * (13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t)) + 40, 0});
  }
  return points;
}

std::vector<engine::Vec3> ReadPoints(engine::World& world, bool& closed) {
  closed = true;
  auto* res = world.FindService<engine::Resources>();
  std::optional<std::string> text = res ? res->LoadText("Curves/BezierLine.json") : std::nullopt;
  if (!text) {
    engine::Log::Warning("HeartCurve: Curves/BezierLine.json missing; using the built-in heart");
    return BuiltInHeart();
  }
  try {
    const nlohmann::json doc = nlohmann::json::parse(*text);
    std::vector<engine::Vec3> points;
    // A missing key, a short pair or a value that is no number throws here and ends in the
    // fallback below.
    for (const auto& p : doc.at("points")) points.push_back({p.at(0).get<float>(), p.at(1).get<float>(), 0});
    closed = doc.value("closed", true);
    if (points.size() >= 3) return points;
    engine::Log::Warning("HeartCurve: BezierLine has fewer than 3 points; using the built-in heart");
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("HeartCurve: BezierLine unreadable (") + e.what() + "); using the built-in heart");
  }
  // The file may have set this to false before its points proved too few.
  closed = true;
  return BuiltInHeart();
}

}  // namespace

engine::Node* LoadHeartCurve(engine::World& world, engine::Node* parent) {
  bool closed = true;
  const std::vector<engine::Vec3> points = ReadPoints(world, closed);
  engine::Node* curve = parent ? parent->CreateChild("BezierLine") : world.CreateNode("BezierLine");
  curve->SetSize({0, 0});
  curve->SetLocalPosition({0, 0, 0});
  curve->SetLocalScale({1, 1, 1});
  curve->SetRotation(0);
  auto* path = curve->AddComponent<engine::SplinePath>();
  path->SetType(engine::PathType::CatmullRom);
  path->SetClosed(closed);
  for (size_t i = 0; i < points.size(); ++i) {
    engine::Node* p = curve->CreateChild("Point" + std::to_string(i));
    p->SetSize({0, 0});
    p->SetLocalPosition(points[i]);
  }
  return curve;
}

}  // namespace celebrations
