#pragma once
// Press target: on pointer down it optionally scales its element to PressScale
// and fires OnPointerDownEvent.
#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/ui/PointerHandlers.h"

namespace game {

class ButtonPress : public engine::Component, public engine::IPointerDownHandler {
 public:
  bool IsEnable = true;
  bool IsAutoScale = true;
  float PressScale = 1.1f;
  engine::Signal<> OnPointerDownEvent;

  void OnPointerDown(const engine::PointerEvent& e) override;
};

}  // namespace game
