#pragma once
// Scales an interface root to the screen: layouts are made for a reference
// resolution (720 x 1280 portrait, 1280 x 720 landscape) and the scale factor
// blends the width and height ratios (match 0 = width, 1 = height,
// geometrically). On the root node it sets the size to screen / factor, the
// scale to the factor and the position to the screen centre, and follows the
// world's Screen as it resizes.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class CanvasScaler : public Clonable<CanvasScaler> {
 public:
  CanvasScaler() = default;
  CanvasScaler(const CanvasScaler& other);

  Vec2 ReferenceResolution() const { return reference_; }
  void SetReferenceResolution(Vec2 r);
  float MatchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float m);
  float ScaleFactor() const { return scale_; }

  // The factor for a screen size.
  static float ComputeScale(Vec2 reference, float match, int screenWidth, int screenHeight);
  // Lays the node out for this screen size (OnEnable and every resize do it).
  void Apply(int screenWidth, int screenHeight);
  // Lays out again for the current screen (after changing settings).
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;

 private:
  Vec2 reference_{720, 1280};
  float match_ = 0.5f;
  float scale_ = 1;
  int lastW_ = 0, lastH_ = 0;
  int subscription_ = 0;
  class Screen* screen_ = nullptr;
};

}  // namespace engine
