/*
 * Turns pointer events into handler calls on the nodes they hit. The Queue methods only append;
 * ProcessQueued replays the batch through the same Press, Move, Release, Cancel and Scroll that
 * immediate callers use. A press does the hit test and stores its targets as weak handles in
 * pointers_, keyed by pointer id. Later moves and releases work from that entry, so they stay with
 * those targets wherever the pointer goes. Release and Cancel take the entry out of the map before
 * the closing handlers run.
 */
#include "engine/input/PointerInput.h"

#include <cmath>
#include <vector>

#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiRaycast.h"

namespace engine {

namespace {

bool Usable(const Component& c) { return c.Enabled() && !c.IsDestroying(); }

template <class H>
bool HasHandler(const Node& n) {
  for (auto& c : n.Components())
    if (Usable(*c) && dynamic_cast<H*>(c.get())) return true;
  return false;
}

// The first node from `n` up the parent chain carrying a handler of kind H.
template <class H>
Node* FindHandler(Node* n) {
  // The search starts at `n` itself, and a node being destroyed is passed over while its parents
  // are still tried. A null `n` gives nullptr.
  for (; n; n = n->Parent())
    if (!n->IsDestroying() && HasHandler<H>(*n)) return n;
  return nullptr;
}

// Calls `f` on every handler of kind H on `n`. Handlers may destroy things or
// add components while this runs, so the list is taken first as weak handles.
template <class H, class F>
void Send(Node* n, F&& f) {
  // Null is accepted, so callers can pass a weak target or a failed search straight in.
  if (!n || !n->ActiveInHierarchy()) return;
  std::vector<Weak<Component>> targets;
  for (auto& c : n->Components())
    if (Usable(*c) && dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
  // Each handle is checked again just before its call, so a component that an earlier handler
  // destroyed or disabled is skipped.
  for (auto& w : targets)
    if (Component* c = w.Get(); c && Usable(*c))
      if (auto* h = dynamic_cast<H*>(c)) f(*h);
}

PointerEvent MakeEvent(int id, Vec2 position, Vec2 pressPosition, Vec2 delta, bool dragging) {
  PointerEvent e;
  e.position = position;
  e.pressPosition = pressPosition;
  e.delta = delta;
  e.pointerId = id;
  e.dragging = dragging;
  return e;
}

}  // namespace

// UiRaycast already passes over nodes squashed flat (a card half-way through a flip).
Node* PointerInput::Raycast(Vec2 position) const { return UiRaycast(world_, position); }

void PointerInput::QueuePress(Vec2 position, int pointerId) { queue_.push_back({Kind::Press, position, pointerId}); }
void PointerInput::QueueMove(Vec2 position, int pointerId) { queue_.push_back({Kind::Move, position, pointerId}); }
void PointerInput::QueueRelease(Vec2 position, int pointerId) {
  queue_.push_back({Kind::Release, position, pointerId});
}
// A cancel carries no position; Cancel uses the last one the pointer was seen at.
void PointerInput::QueueCancel(int pointerId) { queue_.push_back({Kind::Cancel, {}, pointerId}); }
void PointerInput::QueueCancelAll() { queue_.push_back({Kind::CancelAll, {}, 0}); }
void PointerInput::QueueBack() { queue_.push_back({Kind::Back, {}, 0}); }
void PointerInput::QueueScroll(Vec2 position, Vec2 delta) { queue_.push_back({Kind::Scroll, position, 0, delta}); }

void PointerInput::ProcessQueued() {
  // Handlers may queue more events; those wait for the next frame.
  std::deque<Queued> now;
  now.swap(queue_);
  for (const Queued& q : now) {
    switch (q.kind) {
      case Kind::Press: Press(q.position.x, q.position.y, q.pointerId); break;
      case Kind::Move: Move(q.position.x, q.position.y, q.pointerId); break;
      case Kind::Release: Release(q.position.x, q.position.y, q.pointerId); break;
      case Kind::Cancel: Cancel(q.pointerId); break;
      case Kind::CancelAll: CancelAll(); break;
      case Kind::Back: Back(); break;
      case Kind::Scroll: Scroll(q.position.x, q.position.y, q.delta.x, q.delta.y); break;
    }
  }
}

void PointerInput::Press(float x, float y, int pointerId) {
  OnPointerUsed.Emit();
  // A press on a pointer that is still down (a lost release) ends that one first.
  if (pointers_.count(pointerId)) Cancel(pointerId);
  // Comes after the cancel above, so a stale press is ended even while input is disabled.
  if (!enabled_) return;
  PointerState s;
  s.id = pointerId;
  s.pressPosition = s.position = {x, y};
  Node* hit = Raycast({x, y});
  if (hit) {
    // The kind of handler counts before the distance: the whole chain is searched for a down
    // handler first. With a click-only button inside a panel that handles down, the panel becomes
    // pressTarget and the button clickTarget.
    Node* target = FindHandler<IPointerDownHandler>(hit);
    if (!target) target = FindHandler<IPointerUpHandler>(hit);
    if (!target) target = FindHandler<IPointerClickHandler>(hit);
    s.pressTarget = target;
    s.clickTarget = FindHandler<IPointerClickHandler>(hit);
    Node* drag = FindHandler<IDragHandler>(hit);
    if (!drag) drag = FindHandler<IBeginDragHandler>(hit);
    if (!drag) drag = FindHandler<IEndDragHandler>(hit);
    s.dragTarget = drag;
  }
  // Stored even when nothing was hit, and before the handlers run, so IsPointerDown is already
  // true inside OnPointerDown.
  PointerState& state = pointers_[pointerId] = s;
  SendPress(state);
}

void PointerInput::SendPress(PointerState& s) {
  const PointerEvent e = MakeEvent(s.id, s.position, s.pressPosition, {0, 0}, false);
  Send<IPointerDownHandler>(s.pressTarget.Get(), [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
}

void PointerInput::Move(float x, float y, int pointerId) {
  OnPointerUsed.Emit();
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return;  // hovering is not an event here
  SendMove(it->second, {x, y});
}

void PointerInput::SendMove(PointerState& s, Vec2 position) {
  // The delta counts from the last position, the threshold from the press. With a threshold of 10,
  // a press at (0,0) moved to (6,0) and then (6,8) has travelled 6, then 10: the second move
  // begins the drag, and its events carry delta (0,8).
  const Vec2 delta = position - s.position;
  if (delta.x == 0 && delta.y == 0) return;
  s.position = position;
  const int id = s.id;
  Node* drag = s.dragTarget.Get();
  // Without a drag target `dragging` stays false, so a long move does not rule out a click on
  // release.
  if (!drag) return;
  if (!s.dragging && (position - s.pressPosition).Length() >= dragThreshold_) {
    s.dragging = true;
    const PointerEvent begin = MakeEvent(id, position, s.pressPosition, delta, true);
    Send<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(begin); });
    // The press belonged to another object: it is released now and gets no click.
    Node* press = s.pressTarget.Get();
    if (press != drag && !s.upSent) {
      // Keeps SendRelease from sending a second pointer-up.
      s.upSent = true;
      const PointerEvent up = MakeEvent(id, position, s.pressPosition, delta, true);
      Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(up); });
    }
  }
  if (s.dragging) {
    const PointerEvent e = MakeEvent(id, position, s.pressPosition, delta, true);
    // The target is read from its weak handle again because the begin and up handlers may have
    // destroyed it. The move that begins a drag also sends this first OnDrag.
    Send<IDragHandler>(s.dragTarget.Get(), [&](IDragHandler& h) { h.OnDrag(e); });
  }
}

void PointerInput::Release(float x, float y, int pointerId) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return;
  // The last stretch counts as a move, so a release far from the last known position can still
  // begin a drag, which then rules out the click.
  SendMove(it->second, {x, y});
  it = pointers_.find(pointerId);  // handlers cannot remove it, but stay safe
  if (it == pointers_.end()) return;
  // Copied and erased first: handlers already see the pointer as up, and one that presses the same
  // id again gets a fresh entry.
  PointerState s = it->second;
  pointers_.erase(it);
  SendRelease(s, {x, y}, false);
}

void PointerInput::Cancel(int pointerId) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return;
  PointerState s = it->second;
  pointers_.erase(it);
  SendRelease(s, s.position, true);
}

// Starts from the first entry each time, since Cancel erases it and its handlers may change the
// map.
void PointerInput::CancelAll() {
  while (!pointers_.empty()) Cancel(pointers_.begin()->first);
}

// Sends pointer-up, then click, then end of drag. Both callers arrive with s.position equal to
// `position`, so the event's delta is zero.
void PointerInput::SendRelease(PointerState& s, Vec2 position, bool cancelled) {
  const PointerEvent e = MakeEvent(s.id, position, s.pressPosition, position - s.position, s.dragging);
  if (!s.upSent) {
    s.upSent = true;
    Send<IPointerUpHandler>(s.pressTarget.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
  }
  if (!cancelled && !s.dragging) {
    Node* click = s.clickTarget.Get();
    if (click) {
      // The hit test runs after OnPointerUp, so it sees what that handler changed. Releasing over
      // another child of the same click handler still counts as a click.
      Node* hit = Raycast(position);
      if (hit && FindHandler<IPointerClickHandler>(hit) == click)
        Send<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    }
  }
  // Also sent on a cancel, so each begun drag is closed.
  if (s.dragging)
    Send<IEndDragHandler>(s.dragTarget.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(e); });
}

void PointerInput::Scroll(float x, float y, float dx, float dy) {
  OnPointerUsed.Emit();
  if (!enabled_) return;
  Node* hit = Raycast({x, y});
  if (!hit) return;
  ScrollEvent e;
  e.position = {x, y};
  e.delta = {dx, dy};
  Send<IScrollHandler>(FindHandler<IScrollHandler>(hit), [&](IScrollHandler& h) { h.OnScroll(e); });
}

bool PointerInput::IsPointerDown(int pointerId) const { return pointers_.count(pointerId) != 0; }

bool PointerInput::IsDragging(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.dragging;
}

Node* PointerInput::PressedObject(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : it->second.pressTarget.Get();
}

}  // namespace engine
