/*
 * Creates tweens for nodes, graphics and free values, and advances them once per frame. Factories
 * wrap a getter and setter, or a path, jump or call tween, and hand it to Start, which queues it
 * in pending_ and returns a weak handle. Update moves the queue into tweens_, advances each
 * eligible tween by scaled or unscaled time, then erases the ended and nested ones. The lists hold
 * shared ownership, so a top-level tween lives until that erase. Lookups walk both lists, because
 * a tween may be killed or completed before its first update.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// V is named explicitly at each call, which lets plain lambdas convert to the std::function
// parameters. It must be one of the types instantiated at the end of Tweeners.cpp.
template <class V>
std::shared_ptr<Tween> MakeValue(std::function<V()> get, std::function<void(V)> set, V to) {
  return std::make_shared<ValueTween<V>>(std::move(get), std::move(set), to);
}

}  // namespace

TweenManager::TweenManager() {
  tweens_.reserve(256);
  pending_.reserve(64);
}

TweenManager::~TweenManager() = default;

// A null node, a node outside a world and a world without the service all give nullptr and the
// same log message.
TweenManager* TweenManager::Of(const Node* node) {
  TweenManager* m = node && node->GetWorld() ? node->GetWorld()->FindService<TweenManager>() : nullptr;
  if (!m) Log::Error("tween: no TweenManager registered in this world");
  return m;
}

// Overwrites the duration and target of the tween it is given, so a custom tween gets both here
// and not from its own set-up. A negative duration becomes 0, which finishes as soon as the delay
// has run out. The start value is not read yet; that waits for Startup.
TweenHandle TweenManager::Start(std::shared_ptr<Tween> tween, float duration, TargetRef target) {
  if (!tween) return {};
  tween->duration_ = duration > 0 ? duration : 0;
  tween->target_ = target;
  // Taken before the move below, which leaves the shared pointer empty.
  std::weak_ptr<Tween> weak = tween;
  pending_.push_back(std::move(tween));
  return TweenHandle(std::move(weak));
}

// ---- moves ----

TweenHandle TweenManager::MoveLocal(Node* n, Vec3 to, float d) {
  if (!n) return {};
  return Start(MakeValue<Vec3>([n] { return n->LocalPosition(); }, [n](Vec3 v) { n->SetLocalPosition(v); }, to), d, n);
}
// Each write reads the whole position again and replaces x alone. MoveLocalX and MoveLocalY can
// therefore run together on one node, each putting back the other's latest value. The other
// single-axis factories work the same way.
TweenHandle TweenManager::MoveLocalX(Node* n, float x, float d) {
  if (!n) return {};
  return Start(MakeValue<float>([n] { return n->LocalPosition().x; },
                                [n](float v) {
                                  Vec3 p = n->LocalPosition();
                                  p.x = v;
                                  n->SetLocalPosition(p);
                                },
                                x),
               d, n);
}
TweenHandle TweenManager::MoveLocalY(Node* n, float y, float d) {
  if (!n) return {};
  return Start(MakeValue<float>([n] { return n->LocalPosition().y; },
                                [n](float v) {
                                  Vec3 p = n->LocalPosition();
                                  p.y = v;
                                  n->SetLocalPosition(p);
                                },
                                y),
               d, n);
}
TweenHandle TweenManager::MoveLocalZ(Node* n, float z, float d) {
  if (!n) return {};
  return Start(MakeValue<float>([n] { return n->LocalPosition().z; },
                                [n](float v) {
                                  Vec3 p = n->LocalPosition();
                                  p.z = v;
                                  n->SetLocalPosition(p);
                                },
                                z),
               d, n);
}
// Interpolates in world space, so when the parent moves during the tween, each write still puts
// the node on the line between the two world points.
TweenHandle TweenManager::Move(Node* n, Vec3 to, float d) {
  if (!n) return {};
  return Start(MakeValue<Vec3>([n] { return n->WorldPosition(); }, [n](Vec3 v) { n->SetWorldPosition(v); }, to), d, n);
}
TweenHandle TweenManager::MoveX(Node* n, float x, float d) {
  if (!n) return {};
  return Start(MakeValue<float>([n] { return n->WorldPosition().x; },
                                [n](float v) {
                                  Vec3 p = n->WorldPosition();
                                  p.x = v;
                                  n->SetWorldPosition(p);
                                },
                                x),
               d, n);
}
TweenHandle TweenManager::MoveY(Node* n, float y, float d) {
  if (!n) return {};
  return Start(MakeValue<float>([n] { return n->WorldPosition().y; },
                                [n](float v) {
                                  Vec3 p = n->WorldPosition();
                                  p.y = v;
                                  n->SetWorldPosition(p);
                                },
                                y),
               d, n);
}
TweenHandle TweenManager::MoveAnchored(Node* n, Vec2 to, float d) {
  if (!n) return {};
  return Start(MakeValue<Vec2>([n] { return n->AnchoredPosition(); }, [n](Vec2 v) { n->SetAnchoredPosition(v); }, to),
               d, n);
}
// Vec2 is rebuilt in place here, with the present y passed through unchanged.
TweenHandle TweenManager::MoveAnchoredX(Node* n, float x, float d) {
  if (!n) return {};
  return Start(MakeValue<float>([n] { return n->AnchoredPosition().x; },
                                [n](float v) { n->SetAnchoredPosition({v, n->AnchoredPosition().y}); }, x),
               d, n);
}
TweenHandle TweenManager::MoveAnchoredY(Node* n, float y, float d) {
  if (!n) return {};
  return Start(MakeValue<float>([n] { return n->AnchoredPosition().y; },
                                [n](float v) { n->SetAnchoredPosition({n->AnchoredPosition().x, v}); }, y),
               d, n);
}

// ---- scale and rotation ----

TweenHandle TweenManager::Scale(Node* n, Vec3 to, float d) {
  if (!n) return {};
  return Start(MakeValue<Vec3>([n] { return n->LocalScale(); }, [n](Vec3 v) { n->SetLocalScale(v); }, to), d, n);
}
// The null check is left to the vector overload.
TweenHandle TweenManager::Scale(Node* n, float s, float d) { return Scale(n, Vec3{s, s, s}, d); }
TweenHandle TweenManager::ScaleX(Node* n, float x, float d) {
  if (!n) return {};
  return Start(MakeValue<float>([n] { return n->LocalScale().x; },
                                [n](float v) {
                                  Vec3 s = n->LocalScale();
                                  s.x = v;
                                  n->SetLocalScale(s);
                                },
                                x),
               d, n);
}
TweenHandle TweenManager::ScaleY(Node* n, float y, float d) {
  if (!n) return {};
  return Start(MakeValue<float>([n] { return n->LocalScale().y; },
                                [n](float v) {
                                  Vec3 s = n->LocalScale();
                                  s.y = v;
                                  n->SetLocalScale(s);
                                },
                                y),
               d, n);
}
TweenHandle TweenManager::ScaleZ(Node* n, float z, float d) {
  if (!n) return {};
  return Start(MakeValue<float>([n] { return n->LocalScale().z; },
                                [n](float v) {
                                  Vec3 s = n->LocalScale();
                                  s.z = v;
                                  n->SetLocalScale(s);
                                },
                                z),
               d, n);
}
// Takes the numeric way between the angles, not the shortest turn. If Rotation() reads 350, a
// target of 10 turns back through 340 degrees, while 370 goes forward by 20.
TweenHandle TweenManager::RotateZ(Node* n, float degrees, float d) {
  if (!n) return {};
  return Start(MakeValue<float>([n] { return n->Rotation(); }, [n](float v) { n->SetRotation(v); }, degrees), d, n);
}

// ---- colour ----

TweenHandle TweenManager::Fade(Graphic* g, float alpha, float d) {
  if (!g) return {};
  return Start(MakeValue<float>([g] { return g->Alpha(); }, [g](float v) { g->SetAlpha(v); }, alpha), d, g);
}
TweenHandle TweenManager::ColorTo(Graphic* g, Color to, float d) {
  if (!g) return {};
  return Start(MakeValue<Color>([g] { return g->GetColor(); }, [g](Color v) { g->SetColor(v); }, to), d, g);
}

// ---- generic ----

TweenHandle TweenManager::Float(TargetRef target, std::function<float()> get, std::function<void(float)> set,
                                float to, float d) {
  return Start(MakeValue<float>(std::move(get), std::move(set), to), d, target);
}
TweenHandle TweenManager::Vector(TargetRef target, std::function<Vec3()> get, std::function<void(Vec3)> set,
                                 Vec3 to, float d) {
  return Start(MakeValue<Vec3>(std::move(get), std::move(set), to), d, target);
}

// ---- paths, jumps, calls, sequences ----

TweenHandle TweenManager::PathLocal(Node* n, std::vector<Vec3> points, float d, PathType type) {
  if (!n) return {};
  return Start(std::make_shared<PathTween>(n, std::move(points), type, Space::Local), d, n);
}
TweenHandle TweenManager::Path(Node* n, std::vector<Vec3> points, float d, PathType type) {
  if (!n) return {};
  return Start(std::make_shared<PathTween>(n, std::move(points), type, Space::World), d, n);
}
TweenHandle TweenManager::JumpLocal(Node* n, Vec3 to, float power, int jumps, float d) {
  if (!n) return {};
  return Start(std::make_shared<JumpTween>(n, to, power, jumps, Space::Local), d, n);
}
TweenHandle TweenManager::Jump(Node* n, Vec3 to, float power, int jumps, float d) {
  if (!n) return {};
  return Start(std::make_shared<JumpTween>(n, to, power, jumps, Space::World), d, n);
}

TweenHandle TweenManager::DelayedCall(float delay, std::function<void()> f, TargetRef owner, TimeMode mode) {
  TweenHandle h = Start(std::make_shared<CallTween>(std::move(f)), 0, owner);
  h.SetDelay(delay).SetUpdate(mode);
  return h;
}

// Queues the sequence without going through Start, so it has no target, and lookups by target miss
// it until SetTarget is called.
SequenceHandle TweenManager::CreateSequence() {
  auto s = std::make_shared<Sequence>();
  std::weak_ptr<Tween> weak = s;
  pending_.push_back(std::move(s));
  return SequenceHandle(std::move(weak));
}

// ---- lookups ----

template <class F>
void TweenManager::ForEachOf(const void* target, F&& f) const {
  if (!target) return;
  // Index loops: completing a tween may start new ones (appended to pending_).
  for (const auto* list : {&tweens_, &pending_}) {
    const size_t n = list->size();
    for (size_t i = 0; i < n && i < list->size(); ++i) {
      // A copy, not a reference: f may append to pending_, and a reallocation would leave a
      // reference dangling.
      std::shared_ptr<Tween> t = (*list)[i];
      if (t->nested_ || !t->IsActive() || t->Target().Id() != target) continue;
      f(t);
    }
  }
}

// Returns how many top-level tweens were ended. A plain kill only sets the flag, so the lists keep
// their size and this can be called from a callback while Update walks them.
int TweenManager::Kill(const void* target, bool complete) {
  int count = 0;
  ForEachOf(target, [&](const std::shared_ptr<Tween>& t) {
    if (!t->IsActive()) return;
    ++count;
    if (complete) t->CompleteNow();
    else t->killed_ = true;
  });
  return count;
}

int TweenManager::Complete(const void* target) { return Kill(target, true); }

// Unlike ForEachOf, this also requires a living target. A paused tween or one still in its delay
// counts as tweening.
bool TweenManager::IsTweening(const void* target) const {
  // Only reads, so no tween can start meanwhile: the lists are walked as
  // they are, without holding each tween (asked for many cards a frame).
  if (!target) return false;
  for (const auto* list : {&tweens_, &pending_})
    for (const std::shared_ptr<Tween>& t : *list)
      if (!t->nested_ && t->IsActive() && t->Target().Id() == target && t->Target().Alive()) return true;
  return false;
}

std::vector<TweenHandle> TweenManager::TweensOf(const void* target) const {
  std::vector<TweenHandle> out;
  // Each handle is built as a weak reference, so keeping the result does not prolong a tween's
  // life.
  ForEachOf(target, [&](const std::shared_ptr<Tween>& t) { out.emplace_back(t); });
  return out;
}

// Has its own walk because ForEachOf returns at once for a null target, and tweens without a
// target must be reached here as well.
void TweenManager::KillAll(bool complete) {
  for (const auto* list : {&tweens_, &pending_}) {
    const size_t n = list->size();
    for (size_t i = 0; i < n && i < list->size(); ++i) {
      std::shared_ptr<Tween> t = (*list)[i];
      if (t->nested_ || !t->IsActive()) continue;
      if (complete) t->CompleteNow();
      else t->killed_ = true;
    }
  }
}

int TweenManager::ActiveCount() const {
  int n = 0;
  for (const auto* list : {&tweens_, &pending_})
    for (const auto& t : *list)
      if (!t->nested_ && t->IsActive() && !(t->Target().IsSet() && !t->Target().Alive())) ++n;
  return n;
}

// ---- frame ----

void TweenManager::Update(World& world) {
  const Clock& clock = world.GetClock();
  const double scaled = clock.DeltaTime(), unscaled = clock.UnscaledDeltaTime();
  // Merging comes first, so a tween made earlier in the frame receives this frame's delta in full.
  if (!pending_.empty()) {
    for (auto& t : pending_) tweens_.push_back(std::move(t));
    pending_.clear();
  }
  // Tweens created by callbacks below go to pending_ and start next frame, so
  // tweens_ does not change size while it is walked.
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    Tween* t = tweens_[i].get();
    // Flags are read at each tween's turn, so one killed, paused or nested by an earlier callback
    // in this loop is not advanced.
    if (t->killed_ || t->nested_ || t->paused_) continue;
    t->Advance(t->timeMode_ == TimeMode::Unscaled ? unscaled : scaled);
  }
  // Erasing waits until the walk is over, since callbacks run inside it. Paused tweens stay in the
  // list; nested ones leave because their sequence drives them.
  std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return t->killed_ || t->nested_; });
}

// Compares the owner node, so tweens on a component of the node are caught too. It only sets flags
// and fires no callbacks, which leaves the lists intact if a node is destroyed during Update.
void TweenManager::OnNodeDestroyed(Node& node) {
  for (auto* list : {&tweens_, &pending_})
    for (auto& t : *list)
      if (!t->killed_ && t->Target().OwnerNode() == &node) t->killed_ = true;
}

}  // namespace engine
