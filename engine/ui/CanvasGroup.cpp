#include "engine/ui/CanvasGroup.h"

#include "engine/core/Node.h"

namespace engine {
namespace {

template <class F>
void ForGroups(const Node* node, F&& f) {
  for (const Node* n = node; n; n = n->Parent()) {
    for (auto& c : n->Components()) {
      // Known by its draw role (a dynamic_cast of every component on the way
      // up cost buttons a good part of each frame's update).
      if (c->Role() != Component::DrawRole::Group) continue;
      auto* g = static_cast<const CanvasGroup*>(c.get());
      if (!g->Enabled() || g->IsDestroying()) continue;
      if (!f(*g)) return;
      if (g->IgnoreParentGroups()) return;
    }
  }
}

}  // namespace

float CanvasGroup::AlphaAt(const Node* node) {
  float a = 1;
  ForGroups(node, [&](const CanvasGroup& g) {
    a *= g.Alpha();
    return true;
  });
  return a;
}

bool CanvasGroup::InteractableAt(const Node* node) {
  bool on = true;
  ForGroups(node, [&](const CanvasGroup& g) {
    if (!g.Interactable()) on = false;
    return on;
  });
  return on;
}

bool CanvasGroup::BlocksRaycastsAt(const Node* node) {
  bool on = true;
  ForGroups(node, [&](const CanvasGroup& g) {
    if (!g.BlocksRaycasts()) on = false;
    return on;
  });
  return on;
}

}  // namespace engine
