#include "engine/ui/UiRaycast.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/SceneDrawer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"

namespace engine {
namespace {

// A world matrix that squashes the node (nearly) onto a line or a point: a card
// mid-flip, a zero scale on an axis, a tween that stops a hair short of zero.
// Such a node covers no area, though its inverse would map points onto its
// pivot. Each axis must keep 1/10000 of a pixel per unit, and the two axes must
// not fold onto one line.
bool IsFlat(const Affine& m) {
  constexpr float kMinAxis = 1e-4f;
  const float lu = std::hypot(m.a, m.b), lv = std::hypot(m.c, m.d);
  if (!(lu >= kMinAxis) || !(lv >= kMinAxis)) return true;  // also NaN
  return std::fabs(m.Determinant()) < kMinAxis * lu * lv;
}

// Collects hits in drawing order (later = on top).
void Walk(Node& node, const Affine& parentWorld, Vec2 p, std::vector<Node*>& out) {
  if (!node.ActiveSelf() || node.IsDestroying()) return;
  const Affine world = parentWorld * node.LocalMatrix();
  // Squashed flat: neither it nor anything below can be hit.
  if (IsFlat(world)) return;
  bool mask = false;
  for (auto& c : node.Components()) {
    if (!c->Enabled() || c->IsDestroying()) continue;
    if (auto* g = dynamic_cast<const CanvasGroup*>(c.get())) {
      if (!g->BlocksRaycasts()) return;
    } else if (dynamic_cast<const Mask*>(c.get())) {
      mask = true;
    }
  }
  bool hitSelf = false;
  for (auto& c : node.Components()) {
    auto* g = dynamic_cast<const Graphic*>(c.get());
    if (!g || !g->Enabled() || g->IsDestroying() || !g->RaycastTarget()) continue;
    const Vec2 local = world.Inverse().Apply(p);
    if (node.LocalRect().Contains(local)) hitSelf = true;
    break;
  }
  if (hitSelf) out.push_back(&node);
  if (mask && !Mask::WorldRect(node, world).Contains(p)) return;
  for (auto& child : node.Children()) Walk(*child, world, p, out);
}

}  // namespace

void UiRaycastAll(const World& world, Vec2 worldPoint, std::vector<Node*>& out) {
  out.clear();
  std::vector<Node*> roots;
  SceneDrawer::OrderedRoots(world, roots);
  for (Node* r : roots) Walk(*r, Affine{}, worldPoint, out);
  std::reverse(out.begin(), out.end());
}

Node* UiRaycast(const World& world, Vec2 worldPoint) {
  std::vector<Node*> hits;
  UiRaycastAll(world, worldPoint, hits);
  return hits.empty() ? nullptr : hits.front();
}

}  // namespace engine
