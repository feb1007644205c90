#pragma once
// The concrete tweens behind TweenManager's factories: a value between a start
// read at start-up and an end, a path through points, a jump, and a bare
// delayed call. Game code uses the factories; these are here for the manager
// and for engine modules that need a tween of their own kind.
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/spline/Spline.h"
#include "engine/tween/Tween.h"

namespace engine {

// A value of type V (float, Vec2, Vec3, Color) read and written through a
// getter and a setter.
template <class V>
class ValueTween final : public Tween {
 public:
  ValueTween(std::function<V()> get, std::function<void(V)> set, V end)
      : get_(std::move(get)), set_(std::move(set)), end_(end) {}
  V StartValue() const { return start_; }
  V EndValue() const { return end_; }

 protected:
  void Startup() override;
  void Apply(float eased, float raw, int cycle) override;

 private:
  std::function<V()> get_;
  std::function<void(V)> set_;
  V start_{};
  V end_;
};

extern template class ValueTween<float>;
extern template class ValueTween<Vec2>;
extern template class ValueTween<Vec3>;
extern template class ValueTween<Color>;

enum class Space { Local, World };

// Moves a node through points, starting from where it stands at start-up.
class PathTween final : public Tween {
 public:
  PathTween(Node* node, std::vector<Vec3> points, PathType type, Space space);

 protected:
  void Startup() override;
  void Apply(float eased, float raw, int cycle) override;

 private:
  Node* node_;
  std::vector<Vec3> points_;
  PathType type_;
  Space space_;
  Spline curve_;
};

// Travels to a point while hopping `jumps` times `power` units high (y up).
class JumpTween final : public Tween {
 public:
  JumpTween(Node* node, Vec3 end, float power, int jumps, Space space);

 protected:
  void Startup() override;
  void Apply(float eased, float raw, int cycle) override;

 private:
  Vec3 Read() const;
  void Write(Vec3 p) const;
  Node* node_;
  Vec3 start_{}, end_;
  float power_;
  int jumps_;
  Space space_;
};

// A wait that runs a function when it ends (delay = the wait).
class CallTween final : public Tween {
 public:
  explicit CallTween(std::function<void()> f) : f_(std::move(f)) {}

 protected:
  void Finished() override { Fire(f_); }

 private:
  std::function<void()> f_;
};

}  // namespace engine
