#pragma once
// What a tween or timer belongs to: a node, a component, or nothing. Holds a
// weak handle, so a destroyed owner reads as gone, and keeps the object's
// address as an identity for lookups (kill / complete all tweens of X).
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Node.h"

namespace engine {

class TargetRef {
 public:
  TargetRef() = default;
  TargetRef(Node* node) { SetNode(node); }                 // NOLINT: implicit, like a pointer
  TargetRef(Component* component) { SetComponent(component); }  // NOLINT
  template <class T>
  TargetRef(const Weak<T>& weak) {  // NOLINT
    set_ = true;
    if (T* object = weak.Get()) {
      if constexpr (std::is_base_of_v<Node, T>) SetNode(object);
      else SetComponent(object);
    }
  }

  // True when an owner was given (even one that is gone by now).
  bool IsSet() const { return set_; }
  // A target-less reference is always alive.
  bool Alive() const {
    if (!set_) return true;
    return node_ ? node_.Get() != nullptr : component_.Get() != nullptr;
  }
  const void* Id() const { return id_; }
  // The node itself, or the node the component sat on when the reference was made.
  const Node* OwnerNode() const { return owner_; }

 private:
  void SetNode(Node* n) {
    set_ = true;
    if (!n) return;
    node_ = n;
    id_ = n;
    owner_ = n;
  }
  void SetComponent(Component* c) {
    set_ = true;
    if (!c) return;
    component_ = c;
    id_ = c;
    owner_ = c->GetNode();
  }

  Weak<Node> node_;
  Weak<Component> component_;
  const void* id_ = nullptr;
  const Node* owner_ = nullptr;
  bool set_ = false;
};

}  // namespace engine
