#pragma once
// Behaviour attached to a Node. The world calls the life-cycle hooks:
// Awake when the component is added to an active node (or its node first becomes
// active), OnEnable/OnDisable as it becomes (in)active, Start before its first
// Update, Update and LateUpdate every frame while enabled on an active node, and
// OnDestroy when it or its node is destroyed at the end of the frame.
#include <memory>

#include "engine/core/Handle.h"

namespace engine {

class Node;
class World;

class Component {
 public:
  Component() = default;
  Component(const Component&);  // a copy belongs to no node until attached
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  Node* GetNode() const { return node_; }
  World* GetWorld() const;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on a node that is active in the hierarchy.
  bool IsActiveAndEnabled() const;
  const AliveToken& Alive() const { return alive_; }
  // Queue this component for destruction at the end of the frame.
  void Destroy();
  bool IsDestroying() const { return destroying_; }

  // Copy for Node::Clone. Components that cannot be copied return nullptr and are
  // left out of the copy.
  virtual std::unique_ptr<Component> Clone() const { return nullptr; }

  // What the scene drawer does with the component, known without a
  // dynamic_cast per component and frame.
  enum class DrawRole : unsigned char { None, Graphic, Group, Mask };
  DrawRole Role() const { return role_; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // Reached only by a component without an Update (or LateUpdate) of its
  // own, which the world's tick then stops calling (an override never calls
  // these).
  virtual void Update() { NothingToUpdate(); }
  virtual void LateUpdate() { NothingToLateUpdate(); }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 protected:
  void SetDrawRole(DrawRole role) { role_ = role; }

 private:
  friend class Node;
  friend class World;
  void NothingToUpdate();
  void NothingToLateUpdate();
  Node* node_ = nullptr;
  DrawRole role_ = DrawRole::None;
  AliveToken alive_ = MakeAliveToken();
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;
  bool destroying_ = false;
  bool noUpdate_ = false, noLateUpdate_ = false;  // found out by the first call
};

// Helper base for components that are plain copyable values.
template <class Derived, class Base = Component>
class Clonable : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace engine
