#pragma once
// An alpha pulse of an image between MinScale and MaxScale at ScaleSpeed/255
// per second, after an initial delay; the colour channels stay as they were.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Graphic;
}

namespace shell {

class ColorAlphaEffect : public engine::Clonable<ColorAlphaEffect> {
 public:
  engine::Graphic* TargetImage = nullptr;
  float MinScale = 0.9f;
  float MaxScale = 1.05f;
  float ScaleSpeed = 0.2f;
  float delay = 0;

  void Start() override;
  void Update() override;

 private:
  engine::Color base_{};
  bool rising_ = true;
};

}  // namespace shell
