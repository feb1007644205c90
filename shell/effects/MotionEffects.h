#pragma once
// Continuous motions: RotateXYZ turns its object by RotateV3 x Speed degrees
// a second (the screen axis is z); TextLineElement sizes an underline to its
// text (preferred width + 10, 2 high).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Node;
}

namespace shell {

class RotateXYZ : public engine::Clonable<RotateXYZ> {
 public:
  engine::Vec3 RotateV3{0, 0, 1};
  float Speed = 200;

  void Start() override;
  void Update() override;

 private:
  engine::Vec3 angles_{};
};

class TextLineElement : public engine::Clonable<TextLineElement> {
 public:
  engine::Node* ParentTextRectTransform = nullptr;
  void Start() override;
};

}  // namespace shell
