/*
 * Scrolls a content node inside a viewport node by drag, wheel, coasting or code. Positions asked
 * for go through Clamp, which keeps the content against the viewport's edges, and then
 * MoveContentTo, which writes the position and emits OnValueChanged only on a real change.
 * Dragging places the content from the pointer's total travel, while LateUpdate measures its speed
 * and uses it for the coast after release. Both read the content through ResolveContent, so a list
 * without content does nothing.
 */
#include "engine/ui/ScrollList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Mask.h"

namespace engine {
namespace {

struct Box {
  float x0, y0, x1, y1;
};

Box ViewBox(const Node& n) {
  const Rect r = n.LocalRect();
  return {r.x, r.y, r.x + r.w, r.y + r.h};
}

// The content's rectangle in the viewport's frame.
Box ContentBox(const Node& c) {
  const Vec3 p = c.LocalPosition();
  const Vec3 s = c.LocalScale();
  const Rect r = c.LocalRect();
  const float ax = p.x + r.x * s.x, bx = p.x + (r.x + r.w) * s.x;
  const float ay = p.y + r.y * s.y, by = p.y + (r.y + r.h) * s.y;
  // A negative scale swaps the two edges, so they are sorted again here.
  return {std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
}

// Shift that brings [c0, c1] to cover [v0, v1], or to start at the start edge
// when it is shorter (`startHigh`: the start is the top edge).
float Correction(float c0, float c1, float v0, float v1, bool startHigh) {
  // Short content is pinned to its start edge: [0, 50] in a view of [0, 100] shifts by 50 with
  // startHigh and by 0 without. Longer content moves only to close a gap, so [-120, 80] in the
  // same view shifts by 20.
  if (c1 - c0 <= v1 - v0) return startHigh ? v1 - c1 : v0 - c0;
  if (c1 < v1) return v1 - c1;
  if (c0 > v0) return v0 - c0;
  return 0;
}

}  // namespace

ScrollList::ScrollList(const ScrollList& other)
    : Component(other),
      vertical_(other.vertical_),
      horizontal_(other.horizontal_),
      inertia_(other.inertia_),
      deceleration_(other.deceleration_),
      wheelStep_(other.wheelStep_) {
  // The copy's content sits at the same place under the copy.
  const Node* c = other.content_.Get();
  if (c && other.GetNode()) {
    for (const Node* n = c; n && n != other.GetNode(); n = n->Parent()) contentPath_.push_back(n->SiblingIndex());
    std::reverse(contentPath_.begin(), contentPath_.end());
  }
}

std::unique_ptr<Component> ScrollList::Clone() const { return std::make_unique<ScrollList>(*this); }

void ScrollList::Awake() {
  if (!contentPath_.empty()) {
    Node* n = GetNode();
    for (int i : contentPath_) n = n ? n->Child(i) : nullptr;
    content_ = n;
    contentPath_.clear();
  }
  // The check keeps a node that already has a mask from getting a second one.
  if (!GetNode()->GetComponent<Mask>()) GetNode()->AddComponent<Mask>();
}

Node* ScrollList::ResolveContent() {
  // Without a content set, the first child is taken and remembered.
  if (!content_ && GetNode() && GetNode()->ChildCount() > 0) content_ = GetNode()->Child(0);
  return content_.Get();
}

Vec2 ScrollList::Clamp(Vec2 anchored) {
  Node* c = ResolveContent();
  if (!c) return anchored;
  const Vec2 now = c->AnchoredPosition();
  Box b = ContentBox(*c);
  const float dx = anchored.x - now.x, dy = anchored.y - now.y;
  // The box is tested where the content would stand at the requested position, without moving the
  // node.
  b = {b.x0 + dx, b.y0 + dy, b.x1 + dx, b.y1 + dy};
  const Box v = ViewBox(*GetNode());
  if (horizontal_) anchored.x += Correction(b.x0, b.x1, v.x0, v.x1, false);
  if (vertical_) anchored.y += Correction(b.y0, b.y1, v.y0, v.y1, true);
  return anchored;
}

void ScrollList::MoveContentTo(Vec2 anchored) {
  Node* c = ResolveContent();
  if (!c) return;
  const Vec2 old = c->AnchoredPosition();
  // A locked axis keeps its present value, whatever the caller asked for.
  if (!horizontal_) anchored.x = old.x;
  if (!vertical_) anchored.y = old.y;
  if (anchored == old) return;
  c->SetAnchoredPosition(anchored);
  OnValueChanged.Emit(NormalizedPosition());
}

Vec2 ScrollList::ToLocalDelta(Vec2 worldDelta) const {
  // Pointer travel is in world pixels but the content moves in the viewport's frame. Under a world
  // scale of 2, a drag of 10 pixels moves the content by 5.
  return GetNode()->WorldMatrix().Inverse().ApplyVector(worldDelta);
}

Vec2 ScrollList::NormalizedPosition() const {
  const Node* c = content_.Get();
  if (!c && GetNode() && GetNode()->ChildCount() > 0) c = GetNode()->Child(0);
  if (!c) return {0, 1};
  const Box b = ContentBox(*c);
  const Box v = ViewBox(*GetNode());
  // rx and ry are the distances the content can travel. With content 300 high in a view 100 high,
  // ry is 200; when the tops align the content's bottom is 200 below the view's, so ny is 1, and 0
  // means the bottom is shown. An axis with nothing to scroll reports its start, 0 or 1.
  const float rx = (b.x1 - b.x0) - (v.x1 - v.x0), ry = (b.y1 - b.y0) - (v.y1 - v.y0);
  const float nx = rx > 0 ? (v.x0 - b.x0) / rx : 0.f;
  const float ny = ry > 0 ? (v.y0 - b.y0) / ry : 1.f;
  return {nx, ny};
}

void ScrollList::SetNormalizedPosition(Vec2 p) {
  Node* c = ResolveContent();
  if (!c) return;
  const Box b = ContentBox(*c);
  const Box v = ViewBox(*GetNode());
  const float rx = (b.x1 - b.x0) - (v.x1 - v.x0), ry = (b.y1 - b.y0) - (v.y1 - v.y0);
  Vec2 a = c->AnchoredPosition();
  if (rx > 0) a.x += (v.x0 - Clamp01(p.x) * rx) - b.x0;
  if (ry > 0) a.y += (v.y0 - Clamp01(p.y) * ry) - b.y0;
  const bool h = horizontal_, vv = vertical_;
  // Clamp and MoveContentTo both read these flags, so they are switched on for the two calls and
  // restored after.
  horizontal_ = vertical_ = true;  // placing by code works on both axes
  MoveContentTo(Clamp(a));
  horizontal_ = h;
  vertical_ = vv;
  velocity_ = {};
}

void ScrollList::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({NormalizedPosition().x, y}); }
void ScrollList::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, NormalizedPosition().y}); }

void ScrollList::OnPointerDown(const PointerEvent&) { velocity_ = {}; }

void ScrollList::OnBeginDrag(const PointerEvent& e) {
  Node* c = ResolveContent();
  if (!c || !IsActiveAndEnabled()) return;
  dragging_ = true;
  velocity_ = {};
  dragStartPointer_ = e.position;
  dragStartContent_ = c->AnchoredPosition();
  prevContent_ = dragStartContent_;
  havePrev_ = true;
}

void ScrollList::OnDrag(const PointerEvent& e) {
  Node* c = ResolveContent();
  if (!dragging_ || !c) return;
  const Vec2 d = ToLocalDelta(e.position - dragStartPointer_);
  // Measured from the start of the drag, so travel beyond an edge is not lost: the content stays
  // put until the pointer has come back by as much.
  MoveContentTo(Clamp(dragStartContent_ + d));
}

void ScrollList::OnEndDrag(const PointerEvent&) { dragging_ = false; }

void ScrollList::OnScroll(const ScrollEvent& e) {
  Node* c = ResolveContent();
  if (!c || !IsActiveAndEnabled()) return;
  // A positive wheel step lowers the content, which brings its upper part into view.
  Vec2 d{e.delta.x, -e.delta.y};
  if (horizontal_ && !vertical_ && d.x == 0) d.x = e.delta.y;  // wheel on a sideways list
  velocity_ = {};
  MoveContentTo(Clamp(c->AnchoredPosition() + d * wheelStep_));
}

void ScrollList::LateUpdate() {
  Node* c = ResolveContent();
  if (!c) return;
  World* w = GetWorld();
  const float dt = w ? w->GetClock().UnscaledDeltaTime() : 0.f;
  // Also guards the division by dt below.
  if (dt <= 0) return;
  const Vec2 pos = c->AnchoredPosition();
  if (dragging_) {
    // Smoothed speed of the dragged content, kept for the coast after release.
    if (havePrev_) {
      const Vec2 v = (pos - prevContent_) * (1.f / dt);
      // Moves the speed part of the way to the latest sample: at dt 0.02 t is 0.2, and from 0.1
      // seconds up the sample replaces it.
      const float t = std::min(1.f, dt * 10.f);
      velocity_ = velocity_ + (v - velocity_) * t;
    }
  } else if (inertia_ && (velocity_.x != 0 || velocity_.y != 0)) {
    // deceleration_ is the share of speed left after one second, so the power makes the slowdown
    // independent of frame rate. At 0.25 and a dt of 0.5 it keeps half.
    const float keep = std::pow(deceleration_, dt);
    velocity_ = velocity_ * keep;
    // The decay alone would not reach zero, so speeds below one unit per second are cut off.
    if (std::fabs(velocity_.x) < 1) velocity_.x = 0;
    if (std::fabs(velocity_.y) < 1) velocity_.y = 0;
    const Vec2 want = pos + velocity_ * dt;
    const Vec2 got = Clamp(want);
    // A difference means Clamp met an edge, so the coast ends on that axis while the other goes
    // on.
    if (got.x != want.x) velocity_.x = 0;
    if (got.y != want.y) velocity_.y = 0;
    MoveContentTo(got);
  } else if (!inertia_) {
    velocity_ = {};
  }
  if (!horizontal_) velocity_.x = 0;
  if (!vertical_) velocity_.y = 0;
  // Content that changed size (items added) stays inside the bounds.
  if (!dragging_) MoveContentTo(Clamp(c->AnchoredPosition()));
  // Taken after all moves of this frame, so the next speed sample covers only what follows.
  prevContent_ = c->AnchoredPosition();
  havePrev_ = true;
}

}  // namespace engine
