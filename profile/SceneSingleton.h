#pragma once
// Base of an interface component of which one exists per scene: when its object
// wakes, it becomes the instance (a later object replaces an earlier one).
// Instance() is nullptr before any such object exists and once it is gone.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace profile {

template <class T>
class SceneSingleton : public engine::Component {
 public:
  static T* Instance() { return instance_.Get(); }

  void Awake() override { instance_ = engine::Weak<T>(static_cast<T*>(this)); }

 private:
  static inline engine::Weak<T> instance_;
};

}  // namespace profile
