#pragma once
// The calendar's day grid as one swipe area. Its ButtonRelease takes the
// release of a press on the grid itself; a drag that starts on a day cell
// belongs to the cell's button until the drag begins (the cell is then let go
// without a click), so its end is handed to the same ButtonRelease here.
// A swipe must go at least kMinSwipe layout units, and further sideways than
// up or down; a shorter drag that began on a day cell and ends on it is that
// cell's tap, so a shaky finger still picks its day.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandlers.h"

namespace game {
class ButtonRelease;
}

namespace daily {

class CalendarSwipe : public engine::Component,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler,
                      public engine::IPointerUpHandler {
 public:
  static constexpr float kMinSwipe = 40;
  game::ButtonRelease* Release = nullptr;

  // The last drag is a swipe: long enough and mostly sideways.
  bool Swiped() const;

  void OnBeginDrag(const engine::PointerEvent& e) override;
  void OnDrag(const engine::PointerEvent& e) override;
  void OnEndDrag(const engine::PointerEvent& e) override;
  void OnPointerUp(const engine::PointerEvent& e) override;

 private:
  engine::Vec2 travel_{};         // screen pixels from the press
  bool upHere_ = false;           // the grid itself took the release of this drag
  engine::Weak<engine::Node> pressed_;  // the object the drag's press went to
};

}  // namespace daily
