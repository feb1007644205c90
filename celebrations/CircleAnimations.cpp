/*
 * Lays cards on rings or at random places and then moves the containers or the cards' scale. Each
 * start takes the cards, then gives each card a delay that grows with its index, so the figure
 * builds up card by card. The later steps are timed from the last of these delays or by fixed
 * times. The end comes from a tween's completion or from the AnimationTime countdown, and
 * EndBase() closes the overridden ends.
 */
#include "celebrations/CircleAnimations.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/tween/TweenManager.h"
#include "game/NewGamePage.h"
#include "game/PokerCard.h"
#include "game/ScaleEff.h"

namespace celebrations {

namespace {
constexpr float kRad = 3.14159265358979f / 180.f;
}

engine::Vec3 CircleAnimation::RingPlace(float b) const {
  return {R * std::cos(b * kRad), R * std::sin(b * kRad), 0};
}

// Sine and cosine are swapped, so angle 0 is at the top and angles run clockwise: b = 90 gives (R,
// 0), where the base ring gives (0, R).
engine::Vec3 CircleReverseAnimation::RingPlace(float b) const {
  return {R * std::sin(b * kRad), R * std::cos(b * kRad), 0};
}

void CircleAnimation::AnimationStart() {
  Initialize();
  lineparent = CreateParentTransform();
  // 540 to 1079 degrees, in either direction with equal chance.
  roundAngle = static_cast<float>(RandomInt(180, 720) + 360);
  if (RandomInt(0, 2) == 0) roundAngle = -roundAngle;
  R = 180;
  const int n = static_cast<int>(AnimationCardsList.size());
  for (int k = 0; k < n; ++k) {
    game::PokerCard* card = AnimationCardsList[static_cast<size_t>(k)];
    // 52 cards at 7 degrees reach 357, just short of a full ring. Card 51 starts after 4.08 s, so
    // cards join a container that is already turning.
    const float b = 7.f * k;
    itemdelay = delay * k;
    RotateCard(card, b + 90, 0.15f, itemdelay, lineparent);
    MoveTo(card, RingPlace(b), 0.15f, itemdelay);
  }
  Tweens().RotateZ(lineparent, roundAngle, 8).SetEase(engine::Ease::InOutBack);
  Tweens()
      .Scale(lineparent, EndScale(), 1)
      .SetDelay(8)
      .SetEase(engine::Ease::InBack)
      .OnComplete(Guarded([this] { AnimationEnd(); }));
}

void DollCircleAnimation::AnimationStart() {
  Initialize();
  lineparent1 = CreateParentTransform();
  lineparent2 = CreateParentTransform();
  const int n = static_cast<int>(AnimationCardsList.size());
  auto figure = [&](int from, int to, int second, float b, float centreY, engine::Node* container) {
    R = 90;
    for (int k = from; k <= to && k < n; ++k) {
      // The figure's second half starts at a new random angle on the outer ring, radius 180
      // instead of 90. 13 cards at 27 degrees span 324.
      if (k == second) {
        b = static_cast<float>(RandomInt(0, 360));
        R = 180;
      }
      game::PokerCard* card = AnimationCardsList[static_cast<size_t>(k)];
      itemdelay = delay * (k + 1);
      RotateCard(card, b + 90, movetime, itemdelay, container);
      MoveTo(card, {R * std::cos(b * kRad), R * std::sin(b * kRad) + centreY, 0}, movetime, itemdelay);
      b += Angle;
    }
  };
  figure(0, 25, 13, static_cast<float>(RandomInt(0, 360)), 230, lineparent1);
  figure(26, 51, 39, static_cast<float>(RandomInt(0, 100)), -230, lineparent2);
  // 4.16 s, the delay of card 51. The turn ends at 6.66 s, the containers slide apart from 6.76 to
  // 7.26 s, and the end follows at 7.36 s.
  const float T = delay * 52;
  if (engine::Node* anim = Page() ? Page()->AnimationTransform : nullptr)
    Tweens().RotateZ(anim, RandomReal(2, 5) * 360, 2.5f).SetDelay(T).SetEase(engine::Ease::InOutQuint);
  Tweens().MoveLocalX(lineparent2, 1500, 0.5f).SetDelay(T + 2.6f);
  Tweens().MoveLocalX(lineparent1, -1500, 0.5f).SetDelay(T + 2.6f);
  AnimationTime = T + 3.2f;
  StartDelayEffect = true;
}

void DollCircleAnimation::AnimationEnd() {
  if (effectEnd) return;
  for (game::PokerCard* card : AnimationCardsList) HideCard(card);
  HideContainers();
  if (Page()) Page()->ResetAnimationTransform();
  EndBase();
}

void AllCardDownAnimation::AnimationStart() {
  Initialize();
  // The 52 cards kept back move too, but stay hidden.
  TakeAllCards(false);
  lineparent = CreateParentTransform();
  const engine::Vec2 size = ReferenceSize();
  const float W = size.x, H = size.y;
  const int n = static_cast<int>(AnimationCardsList.size());
  for (int k = 0; k < n; ++k) {
    game::PokerCard* card = AnimationCardsList[static_cast<size_t>(k)];
    Into(card, lineparent);
    card->GetNode()->SetAsFirstSibling();
    itemdelay = delay * (k + 1);
    // For a width of 720 this gives -310 to 310, a margin of 50 on each side.
    const float x = RandomReal(deltaX - W / 2, W / 2 - deltaX);
    const float y = RandomReal(deltaX - H / 2, H / 2 - deltaX);
    MoveTo(card, {x, y, 0}, 0.05f, itemdelay);
    if (game::ScaleEff* pulse = card->CardScaleEff) {
      pulse->ScaleSpeed = RandomReal(0.5f, 1.5f);
      pulse->MaxScale = RandomReal(0.8f, 1.6f);
      // Drawn after MaxScale and bounded by it, so the minimum cannot exceed the maximum.
      pulse->MinScale = RandomReal(0.6f, pulse->MaxScale);
      pulse->IsEnable = false;
      pulse->SetEnabled(true);
    }
  }
  // The pulsing starts for the whole list at once, 2 s before the last card's delay is over: 3.2 s
  // for 104 cards.
  if (engine::Node* anim = Page() ? Page()->AnimationTransform : nullptr)
    Timer(anim, itemdelay - 2, [this] {
      for (game::PokerCard* card : AnimationCardsList)
        if (card->CardScaleEff) card->CardScaleEff->IsEnable = true;
    });
  AnimationTime = itemdelay + 3;
  StartDelayEffect = true;
}

void AllCardDownAnimation::AnimationEnd() {
  for (game::PokerCard* card : AnimationCardsList) HideCard(card);
  if (lineparent) lineparent->SetActive(false);
  if (Page()) Page()->ResetAnimationTransform();
  EndBase();
}

}  // namespace celebrations
