#pragma once
// Celebrations in which the runs fly figures and go home to the stock:
// CardRandomPositionAnimation (two circles), CardRhombusAnimation (a rhombus
// circuit), CardsMoveOutsiteAnimation (every card bounces off one side),
// CardsRotateYAnimation (a ring whose cards turn edge-on) and
// CardPigAnimation (a spiral out of the centre).
#include <vector>

#include "celebrations/BaseWinAnimation.h"

namespace celebrations {

class CardRandomPositionAnimation : public BaseWinAnimation {
 public:
  float delay = 0.08f;
  void AnimationStart() override;
  int Number() const override { return 10; }
  const char* Name() const override { return "CardRandomPositionAnimation"; }

 private:
  void Circle();
  void Home();
  engine::Node* lineparent = nullptr;
};

class CardRhombusAnimation : public BaseWinAnimation {
 public:
  float delay = 0.08f;
  void AnimationStart() override;
  int Number() const override { return 11; }
  const char* Name() const override { return "CardRhombusAnimation"; }

 private:
  void Circuit();
  void Home();
  engine::Node* lineparent = nullptr;
};

class CardsMoveOutsiteAnimation : public BaseWinAnimation {
 public:
  float delay = 0.08f;
  void AnimationStart() override;
  int Number() const override { return 12; }
  const char* Name() const override { return "CardsMoveOutsiteAnimation"; }
  // The bounce path for a first card at (x0, y0), the floor line and the
  // reference width W, sorted along the direction of travel.
  static std::vector<engine::Vec3> BouncePath(float x0, float y0, float z0, float floor, float W);

 private:
  engine::Node* lineparent = nullptr;
};

class CardsRotateYAnimation : public BaseWinAnimation {
 public:
  float delay = 0.08f;
  void AnimationStart() override;
  int Number() const override { return 13; }
  const char* Name() const override { return "CardsRotateYAnimation"; }

 private:
  void Turn();
  void Home();
  engine::Node* lineparent = nullptr;
};

class CardPigAnimation : public BaseWinAnimation {
 public:
  float delay = 0.08f;
  void AnimationStart() override;
  int Number() const override { return 14; }
  const char* Name() const override { return "CardPigAnimation"; }
  // The spiral's points for the reference width W.
  static std::vector<engine::Vec3> SpiralPoints(float W, float z0);

 private:
  void Spiral();
  engine::Node* lineparent = nullptr;
};

}  // namespace celebrations
