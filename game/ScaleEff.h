#pragma once
// A pulsing scale between MinScale and MaxScale at ScaleSpeed scale units per
// second, after an optional delay (the new-game button, celebrations).
#include "engine/core/Component.h"

namespace game {

class ScaleEff : public engine::Clonable<ScaleEff> {
 public:
  int state = 1;  // 1 growing, -1 shrinking
  float delay = 0;
  float MaxScale = 1.05f;
  float MinScale = 0.9f;
  float ScaleSpeed = 0.2f;
  bool IsEnable = false;

  void Init(float maxScale, float minScale, float speedScale, bool enable);
  void Update() override;
};

}  // namespace game
