/*
 * Answers a press only while IsEnable and the component's enabled state both hold, scaling before
 * the event.
 */
#include "game/input/ButtonPress.h"

#include "engine/core/Node.h"

namespace game {

void ButtonPress::OnPointerDown(const engine::PointerEvent&) {
  if (!IsEnable || !Enabled()) return;
  if (IsAutoScale) GetNode()->SetLocalScale({PressScale, PressScale, PressScale});
  OnPointerDownEvent.Emit();
}

}  // namespace game
