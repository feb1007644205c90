#pragma once
// Celebrations of rings and scattered cards: CircleAnimation (a ring that
// turns and shrinks), CircleReverseAnimation (the ring from the top, growing
// away), DollCircleAnimation (two figures of two rings each) and
// AllCardDownAnimation (cards dropped at random places, then pulsing).
#include "celebrations/BaseWinAnimation.h"

namespace celebrations {

class CircleAnimation : public BaseWinAnimation {
 public:
  float delay = 0.08f;
  float itemdelay = 0;
  float roundAngle = 0;
  void AnimationStart() override;
  int Number() const override { return 2; }
  const char* Name() const override { return "CircleAnimation"; }

 protected:
  // The place of card k on the ring at angle b (degrees).
  virtual engine::Vec3 RingPlace(float b) const;
  // The container's last tween: shrink to 0.
  virtual float EndScale() const { return 0; }
  engine::Node* lineparent = nullptr;
};

class CircleReverseAnimation : public CircleAnimation {
 public:
  int Number() const override { return 5; }
  const char* Name() const override { return "CircleReverseAnimation"; }

 protected:
  engine::Vec3 RingPlace(float b) const override;
  float EndScale() const override { return 8; }
};

class DollCircleAnimation : public BaseWinAnimation {
 public:
  float Angle = 27;
  float delay = 0.08f;
  float movetime = 0.1f;
  float itemdelay = 0;
  void AnimationStart() override;
  void AnimationEnd() override;
  int Number() const override { return 3; }
  const char* Name() const override { return "DollCircleAnimation"; }

 private:
  engine::Node* lineparent1 = nullptr;
  engine::Node* lineparent2 = nullptr;
};

class AllCardDownAnimation : public BaseWinAnimation {
 public:
  float delay = 0.05f;
  float deltaX = 50;
  float itemdelay = 0;
  void AnimationStart() override;
  void AnimationEnd() override;
  int Number() const override { return 4; }
  const char* Name() const override { return "AllCardDownAnimation"; }

 private:
  engine::Node* lineparent = nullptr;
};

}  // namespace celebrations
