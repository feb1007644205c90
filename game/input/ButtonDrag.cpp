/*
 * Turns pointer pixels into table units and moves the node by the difference between successive
 * pointer places. OnPointerDown stores the start, and each OnDrag hands the step to the virtual
 * OnDragDelta.
 */
#include "game/input/ButtonDrag.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/screen/Screen.h"
#include "game/PhoneScreenChange.h"

namespace game {

float TableUnitsPerPixel(int w, int h, bool landscape) {
  if (w <= 0 || h <= 0) return 1;
  if (!landscape) {
    // A 1536 x 2048 screen has the ratio 0.75, above 0.5625, so the height decides: 1280 / 2048 =
    // 0.625 units per pixel.
    const bool ipadScreen = static_cast<float>(w) / h > 720.f / 1280.f;
    return ipadScreen ? 1280.f / h : 720.f / w;
  }
  const bool iphoneXScreen = static_cast<float>(w) / h > 1280.f / 720.f;
  return iphoneXScreen ? 720.f / h : 1280.f / w;
}

engine::Vec3 ButtonDrag::GetLocalPosition(engine::Vec2 screenPos) {
  int w = 720, h = 1280;
  if (auto* screen = GetWorld() ? GetWorld()->FindService<engine::Screen>() : nullptr)
    w = screen->Width(), h = screen->Height();
  ratio = TableUnitsPerPixel(w, h, PhoneScreenChange::DeviceOrientation > 2);
  return {(screenPos.x - w * 0.5f) * ratio, (screenPos.y - h * 0.5f) * ratio, 0};
}

void ButtonDrag::OnDragDelta(engine::Vec3 delta) {
  GetNode()->SetLocalPosition(GetNode()->LocalPosition() + delta);
}

void ButtonDrag::OnPointerDown(const engine::PointerEvent& e) {
  if (!IsEnable) return;
  startDragPos = GetLocalPosition(e.position);
  draging = true;
}

void ButtonDrag::OnDrag(const engine::PointerEvent& e) {
  if (!IsEnable) return;
  OnDragEvent.Emit();
  const engine::Vec3 p = GetLocalPosition(e.position);
  OnDragDelta(p - startDragPos);
  // The next delta must start from here, or the movement already applied would be added again.
  startDragPos = p;
}

void ButtonDrag::OnPointerUp(const engine::PointerEvent&) {
  if (!IsEnable) return;
  draging = false;
}

}  // namespace game
