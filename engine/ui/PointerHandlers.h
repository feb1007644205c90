#pragma once
// Interfaces a component implements to receive pointer events. The input router
// finds the hit element (the top-most touch target under the pointer) and walks
// up from it to the first component implementing the interface it sends.
#include "engine/core/Math.h"

namespace engine {

struct PointerEvent {
  Vec2 position;       // current pointer position, world pixels (y up)
  Vec2 pressPosition;  // where the pointer went down
  Vec2 delta;          // movement since the previous event of this pointer
  int pointerId = -1;  // -1 the mouse, 0.. fingers
  bool dragging = false;
};

// Mouse wheel (or two-finger scroll): delta in wheel steps, y up.
struct ScrollEvent {
  Vec2 position;
  Vec2 delta;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEvent& e) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEvent& e) = 0;
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEvent& e) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEvent& e) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEvent& e) = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEvent& e) = 0;
};

class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(const ScrollEvent& e) = 0;
};

}  // namespace engine
