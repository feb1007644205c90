/*
 * Walks node trees and hands each visible graphic to the renderer with the matrix, alpha and clip
 * it inherits. Matrix and alpha travel down as arguments of DrawNode, while clips lie on
 * clipStack_, whose top is the rectangle in force. Draw and DrawTree reset the counters but
 * neither begin nor end a frame, so the caller does that, as DrawFrame shows.
 */
#include "engine/render/SceneDrawer.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"

namespace engine {
namespace {

int SortingOrderOf(const Node* n) {
  const Canvas* c = n->GetComponent<Canvas>();
  return c && c->Enabled() ? c->SortingOrder() : 0;
}

}  // namespace

void SceneDrawer::OrderedRoots(const World& world, std::vector<Node*>& out) {
  out = world.Roots();
  // Each root's order looked up once; most worlds are already in order.
  std::vector<std::pair<int, Node*>> keyed;
  keyed.reserve(out.size());
  bool sorted = true;
  for (Node* n : out) {
    keyed.emplace_back(SortingOrderOf(n), n);
    // One falling neighbour pair is enough: orders 0, 5, 3 need the sort, 0, 3, 3 do not.
    if (keyed.size() > 1 && keyed[keyed.size() - 2].first > keyed.back().first) sorted = false;
  }
  if (sorted) return;
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < keyed.size(); ++i) out[i] = keyed[i].second;
}

void SceneDrawer::DrawFrame(World& world, Color clear) {
  renderer_.BeginFrame(clear);
  Draw(world);
  renderer_.EndFrame();
}

void SceneDrawer::Draw(World& world) {
  graphicsDrawn_ = graphicsCulled_ = 0;
  OrderedRoots(world, roots_);
  for (Node* root : roots_) DrawNode(*root, Affine{}, 1);
}

void SceneDrawer::DrawTree(Node& root, const Affine& parentWorld, float alpha) {
  graphicsDrawn_ = graphicsCulled_ = 0;
  DrawNode(root, parentWorld, alpha);
}

void SceneDrawer::DrawNode(Node& node, const Affine& parentWorld, float alpha) {
  if (!node.ActiveSelf() || node.IsDestroying()) return;
  const Affine world = parentWorld * node.LocalMatrix();
  const Mask* mask = nullptr;
  // One pass over the components: groups first change the alpha, then graphics draw.
  bool graphics = false;
  for (auto& c : node.Components()) {
    if (!c->Enabled() || c->IsDestroying()) continue;
    switch (c->Role()) {
      case Component::DrawRole::Group: {
        auto* g = static_cast<const CanvasGroup*>(c.get());
        // Under a parent alpha of 0.5, a group of 0.5 gives 0.25, or 0.5 when it ignores its
        // parents. The result holds for this node's graphics and its children.
        alpha = g->IgnoreParentGroups() ? g->Alpha() : alpha * g->Alpha();
        break;
      }
      case Component::DrawRole::Mask: mask = static_cast<const Mask*>(c.get()); break;
      case Component::DrawRole::Graphic: graphics = true; break;
      case Component::DrawRole::None: break;
    }
  }
  // Ends the whole subtree, so a group further down that ignores its parents is not reached
  // either.
  if (alpha <= 0) return;
  for (auto& c : node.Components()) {
    if (!graphics) break;
    if (!c->Enabled() || c->IsDestroying() || c->Role() != Component::DrawRole::Graphic) continue;
    auto* g = static_cast<Graphic*>(c.get());
    // This node's own mask is pushed only after this loop, so it clips the children and not the
    // node's own graphics.
    if (!clipStack_.empty()) {
      const Rect& clip = clipStack_.back();
      const Rect bounds = Mask::WorldRect(node, world);
      // Bounds that merely touch the clip still draw; an empty clip culls everything. Children are
      // visited regardless, since they may reach outside this node's rectangle.
      if (clip.w <= 0 || clip.h <= 0 || bounds.x > clip.x + clip.w || bounds.x + bounds.w < clip.x ||
          bounds.y > clip.y + clip.h || bounds.y + bounds.h < clip.y) {
        ++graphicsCulled_;
        continue;
      }
    }
    DrawContext ctx{renderer_, world, alpha};
    g->Draw(ctx);
    ++graphicsDrawn_;
  }
  if (node.ChildCount() == 0) return;
  if (mask) {
    Rect r = Mask::WorldRect(node, world);
    // A nested mask can only narrow the clip, never widen it.
    if (!clipStack_.empty()) r = Intersect(r, clipStack_.back());
    clipStack_.push_back(r);
    // The pointer is good for this call only: a deeper push may move the stack's storage.
    renderer_.SetClipRect(&clipStack_.back());
  }
  for (auto& child : node.Children()) DrawNode(*child, world, alpha);
  if (mask) {
    clipStack_.pop_back();
    renderer_.SetClipRect(clipStack_.empty() ? nullptr : &clipStack_.back());
  }
}

}  // namespace engine
