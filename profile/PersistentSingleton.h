#pragma once
// Base of a component that lives for the whole run: the first object to wake
// becomes the instance and is kept across scene loads; a later object of the
// same class destroys itself and the first instance stays.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"

namespace profile {

template <class T>
class PersistentSingleton : public engine::Component {
 public:
  static T* Instance() { return instance_.Get(); }

  void Awake() override {
    T* existing = instance_.Get();
    if (existing && existing->GetNode() != GetNode()) {
      GetNode()->Destroy();
      return;
    }
    instance_ = engine::Weak<T>(static_cast<T*>(this));
    if (engine::World* world = GetWorld()) world->DontDestroyOnLoad(GetNode());
  }

 private:
  static inline engine::Weak<T> instance_;
};

}  // namespace profile
