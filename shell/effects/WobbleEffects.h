#pragma once
// Button wobbles: after a pause the object turns to -20 degrees and back.
// RotateEffect pauses 1 to 2 s (between DelayMax and DelayMin); ShakeEffect
// pauses 3 s when its limits are equal, else between them, and resets the
// scale before each wobble.
#include "engine/core/Component.h"

namespace shell {

class RotateEffect : public engine::Clonable<RotateEffect> {
 public:
  bool EnableEffect = true;
  float DelayMin = 2;
  float DelayMax = 1;

  void Update() override;
  // Wobbles played so far (tests).
  int Wobbles() const { return wobbles_; }

 private:
  float timer_ = 0;
  bool waiting_ = true;
  int wobbles_ = 0;
};

class ShakeEffect : public engine::Clonable<ShakeEffect> {
 public:
  bool IsRotate = true;
  float ScaleIntial = 1;
  float DelayMin = 4;
  float DelayMax = 6;

  void Update() override;
  int Wobbles() const { return wobbles_; }
  // The pause before the next wobble.
  float NextPause();

 private:
  float timer_ = -1;
  int wobbles_ = 0;
};

// Plays the -20 degree wobble on a node (0.2 s there, 0.2 s pause, 0.2 s back).
void Wobble(engine::Node* node);

}  // namespace shell
