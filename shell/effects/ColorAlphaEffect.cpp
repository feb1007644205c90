/*
 * Pulses the alpha of an image, its own node's if none is set, while keeping the colour read at
 * the start.
 */
#include "shell/effects/ColorAlphaEffect.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"

namespace shell {

void ColorAlphaEffect::Start() {
  if (!TargetImage && GetNode()) TargetImage = GetNode()->GetComponent<engine::Graphic>();
  if (TargetImage) base_ = TargetImage->GetColor();
}

void ColorAlphaEffect::Update() {
  if (!TargetImage || !GetWorld()) return;
  const float dt = GetWorld()->GetClock().DeltaTime();
  if (delay > 0) {
    delay -= dt;
    return;
  }
  float a = TargetImage->Alpha();
  const float step = ScaleSpeed * dt / 255.f;
  // A frame that finds the limit reached just turns the direction, so alpha can pass a limit by up
  // to one step.
  if (rising_) {
    if (a < MaxScale) a += step;
    else rising_ = false;
  } else {
    if (a > MinScale) a -= step;
    else rising_ = true;
  }
  TargetImage->SetColor({base_.r, base_.g, base_.b, a});
}

}  // namespace shell
