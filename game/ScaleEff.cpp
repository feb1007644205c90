/*
 * Walks the node's x and y scale up and down by ScaleSpeed times the frame time; state holds the
 * direction and z stays as it is.
 */
#include "game/ScaleEff.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"

namespace game {

void ScaleEff::Init(float maxScale, float minScale, float speedScale, bool enable) {
  MaxScale = maxScale;
  MinScale = minScale;
  ScaleSpeed = speedScale;
  IsEnable = enable;
  SetEnabled(enable);
}

void ScaleEff::Update() {
  if (!IsEnable) return;
  const float dt = GetWorld()->GetClock().DeltaTime();
  if (delay > 0) {
    delay -= dt;
    return;
  }
  engine::Node* n = GetNode();
  engine::Vec3 s = n->LocalScale();
  const float step = ScaleSpeed * dt;
  if (state == 1) {
    // The limit is tested before the step, so the scale can pass it by part of a step.
    if (s.x < MaxScale) n->SetLocalScale({s.x + step, s.y + step, s.z});
    else state = -1;
  } else {
    if (s.x > MinScale) n->SetLocalScale({s.x - step, s.y - step, s.z});
    else state = 1;
  }
}

}  // namespace game
