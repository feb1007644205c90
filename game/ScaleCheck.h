#pragma once
// A one-frame nudge: after a request the node swells by one per cent for
// exactly one frame, then returns to its base scale.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class ScaleCheck : public engine::Clonable<ScaleCheck> {
 public:
  engine::Vec3 localScale{1, 1, 1};
  int updateCount = 2;

  void SetScaleToScale() { updateCount = 0; }
  void Update() override;
};

}  // namespace game
