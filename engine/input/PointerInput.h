#pragma once
// Pointer input: presses, moves and releases at screen positions (world pixels,
// origin lower-left, y up) are sent to the top-most touch target under the
// pointer and from there to the first handler up its parent chain:
//
//   press                 -> IPointerDownHandler of the pressed object
//   move past threshold   -> IBeginDragHandler, then IDragHandler on every move
//   release               -> IPointerUpHandler of the pressed object,
//                            IPointerClickHandler when released over the same
//                            object without a drag, IEndDragHandler after a drag
//
// The pressed object is the first one up the chain with a down, up or click
// handler; the drag object the first one with a drag handler. When a drag goes
// to another object than the press (a button inside a scroll list), the pressed
// object gets its pointer-up as the drag begins and no click follows.
// Mouse and touch are both pointers; the mouse is pointer kMouse, fingers count
// from 0. The mouse wheel goes to the first IScrollHandler up from the hit.
// The back key (Escape) raises OnBack.
#include <deque>
#include <map>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/core/World.h"

namespace engine {

class PointerInput : public WorldService {
 public:
  static constexpr int kMouse = -1;

  explicit PointerInput(World& world) : world_(world) {}

  // Events from the window loop, sent at the start of the next frame.
  void QueuePress(Vec2 position, int pointerId = kMouse);
  void QueueMove(Vec2 position, int pointerId = kMouse);
  void QueueRelease(Vec2 position, int pointerId = kMouse);
  // A pointer that goes away without a release (focus lost, touch cancelled):
  // pointer-up and end of drag, no click.
  void QueueCancel(int pointerId = kMouse);
  void QueueCancelAll();
  void QueueBack();
  // Mouse wheel steps (y up) at a position, for IScrollHandler.
  void QueueScroll(Vec2 position, Vec2 delta);
  // Sends every queued event now (the frame does this before the components'
  // Update, so a dragged object follows the pointer in the same frame).
  void ProcessQueued();

  // Immediate injection, for tests and the command mode.
  void Press(float x, float y, int pointerId = kMouse);
  void Move(float x, float y, int pointerId = kMouse);
  void Release(float x, float y, int pointerId = kMouse);
  void Cancel(int pointerId = kMouse);
  void CancelAll();
  void Tap(float x, float y, int pointerId = kMouse) {
    Press(x, y, pointerId);
    Release(x, y, pointerId);
  }
  void Back() { OnBack.Emit(); }
  void Scroll(float x, float y, float dx, float dy);

  // The top-most touch target at a world position, or nullptr.
  Node* Raycast(Vec2 position) const;

  // Distance in pixels a pressed pointer must travel before a drag begins.
  float DragThreshold() const { return dragThreshold_; }
  void SetDragThreshold(float pixels) { dragThreshold_ = pixels < 0 ? 0 : pixels; }

  // While disabled, new presses are ignored (a pointer already down finishes).
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on) { enabled_ = on; }

  bool IsPointerDown(int pointerId = kMouse) const;
  bool IsDragging(int pointerId = kMouse) const;
  // The object that took the press of this pointer (nullptr when none).
  Node* PressedObject(int pointerId = kMouse) const;

  Signal<> OnBack;
  // A pointer pressed, moved or scrolled (the keyboard focus hides on it).
  Signal<> OnPointerUsed;

  void BeforeUpdate(World&) override { ProcessQueued(); }

 private:
  enum class Kind { Press, Move, Release, Cancel, CancelAll, Back, Scroll };
  struct Queued {
    Kind kind;
    Vec2 position;
    int pointerId;
    Vec2 delta{};
  };
  struct PointerState {
    int id = kMouse;
    Vec2 pressPosition, position;
    Weak<Node> pressTarget;  // receives down and up
    Weak<Node> clickTarget;  // the click handler found from the press
    Weak<Node> dragTarget;   // receives begin, drag and end
    bool dragging = false;
    bool upSent = false;
  };

  void SendPress(PointerState& s);
  void SendMove(PointerState& s, Vec2 position);
  void SendRelease(PointerState& s, Vec2 position, bool cancelled);

  World& world_;
  std::deque<Queued> queue_;
  std::map<int, PointerState> pointers_;
  float dragThreshold_ = 10;
  bool enabled_ = true;
};

}  // namespace engine
