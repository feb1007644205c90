/*
 * Moves one two-sided card by tweens and pointer events. home_ is the resting place that both
 * MoveHome and the release aim at, so a move ordered while the card is held takes effect when it
 * is let go. Press, drag and release share lifted_ and grab_, and a drag relies on the offset the
 * press recorded.
 */
#include "app/demo/DemoCard.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"

namespace quenby {

using engine::Node;
using engine::TweenManager;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kLiftScale = 1.08f;

Node* Picture(Node* card, const char* name, engine::SpritePtr sprite, Vec2 size) {
  Node* n = card->CreateChild(name);
  n->SetSizeDelta(size);
  n->AddComponent<engine::Image>(std::move(sprite));
  return n;
}

}  // namespace

DemoCard* DemoCard::Create(Node* parent, const std::string& name, engine::SpritePtr back, engine::SpritePtr face,
                           Vec2 size) {
  Node* n = parent->CreateChild(name);
  n->SetSizeDelta(size);
  Picture(n, "Back", std::move(back), size);
  Picture(n, "Face", std::move(face), size)->SetActive(false);
  return n->AddComponent<DemoCard>();
}

Node* DemoCard::Back() const { return GetNode()->Find("Back"); }
Node* DemoCard::Face() const { return GetNode()->Find("Face"); }

void DemoCard::MoveHome(Vec3 home, float duration, float delay) {
  home_ = home;
  if (lifted_) return;  // it goes home when released
  Node* n = GetNode();
  if (duration <= 0 && delay <= 0) {
    // A glide still running would carry the card away from the place set next, so it is ended
    // first.
    TweenManager::Of(n)->Kill(n);
    n->SetLocalPosition(home);
    return;
  }
  TweenManager::Of(n)->MoveLocal(n, home, duration).SetDelay(delay).SetUpdate(true);
}

void DemoCard::FlipUp(float delay) {
  if (faceUp_) return;
  // Set before the tween starts, so a second call during the delay does nothing and IsFaceUp
  // answers true before the face is visible.
  faceUp_ = true;
  Node* back = Back();
  Node* face = Face();
  TweenManager* tweens = TweenManager::Of(GetNode());
  // The callback runs only after the delay and the first half, when either node may be gone.
  engine::Weak<Node> faceRef(face), backRef(back);
  tweens->ScaleX(back, 0, kFlipHalf).SetDelay(delay).SetUpdate(true).OnComplete([tweens, faceRef, backRef] {
    Node* f = faceRef.Get();
    if (Node* b = backRef.Get()) b->SetActive(false);
    if (!f) return;
    f->SetLocalScale({0, 1, 1});
    f->SetActive(true);
    tweens->ScaleX(f, 1, kFlipHalf).SetUpdate(true);
  });
}

void DemoCard::OnPointerDown(const engine::PointerEvent& e) {
  Node* n = GetNode();
  lifted_ = true;
  if (Node* parent = n->Parent()) {
    const Vec2 at = parent->WorldToLocal(e.position);
    const Vec3 p = n->LocalPosition();
    // With the card at x 100 and the pointer at 90 the offset is 10; dragging to 150 then puts the
    // card at 160.
    grab_ = {p.x - at.x, p.y - at.y};
  }
  TweenManager::Of(n)->Kill(n);
  n->SetAsLastSibling();
  n->SetLocalScale({kLiftScale, kLiftScale, 1});
}

void DemoCard::OnDrag(const engine::PointerEvent& e) {
  Node* n = GetNode();
  Node* parent = n->Parent();
  if (!parent) return;
  // The card keeps the spot where it was taken under the pointer.
  const Vec2 at = parent->WorldToLocal(e.position);
  n->SetLocalPosition({at.x + grab_.x, at.y + grab_.y, n->LocalPosition().z});
}

void DemoCard::OnPointerUp(const engine::PointerEvent&) {
  Node* n = GetNode();
  lifted_ = false;
  TweenManager* tweens = TweenManager::Of(n);
  tweens->MoveLocal(n, home_, kGlide).SetUpdate(true);
  tweens->Scale(n, 1.f, kGlide).SetUpdate(true);
}

}  // namespace quenby
