#pragma once
// Release target: on pointer up it optionally scales its element to
// ReleaseScale, fires OnPointerUpEvent and reports the drag direction to
// DragAction (0 no drag, 1 released at or left of the press, -1 right of it).
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/ui/PointerHandlers.h"

namespace game {

class ButtonRelease : public engine::Component, public engine::IPointerUpHandler {
 public:
  bool IsEnable = true;
  bool IsAutoScale = true;
  float ReleaseScale = 1;
  engine::Signal<> OnPointerUpEvent;
  std::function<void(int)> DragAction;

  void OnPointerUp(const engine::PointerEvent& e) override;
};

}  // namespace game
