/*
 * Gives the win celebrations their common course: it takes the removed cards from the game page,
 * lets an effect play with them and then passes control to the page's WinGame. Initialize splits
 * the cards into those an effect animates and those that stay hidden. Update watches for the end,
 * which comes by timer, by touch or by a change of orientation, and leads through AnimationEnd to
 * EndBase; ending_ and effectEnd make this happen once. After a further delay DestroyAllData
 * removes cards, containers and the component. The remaining helpers move, turn and time cards,
 * and the timed callbacks go through Guarded, so a late one does nothing.
 */
#include "celebrations/BaseWinAnimation.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/input/PointerInput.h"
#include "engine/platform/Random.h"
#include "engine/tween/TweenManager.h"
#include "game/NewGamePage.h"
#include "game/PhoneScreenChange.h"
#include "game/PokerCard.h"
#include "game/ScaleCheck.h"

namespace celebrations {

game::NewGamePage* BaseWinAnimation::Page() const { return game::NewGamePage::Instance(); }

engine::TweenManager& BaseWinAnimation::Tweens() const { return GetWorld()->Service<engine::TweenManager>(); }

void BaseWinAnimation::Initialize() {
  game::NewGamePage* page = Page();
  if (!page) return;
  auto& removed = page->CollectionCardsList_1;
  AnimationCardsList.clear();
  AnimationCardsList.reserve(52);
  NoEffectCards.clear();
  NoEffectCards.reserve(52);
  const int n = static_cast<int>(removed.size());
  // Both lists are filled from the back of the pile. With 104 cards, indexes 103 down to 52 are
  // animated and 51 down to 0 are set aside. With 52 cards or fewer, AnimationCardsList stays
  // empty.
  for (int i = n - 1; i >= 52 && i >= 0; --i) AnimationCardsList.push_back(removed[static_cast<size_t>(i)]);
  for (int i = std::min(n, 52) - 1; i >= 0; --i) NoEffectCards.push_back(removed[static_cast<size_t>(i)]);
  for (game::PokerCard* card : removed) {
    taken_.emplace_back(card->GetNode());
    // The one-frame swell after a move would undo the celebrations' scales.
    if (card->ScaleCheck_) card->ScaleCheck_->SetEnabled(false);
  }
  // The pile shows only the top card of each run; the celebration shows its 52.
  for (game::PokerCard* card : AnimationCardsList) card->GetNode()->SetActive(true);
  for (game::PokerCard* card : NoEffectCards) card->GetNode()->SetActive(false);
  // From here on the celebration, not the page, answers for these cards. A second Initialize would
  // find the pile empty and clear both lists.
  removed.clear();
}

void BaseWinAnimation::AnimationStart() { Initialize(); }

// Appends the set-aside cards, so with a full pile they take indexes 52-103. They leave
// NoEffectCards, as a card in both lists would be handled twice at the end.
void BaseWinAnimation::TakeAllCards(bool show) {
  for (game::PokerCard* card : NoEffectCards) {
    if (show) card->GetNode()->SetActive(true);
    AnimationCardsList.push_back(card);
  }
  NoEffectCards.clear();
}

engine::Node* BaseWinAnimation::CreateParentTransform() {
  game::NewGamePage* page = Page();
  engine::Node* parent = page && page->AnimationTransform ? page->AnimationTransform : GetNode();
  // A bare copy of the deal layer: same size and anchors, no cards.
  engine::Node* layer = page ? page->DealCardsStorageTransform : nullptr;
  engine::Node* c = parent->CreateChild(layer ? layer->Name() + "(Clone)" : "Container");
  if (layer) {
    c->SetAnchors(layer->AnchorMin(), layer->AnchorMax());
    c->SetPivot(layer->Pivot());
    c->SetSizeDelta(layer->SizeDelta());
  }
  c->SetLocalPosition({0, 0, 0});
  c->SetLocalScale({1, 1, 1});
  c->SetRotation(0);
  // Held weakly, so Containers() can leave out a container that has been destroyed in the
  // meantime.
  containers_.emplace_back(c);
  return c;
}

std::vector<engine::Node*> BaseWinAnimation::Containers() const {
  std::vector<engine::Node*> out;
  for (auto& w : containers_)
    if (engine::Node* n = w.Get()) out.push_back(n);
  return out;
}

void BaseWinAnimation::Update() {
  if (destroyed_ || !GetWorld()) return;
  const float dt = GetWorld()->GetClock().DeltaTime();
  Step(dt);
  // A window reshaped into the other orientation ends it as well: its figure
  // is laid out for the old shape, and the win panel that follows is laid
  // out for the new one once rotation is allowed again.
  if (!effectEnd && game::PhoneScreenChange::startCheck) {
    // 0 means no orientation is wanted; 3 and above counts as landscape. Wanting 4 on a portrait
    // page therefore ends the celebration, wanting 1 does not.
    const int wanted = game::PhoneScreenChange::WantedOrientation();
    if (wanted != 0 && (wanted >= 3) != Landscape()) AnimationEnd();
  }
  // Any touch ends the celebration at once.
  if (!gameover) {
    auto* input = GetWorld()->FindService<engine::PointerInput>();
    if (input && (input->IsPointerDown(engine::PointerInput::kMouse) || input->IsPointerDown(0))) {
      // Set before the end is called, so holding the finger down does not trigger it again next
      // frame.
      gameover = true;
      AnimationEnd();
    }
  }
  // Starts counting in the same frame in which the end was reached. destroyed_ is tested again
  // because the calls above may have changed it.
  if (effectEnd && !destroyed_) {
    destoryDelay -= dt;
    if (destoryDelay < 0) DestroyAllData();
  }
}

void BaseWinAnimation::Step(float dt) {
  if (!StartDelayEffect) return;
  AnimationTime -= dt;
  if (AnimationTime < 0) {
    StartDelayEffect = false;
    AnimationEnd();
  }
}

// Jumps to the final state, unlike StopCard. Turns made by RotateCard are targeted at the card, so
// they are completed separately from the card's own motions.
void BaseWinAnimation::CompleteCard(game::PokerCard* card) {
  if (!card) return;
  engine::TweenManager& tw = Tweens();
  tw.Complete(card);
  card->CompleteMotions();
}

void BaseWinAnimation::HideCard(game::PokerCard* card) {
  if (card) card->GetNode()->SetActive(false);
}

void BaseWinAnimation::HideContainers() {
  for (engine::Node* c : Containers()) c->SetActive(false);
}

void BaseWinAnimation::AnimationEnd() {
  if (effectEnd || ending_) return;
  // Set before the cards are completed: completing a motion can fire its callback, and Guarded
  // drops that callback once ending_ is true.
  ending_ = true;
  for (game::PokerCard* card : AnimationCardsList) {
    CompleteCard(card);
    HideCard(card);
  }
  if (Page()) Page()->ResetAnimationTransform();
  HideContainers();
  EndBase();
}

void BaseWinAnimation::EndBase() {
  if (effectEnd) return;
  ending_ = true;
  for (game::PokerCard* card : NoEffectCards) HideCard(card);
  // Set before WinGame, so a call that comes back here from the page returns at once.
  effectEnd = true;
  if (game::NewGamePage* page = Page()) page->WinGame();
}

void BaseWinAnimation::DestroyAllData() {
  if (destroyed_) return;
  destroyed_ = true;
  for (engine::Node* c : Containers()) c->Destroy();
  containers_.clear();
  for (game::PokerCard* card : NoEffectCards) card->GetNode()->Destroy();
  NoEffectCards.clear();
  // Cards a celebration left outside its containers go too.
  for (auto& w : taken_)
    if (engine::Node* n = w.Get()) n->Destroy();
  taken_.clear();
  AnimationCardsList.clear();
  Destroy();
}

void BaseWinAnimation::OnDestroy() {
  // Destroyed with the scene: the cards go with it; nothing to hand back.
  destroyed_ = true;
}

void BaseWinAnimation::Into(game::PokerCard* card, engine::Node* container) {
  if (!card || !container) return;
  engine::Node* n = card->GetNode();
  if (n->Parent() != container) n->SetParent(container, true);
  // The local position means something else under a new parent, so the card's own record of it is
  // refreshed; otherwise it would still hold coordinates of the old one.
  card->SetCurrentPosition(n->LocalPosition());
}

void BaseWinAnimation::MoveTo(game::PokerCard* card, engine::Vec3 to, float time, float delay) {
  if (card) card->MoveTo(to, 0, time, delay, false, -1);
}

// The card must not be null. It enters the container only when the turn starts, after the delay,
// and stays in its old layer until then. If the container is gone by that time, the card just
// turns where it is.
engine::TweenHandle BaseWinAnimation::RotateCard(game::PokerCard* card, float degrees, float time, float delay,
                                                 engine::Node* container) {
  engine::Node* n = card->GetNode();
  engine::Weak<engine::Node> into(container);
  // Made for the card component, so that the card's MoveTo (which completes
  // the tweens of its node) leaves the turn running.
  return Tweens()
      .Float(
          card, [n] { return n->Rotation(); }, [n](float v) { n->SetRotation(v); }, degrees, time)
      .SetDelay(delay)
      .SetTarget(card)
      .OnStart([card, into] {
        if (engine::Node* c = into.Get()) Into(card, c);
      });
}

engine::TweenHandle BaseWinAnimation::PathCard(game::PokerCard* card, std::vector<engine::Vec3> points, float time,
                                               bool curve) {
  engine::Node* n = card->GetNode();
  // The path moves the node directly, so each update copies the position to the card, which would
  // otherwise still record the place where the path began.
  auto follow = [card, n] { card->SetCurrentPosition(n->LocalPosition()); };
  return Tweens()
      .PathLocal(n, std::move(points), time, curve ? engine::PathType::CatmullRom : engine::PathType::Linear)
      .OnUpdate(follow);
}

// Leaves the card where it is now. Both targets are needed: the node for its movement, the card
// for turns from RotateCard.
void BaseWinAnimation::StopCard(game::PokerCard* card) {
  if (!card) return;
  engine::TweenManager& tw = Tweens();
  engine::Node* n = card->GetNode();
  tw.Kill(n);
  tw.Kill(card);
  card->SetCurrentPosition(n->LocalPosition());
}

// Uses a tween of the z scale to 1 as a clock. On a container made here that scale is already 1,
// so nothing visible changes.
engine::TweenHandle BaseWinAnimation::Timer(engine::Node* node, float seconds, std::function<void()> then) {
  return Tweens().ScaleZ(node, 1, seconds).OnComplete(Guarded(std::move(then)));
}

// The callback runs only while the component exists and the end has not begun. An empty function
// is accepted and does nothing.
std::function<void()> BaseWinAnimation::Guarded(std::function<void()> then) {
  engine::Weak<BaseWinAnimation> self(this);
  return [self, then = std::move(then)] {
    BaseWinAnimation* me = self.Get();
    if (me && !me->effectEnd && !me->ending_ && then) then();
  };
}

void BaseWinAnimation::AfterMove(float delay, float time, std::function<void()> then) {
  Tweens().DelayedCall(delay + time, Guarded(std::move(then)), this, engine::TimeMode::Unscaled);
}

// Gives the button's place in AnimationTransform's coordinates, or zero if the page, the button or
// the layer is missing.
engine::Vec3 BaseWinAnimation::StockPoint() const {
  game::NewGamePage* page = Page();
  if (!page || !page->btnResetBackCards || !page->AnimationTransform) return {};
  const engine::Vec3 w = page->btnResetBackCards->WorldPosition();
  const engine::Vec2 local = page->AnimationTransform->WorldToLocal({w.x, w.y});
  return {local.x, local.y, 0};
}

void BaseWinAnimation::FlyAllToStock() {
  const engine::Vec3 stock = StockPoint();
  for (int k = 0; k < static_cast<int>(AnimationCardsList.size()); ++k) {
    game::PokerCard* card = AnimationCardsList[static_cast<size_t>(k)];
    // Staggers each run of 13 from 0 to 0.24 s. Card 51 has 51 % 13 = 12, the longest delay, so
    // AnimationEnd comes at 1.24 s, when all have arrived. This needs at least 52 cards in the
    // list.
    const float d = 0.02f * (k % 13);
    StopCard(card);
    MoveTo(card, stock, 1, d);
    if (k == 51) AfterMove(d, 1, [this] { AnimationEnd(); });
  }
}

void BaseWinAnimation::GatherGroups(engine::Node* parent, const std::function<engine::Vec3(int)>& target,
                                    std::function<void()> then) {
  for (int g = 3; g >= 0; --g)
    for (int k = 13 * g + 12; k >= 13 * g; --k) {
      if (k >= static_cast<int>(AnimationCardsList.size()) || !AnimationCardsList[static_cast<size_t>(k)]) continue;
      game::PokerCard* card = AnimationCardsList[static_cast<size_t>(k)];
      Into(card, parent);
      // Card 51 (group 3, place 12) waits 1.05 + 0.24 = 1.29 s, longer than any other, so its
      // arrival at 2.29 s means all four groups are gathered and then may run.
      const float d = 0.35f * g + 0.02f * (k - 13 * g);
      MoveTo(card, target(g), 1, d);
      if (k == 51) AfterMove(d, 1, then);
    }
}

bool BaseWinAnimation::Landscape() const { return Page() && Page()->IsLandscape(); }

engine::Vec2 BaseWinAnimation::ReferenceSize() const {
  return Landscape() ? game::NewGamePage::LandscapeScreen : game::NewGamePage::PortraitScreen;
}

int BaseWinAnimation::RandomInt(int minInclusive, int maxExclusive) const {
  auto* rng = GetWorld() ? GetWorld()->FindService<engine::Random>() : nullptr;
  // Without a random service the result is fixed at the lower bound; RandomReal takes the middle
  // of its range instead.
  return rng ? rng->Range(minInclusive, maxExclusive) : minInclusive;
}

float BaseWinAnimation::RandomReal(float min, float max) const {
  auto* rng = GetWorld() ? GetWorld()->FindService<engine::Random>() : nullptr;
  return rng ? rng->Range(min, max) : (min + max) * 0.5f;
}

}  // namespace celebrations
