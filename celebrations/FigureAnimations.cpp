/*
 * Builds figures by giving each card a target, a path or a mover component, with delays by card
 * index. The square, the five rings and the waterfall end by a countdown in Step(), while the
 * roses and the heart end by a timer set past the last card's motion. The square and the waterfall
 * replace the base countdown or add to it, because their end depends on pulses or on cards still
 * running. Containers are created before the cards are moved into them.
 */
#include "celebrations/FigureAnimations.h"

#include <cmath>

#include "celebrations/HeartCurve.h"
#include "engine/core/Node.h"
#include "engine/spline/Spline.h"
#include "engine/tween/TweenManager.h"
#include "game/NewGamePage.h"
#include "game/PokerCard.h"
#include "shell/effects/CelebrationMovers.h"

namespace celebrations {

namespace {
constexpr float kRad = 3.14159265358979f / 180.f;
}

// --- SquareCardAnimation ---

void SquareCardAnimation::AnimationStart() {
  Initialize();
  // The frame uses 48 cards. The surplus is hidden before it is popped, because AnimationEnd()
  // hides just the cards still in the list.
  for (int i = 0; i < 4 && !AnimationCardsList.empty(); ++i) {
    HideCard(AnimationCardsList.back());
    AnimationCardsList.pop_back();
  }
  engine::Node** sides[4] = {&lineparent1, &lineparent2, &lineparent3, &lineparent4};
  for (engine::Node** side : sides) {
    *side = CreateParentTransform();
    (*side)->SetRotation(20);
  }
  const int n = static_cast<int>(AnimationCardsList.size());
  for (int k = 0; k < n; ++k) {
    game::PokerCard* card = AnimationCardsList[static_cast<size_t>(k)];
    engine::Vec3 to;
    float angle = 0;
    engine::Node* container = nullptr;
    // The sides take 11, 12, 12 and 13 cards and run clockwise from the upper right. On the first
    // side y falls from 120 to -180. The later sides also shorten movetime, from 0.2 to 0.15 and
    // then 0.1 s.
    if (k <= 10) {
      to = {169, 120 - 30.f * k, 0}, angle = 270, container = lineparent1;
    } else if (k <= 22) {
      to = {192 - 31.5f * (k - 11), -157, 0}, angle = 180, container = lineparent2;
    } else if (k <= 34) {
      movetime = 0.15f;
      to = {-164, -180 + 30.f * (k - 23), 0}, angle = 90, container = lineparent3;
    } else {
      movetime = 0.1f;
      to = {31.5f * (k - 35) - 187, 163, 0}, angle = 360, container = lineparent4;
    }
    RotateCard(card, angle, movetime, delay * k, container);
    MoveTo(card, to, movetime, delay * k);
  }
  // Card 47 starts at 4.7 s and takes 0.1 s, so the first pulse waits for the complete frame.
  DelayTime = 4.7f + 0.1f;
  StartDelayEffect = true;
}

// Replaces the base countdown with DelayTime. Its first two expiries, at about 4.8 and 6.0 s, each
// start a pulse; the third, at about 7.2 s, ends the celebration.
void SquareCardAnimation::Step(float dt) {
  if (!StartDelayEffect) return;
  DelayTime -= dt;
  if (DelayTime >= 0) return;
  if (EffectCount > 1) {
    StartDelayEffect = false;
    AnimationEnd();
    return;
  }
  DelayTime = 1.2f;
  ++EffectCount;
  for (int k = 0; k < static_cast<int>(AnimationCardsList.size()); ++k) {
    engine::Node* n = AnimationCardsList[static_cast<size_t>(k)]->GetNode();
    // The wave reaches card 47 after 0.94 s and is over at 1.04 s, within the 1.2 s before the
    // next expiry. The scale snaps back to 1 on completion.
    Tweens().Scale(n, 1.5f, 0.1f).SetDelay(0.02f * k).OnComplete([n] { n->SetLocalScale({1, 1, 1}); });
  }
}

void SquareCardAnimation::AnimationEnd() {
  if (effectEnd) return;
  for (game::PokerCard* card : AnimationCardsList) HideCard(card);
  HideContainers();
  if (game::NewGamePage* page = Page(); page && page->AnimationTransform) {
    engine::Node* anim = page->AnimationTransform;
    // The element is reset after the slide, not before it. The page is looked up again then, as it
    // may have gone in the meantime, and EndBase() does not wait for the slide.
    Tweens().MoveX(anim, -1000, 0.3f).OnComplete([] {
      if (game::NewGamePage* p = game::NewGamePage::Instance()) p->ResetAnimationTransform();
    });
  }
  EndBase();
}

// --- OlympicCircleAnimation ---

int OlympicCircleAnimation::RingOf(int k) { return k < 80 ? k / 20 : 4; }

engine::Vec3 OlympicCircleAnimation::RingCentre(int ring) {
  static const engine::Vec3 centres[5] = {{-202, 80, 0}, {0, 80, 0}, {202, 80, 0}, {-96, -71, 0}, {96, -71, 0}};
  return centres[ring < 0 ? 0 : ring > 4 ? 4 : ring];
}

float OlympicCircleAnimation::RingAngle(int k) {
  const int ring = RingOf(k);
  // Index of the card within its ring. Card 45 is on ring 2 with j = 5, so its angle is 90 degrees
  // and its place is (202, 180) for R = 100.
  const int j = k - 20 * ring;
  return ring == 4 ? j * (360.f / 21) : j * 18.f;
}

void OlympicCircleAnimation::AnimationStart() {
  R = 100;
  Initialize();
  TakeAllCards(true);
  engine::Node* rings[5];
  for (engine::Node*& ring : rings) ring = CreateParentTransform();
  const int n = static_cast<int>(AnimationCardsList.size());
  for (int k = 0; k < n; ++k) {
    game::PokerCard* card = AnimationCardsList[static_cast<size_t>(k)];
    const int ring = RingOf(k);
    const float theta = RingAngle(k);
    const float itemdelay = delay * (k + 1);
    const engine::Vec3 c = RingCentre(ring);
    RotateCard(card, theta, movetime, itemdelay, rings[ring]);
    MoveTo(card, {c.x + R * std::cos(theta * kRad), c.y + R * std::sin(theta * kRad), 0}, movetime, itemdelay);
    Tweens().Scale(card->GetNode(), 0.5f, movetime).SetDelay(itemdelay);
  }
  if (engine::Node* anim = Page() ? Page()->AnimationTransform : nullptr) {
    // The last card starts at 8.32 s and lands at 8.47 s, so the rings are complete before the
    // element grows.
    Tweens().Scale(anim, 1.5f, 0.5f).SetDelay(9);
    Tweens().Scale(anim, 0.f, 0.8f).SetDelay(10.1f);
  }
  AnimationTime = 10.5f;
  StartDelayEffect = true;
}

// --- WaterFallAnimation ---

void WaterFallAnimation::AnimationStart() {
  Initialize();
  lineparent2 = CreateParentTransform();
  lineparent1 = CreateParentTransform();
  game::NewGamePage* page = Page();
  const float hRoot = page ? page->RootHeight() : 1280;
  const float halfWidth = page ? page->RootWidth() / 2 : 360;
  const bool landscape = Landscape();
  const int n = static_cast<int>(AnimationCardsList.size());
  // Just group 0, the run removed last, falls; the other cards of the list stay hidden.
  for (int k = 13; k < n; ++k) HideCard(AnimationCardsList[static_cast<size_t>(k)]);
  for (int k = 0; k < 13 && k < n; ++k) {
    game::PokerCard* card = AnimationCardsList[static_cast<size_t>(k)];
    engine::Node* node = card->GetNode();
    // The height is read while the card still has its old parent; the next loop moves it into the
    // container.
    const engine::Vec3 p = node->LocalPosition();
    if (landscape && page)
      card->SetCurrentAndTarget({page->firstEndPos.x, page->firstEndPos.y, 0});
    else
      card->SetCurrentAndTarget({-280, p.y, p.z});
  }
  for (int k = 0; k < 13 && k < n; ++k) {
    game::PokerCard* card = AnimationCardsList[static_cast<size_t>(k)];
    engine::Node* node = card->GetNode();
    Into(card, lineparent1);
    node->SetAsFirstSibling();
    auto* fall = node->AddComponent<shell::CardFallAndCreate>();
    // Cards start 0.5 s apart, the last at 6 s, and the fall below uses the same delay so that
    // mover and tween begin together.
    fall->Init(4, 0.5f * k, lineparent2, !landscape, halfWidth);
    EffectList.push_back(fall);
    const float faceW = card->CardBgTransform ? card->CardBgTransform->Size().x : game::PokerCard::CommonCardSize.x;
    Tweens()
        .MoveLocalY(node, -hRoot / 2 + 120 + faceW / 2, 4)
        .SetDelay(0.5f * k)
        .SetEase(engine::Ease::OutBounce);
  }
  // An upper limit; Step() cuts it to 0.5 s once no card is running.
  AnimationTime = 100;
  StartDelayEffect = true;
}

// Looks at the cards about once a second instead of every frame. One running card is enough to
// keep the celebration going. When none is left, the base countdown ends it half a second later,
// before the next look is due.
void WaterFallAnimation::Step(float dt) {
  BaseWinAnimation::Step(dt);
  checkgameover += dt;
  if (checkgameover <= 1) return;
  checkgameover = 0;
  for (shell::CardFallAndCreate* fall : EffectList)
    if (fall->Running()) return;
  AnimationTime = 0.5f;
}

void WaterFallAnimation::AnimationEnd() {
  if (effectEnd) return;
  for (game::PokerCard* card : AnimationCardsList) HideCard(card);
  if (lineparent1) lineparent1->SetActive(false);
  if (lineparent2) lineparent2->SetActive(false);
  if (Page()) Page()->ResetAnimationTransform();
  EndBase();
}

// --- The roses ---

std::vector<engine::Vec3> TrefoilAnimation::Curve(float a) {
  std::vector<engine::Vec3> points;
  // 80 steps of 2.25 degrees cover half a turn, which is enough for a rose with an odd factor of
  // 3. The figure is shifted left by 80, so the first point for a = 400 is (320, 0).
  for (int i = 0; i < 80; ++i) {
    const float theta = 2.25f * i * kRad;
    const float r = a * std::cos(3 * theta);
    points.push_back({r * std::cos(theta) - 80, r * std::sin(theta), 0});
  }
  return points;
}

std::vector<engine::Vec3> TrefoilAnimation::Points() const { return Curve(a); }

std::vector<engine::Vec3> FourCloverAnimation::Curve(float a) {
  std::vector<engine::Vec3> points;
  // With the even factor 2 the rose needs the full turn, hence 4.5 degrees a step. A negative r
  // puts the point on the opposite side: at 90 degrees and a = 320 it is (0, -320).
  for (int i = 0; i < 80; ++i) {
    const float theta = 4.5f * i * kRad;
    const float r = a * std::cos(2 * theta);
    points.push_back({r * std::cos(theta), r * std::sin(theta), 0});
  }
  return points;
}

std::vector<engine::Vec3> FourCloverAnimation::Points() const { return Curve(a); }

void RoseAnimation::AnimationStart() {
  Initialize();
  // Must come before Points(), which reads this size.
  if (auto* trefoil = dynamic_cast<TrefoilAnimation*>(this)) trefoil->a = Landscape() ? 320 : 400;
  lineparent = CreateParentTransform();
  std::vector<engine::Vec3> points = Points();
  points.push_back(StockPoint());
  const int n = static_cast<int>(AnimationCardsList.size());
  for (int k = n - 1; k >= 0; --k) {
    game::PokerCard* card = AnimationCardsList[static_cast<size_t>(k)];
    Into(card, lineparent);
    engine::Node* node = card->GetNode();
    // Card 0 leaves first although the loop runs backwards. Each card becomes the last sibling
    // when its own path starts, not when it is queued.
    PathCard(card, points, PathTime()).SetDelay(0.1f * k).OnStart([node] { node->SetAsLastSibling(); });
  }
  // Card 51 starts at 5.1 s, so a path of 3 s is over at 8.1 s and the end comes at 8.5 s.
  Timer(lineparent, 0.2f, [this] { AnimationEnd(); }).SetDelay(52 * 0.1f + PathTime() + 0.1f);
}

// --- HeartAnimation ---

void HeartAnimation::AnimationStart() {
  Initialize();
  lineparent = CreateParentTransform();
  game::NewGamePage* page = Page();
  engine::Node* curve = LoadHeartCurve(*GetWorld(), page && page->AnimationTransform ? page->AnimationTransform : GetNode());
  curve_ = curve;
  spline = curve->GetComponent<engine::SplinePath>();
  std::vector<engine::Vec3> points;
  // Samples the curve backwards, from 51/52 down to 0, giving one point for each of the 52 cards.
  for (int x = 1; x <= 52; ++x) points.push_back(spline->GetPosition(1 - x / 52.f));
  const int n = static_cast<int>(AnimationCardsList.size());
  for (int k = n - 1; k >= 0; --k) {
    game::PokerCard* card = AnimationCardsList[static_cast<size_t>(k)];
    Into(card, lineparent);
    engine::Node* node = card->GetNode();
    node->AddComponent<shell::HeartImageMove>()->Init(k, points, 1.1f);
    // Brings card k to point k; the modulo keeps the index inside the 52 points for longer lists.
    Tweens().Move(node, points[static_cast<size_t>(k % 52)], 1);
  }
  Timer(lineparent, 0.2f, [this] { AnimationEnd(); }).SetDelay(52 * 0.1f + 1);
}

void HeartAnimation::DestroyAllData() {
  // The curve's node is held weakly, as it may already be gone. The spline belongs to that node,
  // so its pointer is cleared with it. The base call comes last because it destroys this
  // component.
  if (engine::Node* c = curve_.Get()) c->Destroy();
  spline = nullptr;
  BaseWinAnimation::DestroyAllData();
}

}  // namespace celebrations
