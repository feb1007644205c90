/*
 * Counts down pauses frame by frame and plays a tweened tilt when one runs out. Both effects keep
 * their own timer and share Uniform for the length of a pause and Wobble for the motion.
 */
#include "shell/effects/WobbleEffects.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/platform/Random.h"
#include "engine/tween/TweenManager.h"

namespace shell {

namespace {
float Uniform(engine::World* w, float a, float b) {
  // The limits may come in either order and give the same range.
  if (a > b) std::swap(a, b);
  if (auto* rng = w ? w->FindService<engine::Random>() : nullptr) return rng->Range(a, b);
  return (a + b) * 0.5f;
}
}  // namespace

void Wobble(engine::Node* node) {
  auto* tweens = engine::TweenManager::Of(node);
  if (!tweens) return;
  auto seq = tweens->CreateSequence();
  seq.SetTarget(node);
  seq.Append(tweens->RotateZ(node, -20, 0.2f));
  seq.Append(tweens->RotateZ(node, 0, 0.2f).SetDelay(0.2f));
}

void RotateEffect::Update() {
  if (!EnableEffect || !GetWorld()) return;
  timer_ -= GetWorld()->GetClock().DeltaTime();
  if (timer_ > 0) return;
  // Here waiting_ means that the next pause is still to be drawn: one expiry sets the pause, the
  // following one wobbles.
  if (waiting_) {
    timer_ = Uniform(GetWorld(), DelayMax, DelayMin);
    waiting_ = false;
    return;
  }
  Wobble(GetNode());
  ++wobbles_;
  waiting_ = true;
}

float ShakeEffect::NextPause() {
  // Equal limits give 3 s whatever their value: 5 and 5 also pause for 3.
  return DelayMin == DelayMax ? 3.f : Uniform(GetWorld(), DelayMin, DelayMax);
}

void ShakeEffect::Update() {
  if (!GetWorld()) return;
  // The initial -1 marks that no pause has been drawn yet.
  if (timer_ < 0) timer_ = NextPause();
  timer_ -= GetWorld()->GetClock().DeltaTime();
  if (timer_ > 0) return;
  GetNode()->SetLocalScale({ScaleIntial, ScaleIntial, ScaleIntial});
  if (IsRotate) Wobble(GetNode());
  ++wobbles_;
  // The next pause starts once the wobble (0.6 s) has played.
  timer_ = NextPause() + 0.6f;
}

}  // namespace shell
