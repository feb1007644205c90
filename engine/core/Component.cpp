/*
 * Turns changes of a component's state into hook calls and into notices to the World of its node;
 * without a node or World only the flags change.
 */
#include "engine/core/Component.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"

namespace engine {

// Node, life-cycle flags and alive_ start fresh, so a Weak to the original does not follow the
// copy.
Component::Component(const Component& other) : role_(other.role_), enabled_(other.enabled_) {}

Component::~Component() = default;

World* Component::GetWorld() const { return node_ ? node_->GetWorld() : nullptr; }

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroying_ && node_ && node_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (World* w = GetWorld()) w->StructureChanged();
  if (!node_ || !node_->ActiveInHierarchy() || destroying_) return;
  // enabledCalled_ keeps the hooks in pairs: OnDisable runs here only after an OnEnable.
  if (enabled && awoken_ && !enabledCalled_) {
    enabledCalled_ = true;
    OnEnable();
  } else if (!enabled && enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

void Component::NothingToUpdate() {
  if (noUpdate_) return;
  noUpdate_ = true;
  // The next tick's list can leave this one out.
  if (World* w = GetWorld(); w && noLateUpdate_) w->StructureChanged();
}

void Component::NothingToLateUpdate() {
  if (noLateUpdate_) return;
  noLateUpdate_ = true;
  if (World* w = GetWorld(); w && noUpdate_) w->StructureChanged();
}

void Component::Destroy() {
  if (destroying_) return;
  // Set before queueing, so a second Destroy does not queue the component again.
  destroying_ = true;
  if (node_ && node_->GetWorld()) node_->GetWorld()->QueueDestroy(this);
}

}  // namespace engine
