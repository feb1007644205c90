/*
 * Spins a node a little each frame, and sizes an underline once when it starts, so later text
 * changes don't alter its width.
 */
#include "shell/effects/MotionEffects.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"

namespace shell {

void RotateXYZ::Start() {
  if (GetNode()) angles_ = {0, 0, GetNode()->WorldRotation()};
}

void RotateXYZ::Update() {
  if (!GetWorld() || !GetNode()) return;
  const float dt = GetWorld()->GetClock().DeltaTime();
  angles_.x += RotateV3.x * dt * Speed;
  angles_.y += RotateV3.y * dt * Speed;
  // At the defaults a 0.02 s frame adds 4 degrees.
  angles_.z += RotateV3.z * dt * Speed;
  // Only the screen axis shows in a flat interface.
  GetNode()->SetRotation(angles_.z);
}

void TextLineElement::Start() {
  float width = 0;
  if (ParentTextRectTransform)
    if (auto* t = ParentTextRectTransform->GetComponent<engine::Text>()) width = t->GetText().empty() ? 0 : t->PreferredWidth();
  if (GetNode()) GetNode()->SetSize({width + 10, 2});
}

}  // namespace shell
