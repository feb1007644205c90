#pragma once
// Weak references to engine objects. Every Node and Component owns a liveness
// token; a Weak<T> made from it answers nullptr once the object is gone, so
// tweens, timers and completions never touch a destroyed object.
#include <memory>

namespace engine {

using AliveToken = std::shared_ptr<const bool>;

inline AliveToken MakeAliveToken() { return std::make_shared<const bool>(true); }

template <class T>
class Weak {
 public:
  Weak() = default;
  Weak(T* object) {  // NOLINT: implicit by design, like a pointer
    if (object) {
      ptr_ = object;
      alive_ = object->Alive();
    }
  }
  T* Get() const { return alive_.expired() ? nullptr : ptr_; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool Expired() const { return Get() == nullptr; }
  // True when this handle was made from `object` (even after it is gone).
  bool Is(const void* object) const { return ptr_ == object; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<const bool> alive_;
};

}  // namespace engine
