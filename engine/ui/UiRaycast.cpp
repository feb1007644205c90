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

// Collects hits in drawing order (later = on top).
void Walk(Node& node, const Affine& parentWorld, Vec2 p, std::vector<Node*>& out) {
  if (!node.ActiveSelf() || node.IsDestroying()) return;
  const Affine world = parentWorld * node.LocalMatrix();
  // Squashed flat (a card mid-flip, a zero scale): nothing below can be hit.
  if (std::fabs(world.Determinant()) < 1e-9f) return;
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
