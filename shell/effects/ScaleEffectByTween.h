#pragma once
// The panel pop: the object's scale goes from InitScale to TargetScale in
// StayTime seconds with UseEase, on real time. OpenPanelEffect runs it once
// when its object starts; ScaleEffectByTween can run it again (StartEffect).
#include "engine/core/Component.h"
#include "engine/tween/Ease.h"

namespace shell {

class OpenPanelEffect : public engine::Clonable<OpenPanelEffect> {
 public:
  float InitScale = 0;
  float TargetScale = 1;
  float StayTime = 0.5f;
  engine::Ease UseEase = engine::Ease::OutBack;

  void Start() override { Pop(); }
  void Pop();
};

class ScaleEffectByTween : public engine::Clonable<ScaleEffectByTween, OpenPanelEffect> {
 public:
  void StartEffect() { Pop(); }
};

}  // namespace shell
