/*
 * Schedules the removal of the component's node once it starts.
 */
#include "shell/effects/AutoDestroyElement.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/timer/Timers.h"

namespace shell {

void AutoDestroyElement::Start() {
  // A weak handle lets the callback find the node already gone.
  engine::Weak<engine::Node> node(GetNode());
  if (auto* timers = GetWorld() ? GetWorld()->FindService<engine::Timers>() : nullptr)
    timers->After(DestroyTime, [node] {
      if (engine::Node* n = node.Get()) n->Destroy();
    }, this);
}

}  // namespace shell
