/*
 * Pops a node from one scale to another with a tween.
 */
#include "shell/effects/ScaleEffectByTween.h"

#include "engine/core/Node.h"
#include "engine/tween/TweenManager.h"

namespace shell {

void OpenPanelEffect::Pop() {
  engine::Node* n = GetNode();
  if (!n) return;
  n->SetLocalScale({InitScale, InitScale, InitScale});
  if (auto* tweens = engine::TweenManager::Of(n)) {
    // A repeated pop would otherwise compete with the running tween.
    tweens->Kill(n);
    tweens->Scale(n, engine::Vec3{TargetScale, TargetScale, TargetScale}, StayTime).SetEase(UseEase).SetUpdate(true);
  } else {
    // Without tweens the node must not stay at its start scale, 0 by default.
    n->SetLocalScale({TargetScale, TargetScale, TargetScale});
  }
}

}  // namespace shell
