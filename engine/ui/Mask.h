#pragma once
// Clips the node's children (not its own graphic) to the node's rectangle, as
// an axis-aligned screen rectangle (the bounding box under rotation). Nested
// masks intersect. Pointer input outside the rectangle does not reach the
// children either.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Node;

class Mask : public Clonable<Mask> {
 public:
  Mask() { SetDrawRole(DrawRole::Mask); }
  // The node's rectangle in world pixels under the given world matrix.
  static Rect WorldRect(const Node& node, const Affine& world);
  // Whether a world point is inside every enabled mask above `node` (its
  // ancestors' masks; the node's own mask does not clip the node).
  static bool PassesMasks(const Node* node, Vec2 worldPoint);
};

// Intersection of two rectangles (empty width/height when they do not meet).
Rect Intersect(const Rect& a, const Rect& b);

}  // namespace engine
