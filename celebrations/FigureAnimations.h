#pragma once
// Celebrations that draw figures: SquareCardAnimation (a tilted square frame
// that pulses twice), OlympicCircleAnimation (five rings), WaterFallAnimation
// (the last run falls and slides off leaving trails), TrefoilAnimation and
// FourCloverAnimation (three- and four-leaved roses) and HeartAnimation (the
// cards circulate along the heart curve).
#include <vector>

#include "celebrations/BaseWinAnimation.h"

namespace engine {
class SplinePath;
}
namespace shell {
class CardFallAndCreate;
}

namespace celebrations {

class SquareCardAnimation : public BaseWinAnimation {
 public:
  float delay = 0.1f;
  float DelayTime = 1;
  float movetime = 0.2f;
  int EffectCount = 0;
  void AnimationStart() override;
  void AnimationEnd() override;
  void Step(float dt) override;
  int Number() const override { return 0; }
  const char* Name() const override { return "SquareCardAnimation"; }

 private:
  engine::Node* lineparent1 = nullptr;
  engine::Node* lineparent2 = nullptr;
  engine::Node* lineparent3 = nullptr;
  engine::Node* lineparent4 = nullptr;
};

class OlympicCircleAnimation : public BaseWinAnimation {
 public:
  float posY = 80;
  float delay = 0.08f;
  float movetime = 0.15f;
  float deltaAngle = 18;
  void AnimationStart() override;
  int Number() const override { return 1; }
  const char* Name() const override { return "OlympicCircleAnimation"; }
  // Ring of card k (0..4), its centre, and the card's angle on it.
  static int RingOf(int k);
  static engine::Vec3 RingCentre(int ring);
  static float RingAngle(int k);
};

class WaterFallAnimation : public BaseWinAnimation {
 public:
  float delay = 0.05f;
  float deltaX = 50;
  float checkgameover = 0;
  std::vector<shell::CardFallAndCreate*> EffectList;
  void AnimationStart() override;
  void AnimationEnd() override;
  void Step(float dt) override;
  int Number() const override { return 6; }
  const char* Name() const override { return "WaterFallAnimation"; }

 private:
  engine::Node* lineparent1 = nullptr;  // the cards
  engine::Node* lineparent2 = nullptr;  // their trails
};

// A rose: the points of its curve, then the stock point.
class RoseAnimation : public BaseWinAnimation {
 public:
  void AnimationStart() override;

 protected:
  virtual std::vector<engine::Vec3> Points() const = 0;
  virtual float PathTime() const = 0;
  engine::Node* lineparent = nullptr;
};

class TrefoilAnimation : public RoseAnimation {
 public:
  float a = 400;
  int Number() const override { return 7; }
  const char* Name() const override { return "TrefoilAnimation"; }
  static std::vector<engine::Vec3> Curve(float a);

 protected:
  std::vector<engine::Vec3> Points() const override;
  float PathTime() const override { return 3; }
};

class FourCloverAnimation : public RoseAnimation {
 public:
  float a = 320;
  int Number() const override { return 8; }
  const char* Name() const override { return "FourCloverAnimation"; }
  static std::vector<engine::Vec3> Curve(float a);

 protected:
  std::vector<engine::Vec3> Points() const override;
  float PathTime() const override { return 4; }
};

class HeartAnimation : public BaseWinAnimation {
 public:
  engine::SplinePath* spline = nullptr;
  void AnimationStart() override;
  void DestroyAllData() override;
  int Number() const override { return 9; }
  const char* Name() const override { return "HeartAnimation"; }

 private:
  engine::Node* lineparent = nullptr;
  engine::Weak<engine::Node> curve_;
};

}  // namespace celebrations
