/*
 * Moves cards for the win celebrations, frame by frame. Init must be called first, as Update does
 * nothing until it has set running_. Both movers count down their delay, then build up elapsed
 * time and act when an interval is full. One changes the position directly and leaves clones
 * behind, which it destroys with itself; the other hands each leg to the tween manager.
 */
#include "shell/effects/CelebrationMovers.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/platform/Random.h"
#include "engine/tween/TweenManager.h"

namespace shell {

void CardFallAndCreate::Init(float, float delay, engine::Node* parent, bool portrait, float halfWidth) {
  // The midpoint, 325 with the default limits, serves when there is no random service.
  float speed = (MinSpeed + MaxSpeed) * 0.5f;
  if (auto* rng = GetWorld() ? GetWorld()->FindService<engine::Random>() : nullptr) speed = rng->Range(MinSpeed, MaxSpeed);
  speed_ = speed;
  direction_ = portrait ? 1 : -1;
  limit_ = portrait ? halfWidth : 640.f;
  delay_ = delay;
  parent_ = parent;
  sinceCopy_ = 0;
  running_ = true;
}

void CardFallAndCreate::Update() {
  if (!running_ || !GetWorld()) return;
  const float dt = GetWorld()->GetClock().DeltaTime();
  if (delay_ > 0) {
    delay_ -= dt;
    return;
  }
  engine::Node* n = GetNode();
  const engine::Vec3 p = n->LocalPosition();
  // The extra 50 lets the card pass the limit before it stops: beyond 410 for a limit of 360.
  if (std::fabs(p.x) > limit_ + 50) {
    running_ = false;
    return;
  }
  n->SetLocalPosition({p.x + direction_ * speed_ * dt, p.y, 0});
  sinceCopy_ += dt;
  if (sinceCopy_ >= 0.06f) {
    // Subtracting keeps the remainder, so copies stay near the 0.06 s rhythm.
    sinceCopy_ -= 0.06f;
    if (engine::Node* parent = parent_.Get()) {
      engine::Node* copy = n->Clone(parent);
      // The copy is to stay where it is left, so it must not carry a mover.
      if (auto* mover = copy->GetComponent<CardFallAndCreate>()) mover->Destroy();
      copy->SetLocalPosition(n->LocalPosition());
      copy->SetLocalScale(n->LocalScale());
      copies_.push_back(copy);
    }
  }
}

void CardFallAndCreate::OnDestroy() {
  for (auto& c : copies_)
    if (engine::Node* n = c.Get()) n->Destroy();
  copies_.clear();
}

void HeartImageMove::Init(int index, std::vector<engine::Vec3> pointlist, float delay) {
  points_ = std::move(pointlist);
  // Wraps the start into the path: index 13 on 10 points starts at 3.
  index_ = points_.empty() ? 0 : index % static_cast<int>(points_.size());
  delay_ = delay;
  step_ = 0;
  running_ = !points_.empty();
}

void HeartImageMove::Update() {
  if (!running_ || !GetWorld()) return;
  const float dt = GetWorld()->GetClock().DeltaTime();
  if (delay_ > 0) {
    delay_ -= dt;
    return;
  }
  step_ += dt;
  if (step_ < 0.1f) return;
  step_ -= 0.1f;
  engine::Node* n = GetNode();
  index_ += 1;
  if (index_ >= static_cast<int>(points_.size())) {
    index_ = 0;
    n->SetAsFirstSibling();
  }
  if (auto* tweens = engine::TweenManager::Of(n)) {
    // Ends the previous leg, so two moves don't pull at the card.
    tweens->Kill(n);
    tweens->Move(n, points_[static_cast<size_t>(index_)], 0.1f);
  }
}

}  // namespace shell
