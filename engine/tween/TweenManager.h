#pragma once
// The world's tween runner and the factories that start tweens (see Tween.h
// for the whole API). Register once: world.EmplaceService<TweenManager>().
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/spline/Spline.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweeners.h"

namespace engine {

class Graphic;

class TweenManager : public WorldService {
 public:
  TweenManager();
  ~TweenManager() override;

  // The manager of the node's world, or nullptr (logged) when none is registered.
  static TweenManager* Of(const Node* node);

  // Moves of a node: local position (in the parent's frame), world position,
  // and the anchored position of its layout rectangle.
  TweenHandle MoveLocal(Node* node, Vec3 to, float duration);
  TweenHandle MoveLocalX(Node* node, float x, float duration);
  TweenHandle MoveLocalY(Node* node, float y, float duration);
  TweenHandle MoveLocalZ(Node* node, float z, float duration);
  TweenHandle Move(Node* node, Vec3 to, float duration);
  TweenHandle MoveX(Node* node, float x, float duration);
  TweenHandle MoveY(Node* node, float y, float duration);
  TweenHandle MoveAnchored(Node* node, Vec2 to, float duration);
  TweenHandle MoveAnchoredX(Node* node, float x, float duration);
  TweenHandle MoveAnchoredY(Node* node, float y, float duration);

  // Local scale and rotation (degrees about the screen axis, raw angle).
  TweenHandle Scale(Node* node, Vec3 to, float duration);
  TweenHandle Scale(Node* node, float uniform, float duration);
  TweenHandle ScaleX(Node* node, float x, float duration);
  TweenHandle ScaleY(Node* node, float y, float duration);
  TweenHandle ScaleZ(Node* node, float z, float duration);
  TweenHandle RotateZ(Node* node, float degrees, float duration);

  // Colour of a graphic (image, text): alpha alone or the whole colour.
  TweenHandle Fade(Graphic* graphic, float alpha, float duration);
  TweenHandle ColorTo(Graphic* graphic, Color to, float duration);

  // Any value, through a getter and a setter; the tween dies with `target`.
  TweenHandle Float(TargetRef target, std::function<float()> get, std::function<void(float)> set, float to,
                    float duration);
  TweenHandle Vector(TargetRef target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to,
                     float duration);

  // Through `points` in order, starting from the node's present position.
  TweenHandle PathLocal(Node* node, std::vector<Vec3> points, float duration, PathType type = PathType::Linear);
  TweenHandle Path(Node* node, std::vector<Vec3> points, float duration, PathType type = PathType::Linear);

  // To `to` with `jumps` hops of height `power`.
  TweenHandle JumpLocal(Node* node, Vec3 to, float power, int jumps, float duration);
  TweenHandle Jump(Node* node, Vec3 to, float power, int jumps, float duration);

  // Runs `f` after `delay` seconds; with an owner it is dropped if the owner goes.
  TweenHandle DelayedCall(float delay, std::function<void()> f, TargetRef owner = {},
                          TimeMode mode = TimeMode::Scaled);

  SequenceHandle CreateSequence();

  // Lookups by target (the node or component a tween was made for). Kill with
  // complete = true completes them instead (end values and OnComplete).
  int Kill(const void* target, bool complete = false);
  int Complete(const void* target);
  bool IsTweening(const void* target) const;
  std::vector<TweenHandle> TweensOf(const void* target) const;
  void KillAll(bool complete = false);
  // Top-level tweens that have not ended.
  int ActiveCount() const;

  // Starts a tween of a custom kind made by the caller.
  TweenHandle Start(std::shared_ptr<Tween> tween, float duration, TargetRef target);

  int Phase() const override { return 100; }
  void Update(World& world) override;
  void OnNodeDestroyed(Node& node) override;

 private:
  template <class F>
  void ForEachOf(const void* target, F&& f) const;

  std::vector<std::shared_ptr<Tween>> tweens_;   // running
  std::vector<std::shared_ptr<Tween>> pending_;  // created since the last update
};

}  // namespace engine
