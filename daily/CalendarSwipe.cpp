/*
 * Tells a sideways swipe over the day grid from a shaky tap on a day cell. OnBeginDrag notes the
 * pressed object, the following events update the travel, and OnEndDrag decides. OnPointerUp must
 * come before OnEndDrag, as its flag shows that the grid got the release itself.
 */
#include "daily/CalendarSwipe.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/input/PointerInput.h"
#include "engine/ui/Button.h"
#include "game/input/ButtonRelease.h"

namespace daily {

// Travel is in screen pixels, so the 40 layout units are scaled first: at scale 0.5, 20 pixels are
// enough. An exact diagonal is no swipe.
bool CalendarSwipe::Swiped() const {
  const float scale = GetNode() ? std::fabs(GetNode()->LossyScale().x) : 1.f;
  const float sideways = std::fabs(travel_.x);
  return sideways > std::fabs(travel_.y) && sideways >= kMinSwipe * (scale > 0 ? scale : 1.f);
}

void CalendarSwipe::OnBeginDrag(const engine::PointerEvent& e) {
  upHere_ = false;
  travel_ = e.position - e.pressPosition;
  pressed_ = {};
  if (auto* input = GetWorld() ? GetWorld()->FindService<engine::PointerInput>() : nullptr)
    pressed_ = engine::Weak<engine::Node>(input->PressedObject(e.pointerId));
}

void CalendarSwipe::OnDrag(const engine::PointerEvent& e) { travel_ = e.position - e.pressPosition; }

void CalendarSwipe::OnPointerUp(const engine::PointerEvent& e) {
  travel_ = e.position - e.pressPosition;
  upHere_ = true;
}

void CalendarSwipe::OnEndDrag(const engine::PointerEvent& e) {
  travel_ = e.position - e.pressPosition;
  const bool fromCell = !upHere_;
  upHere_ = false;
  if (!fromCell) return;  // the ButtonRelease here had this release already
  if (Swiped()) {
    if (Release) Release->OnPointerUp(e);
    return;
  }
  // Too short for a swipe: the tap of the cell it began and ended on.
  engine::Node* cell = pressed_.Get();
  auto* input = GetWorld() ? GetWorld()->FindService<engine::PointerInput>() : nullptr;
  engine::Node* hit = input ? input->Raycast(e.position) : nullptr;
  // The hit may be a child of the cell, such as its number, and still counts as the cell.
  if (cell && hit && (hit == cell || hit->IsChildOf(cell)))
    if (auto* button = cell->GetComponent<engine::Button>()) button->Click();
}

}  // namespace daily
