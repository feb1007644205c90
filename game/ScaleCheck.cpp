/*
 * Steps a requested nudge through two updates: the first enlarges the node, the second restores
 * localScale.
 */
#include "game/ScaleCheck.h"

#include "engine/core/Node.h"

namespace game {

void ScaleCheck::Update() {
  if (updateCount == 0) {
    GetNode()->SetLocalScale(localScale * 1.01f);
    updateCount = 1;
  } else if (updateCount == 1) {
    GetNode()->SetLocalScale(localScale);
    updateCount = 2;
  }
}

}  // namespace game
