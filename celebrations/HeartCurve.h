#pragma once
// The heart curve "BezierLine": a closed curve packaged as Curves/BezierLine.json
// (control points in table units), placed in the scene as a node with a
// SplinePath whose children are the control points.
namespace engine {
class Node;
class World;
}  // namespace engine

namespace celebrations {

// Builds the curve object under `parent` (position 0, scale 1, no rotation).
// Falls back to a built-in heart when the file is missing or damaged.
engine::Node* LoadHeartCurve(engine::World& world, engine::Node* parent);

}  // namespace celebrations
