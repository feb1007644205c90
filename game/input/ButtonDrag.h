#pragma once
// Drags its element with the pointer in table units. Screen pixels become
// table units around the screen centre with the scale of the reference layout
// (see GetLocalPosition); OnDragDelta receives the movement since the last
// event.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/ui/PointerHandlers.h"

namespace game {

class ButtonDrag : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IDragHandler,
                   public engine::IPointerUpHandler {
 public:
  bool IsEnable = true;
  engine::Signal<> OnDragEvent;
  bool draging = false;
  engine::Vec3 startDragPos{};
  float ratio = 1;

  engine::Vec3 GetLocalPosition(engine::Vec2 screenPos);
  virtual void OnDragDelta(engine::Vec3 delta);

  void OnPointerDown(const engine::PointerEvent& e) override;
  void OnDrag(const engine::PointerEvent& e) override;
  void OnPointerUp(const engine::PointerEvent& e) override;
};

// Table units per screen pixel for the present screen and layout orientation.
float TableUnitsPerPixel(int screenWidth, int screenHeight, bool landscape);

}  // namespace game
