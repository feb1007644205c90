#pragma once
// The common machinery of a win celebration. A celebration is a component
// attached to the page's root when the eighth run has gone: it takes the 104
// removed cards from the page (the 52 of the last four runs to animate, the
// other 52 hidden), moves them in containers under the page's animation
// element, ends by itself or at the first touch, lets the win flow go on
// (NewGamePage::WinGame) and destroys every card 12 s after its end.
//
// Card k of a celebration is entry k of AnimationCardsList: removed card
// 103 - k, so entries 13g..13g+12 are one removed run (group g), the run
// removed last first.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {
class Node;
class TweenManager;
}  // namespace engine

namespace game {
class NewGamePage;
class PokerCard;
}  // namespace game

namespace celebrations {

class BaseWinAnimation : public engine::Component {
 public:
  std::vector<game::PokerCard*> AnimationCardsList;
  float AnimationTime = 0;
  float destoryDelay = 12;
  bool effectEnd = false;
  bool gameover = false;
  std::vector<game::PokerCard*> NoEffectCards;
  float R = 90;
  bool StartDelayEffect = false;

  // Takes the removed cards from the page (see the header comment).
  virtual void Initialize();
  // Starts the celebration; every celebration calls Initialize() first.
  virtual void AnimationStart();
  // Destroys the containers with their cards, the hidden cards and the component.
  virtual void DestroyAllData();
  // Ends the celebration once: completes and hides the cards, resets the
  // animation element, hides the containers, then EndBase().
  virtual void AnimationEnd();
  // Per frame: counts AnimationTime down while StartDelayEffect is set.
  virtual void Step(float dt);

  // A new container under the animation element, at rest (position 0,
  // scale 1, no rotation).
  engine::Node* CreateParentTransform();

  void Update() final;
  void OnDestroy() override;

  // The celebration's number in the catalogue (0..14) and its name.
  virtual int Number() const = 0;
  virtual const char* Name() const = 0;
  // Containers made so far (tests, the state answer).
  std::vector<engine::Node*> Containers() const;

 protected:
  // The base part of every end: hides the cards kept back, marks the end and
  // lets the win flow go on.
  void EndBase();
  // Completes every running tween of a card (its node, its parts and its
  // own tweens) and optionally hides it.
  void CompleteCard(game::PokerCard* card);
  void HideCard(game::PokerCard* card);
  void HideContainers();
  // Puts all 104 cards into AnimationCardsList and empties NoEffectCards.
  void TakeAllCards(bool show);

  // Re-parents a card into `container`, keeping its place on the screen.
  static void Into(game::PokerCard* card, engine::Node* container);
  // MoveTo of the card (out-quad, unscaled time, no re-parenting).
  static void MoveTo(game::PokerCard* card, engine::Vec3 to, float time, float delay);
  // Turns the card to `degrees` over `time` after `delay` (scaled time);
  // when the turn starts the card goes into `container` (if any).
  engine::TweenHandle RotateCard(game::PokerCard* card, float degrees, float time, float delay,
                                 engine::Node* container);
  // A path of the card's node from its present position; the card's stored
  // position follows the node.
  engine::TweenHandle PathCard(game::PokerCard* card, std::vector<engine::Vec3> points, float time,
                               bool curve = false);
  // Stops every tween of the card without completing it; its stored position
  // becomes the place where it stopped.
  void StopCard(game::PokerCard* card);
  // A timer: a tween of the node's depth scale to 1, used for its completion.
  engine::TweenHandle Timer(engine::Node* node, float seconds, std::function<void()> then);
  // Runs `then` once the card motion of `delay` + `time` (unscaled) is over,
  // unless the celebration has ended by then.
  void AfterMove(float delay, float time, std::function<void()> then);
  // Runs `then` unless the celebration has ended.
  std::function<void()> Guarded(std::function<void()> then);

  // The stock's button in the animation element's local space.
  engine::Vec3 StockPoint() const;
  // Every card flies back to the stock in 1 s, each group's cards 0.02 s apart;
  // the celebration ends when the last card lands.
  void FlyAllToStock();
  // Each group of 13 gathers at target(group) inside `parent`, groups 0.35 s and
  // cards 0.02 s apart, last group first; `then` runs when card 51 has landed.
  void GatherGroups(engine::Node* parent, const std::function<engine::Vec3(int)>& target, std::function<void()> then);
  // Reference screen of the present orientation (720 x 1280 or 1280 x 720).
  engine::Vec2 ReferenceSize() const;
  bool Landscape() const;
  int RandomInt(int minInclusive, int maxExclusive) const;
  float RandomReal(float min, float max) const;

  engine::TweenManager& Tweens() const;
  game::NewGamePage* Page() const;

  std::vector<engine::Weak<engine::Node>> containers_;

 private:
  // Every card the celebration took, so that none outlives it.
  std::vector<engine::Weak<engine::Node>> taken_;
  bool ending_ = false;
  bool destroyed_ = false;
};

}  // namespace celebrations
