/*
 * Answers a pointer release in a fixed order: scale, OnPointerUpEvent, then DragAction with the
 * direction taken from the release and press x.
 */
#include "game/input/ButtonRelease.h"

#include "engine/core/Node.h"

namespace game {

void ButtonRelease::OnPointerUp(const engine::PointerEvent& e) {
  if (!IsEnable || !Enabled()) return;
  if (IsAutoScale) GetNode()->SetLocalScale({ReleaseScale, ReleaseScale, ReleaseScale});
  OnPointerUpEvent.Emit();
  if (DragAction) {
    int dir = 0;
    if (e.dragging) dir = e.position.x <= e.pressPosition.x ? 1 : -1;
    DragAction(dir);
  }
}

}  // namespace game
