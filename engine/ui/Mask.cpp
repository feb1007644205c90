/*
 * Computes the rectangles that masks clip to and tests points against them. PassesMasks climbs the
 * ancestors and gives up at the first enabled mask whose world bounding box misses the point.
 */
#include "engine/ui/Mask.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace engine {

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  // Rectangles apart give a negative difference, held at 0: spans 0 to 10 and 20 to 30 yield x 20,
  // width 0.
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

Rect Mask::WorldRect(const Node& node, const Affine& world) {
  const Rect r = node.LocalRect();
  const Vec2 p[4] = {world.Apply({r.x, r.y}), world.Apply({r.x + r.w, r.y}),
                     world.Apply({r.x + r.w, r.y + r.h}), world.Apply({r.x, r.y + r.h})};
  // Starting from a real corner keeps the box right for coordinates of either sign.
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (const Vec2& q : p) {
    x0 = std::min(x0, q.x);
    x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y);
    y1 = std::max(y1, q.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Mask::PassesMasks(const Node* node, Vec2 worldPoint) {
  if (!node) return true;
  for (const Node* n = node->Parent(); n; n = n->Parent()) {
    const Mask* m = n->GetComponent<Mask>();
    if (m && m->Enabled() && !WorldRect(*n, n->WorldMatrix()).Contains(worldPoint)) return false;
  }
  return true;
}

}  // namespace engine
