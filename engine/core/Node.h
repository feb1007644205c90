#pragma once
// A scene object: name, active flag, children, components and a layout
// rectangle. Positions are local to the parent, y up, in the parent's units;
// the pivot of the rectangle sits at the local position. World space is screen
// pixels with the origin at the lower-left corner.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class World;

class Node {
 public:
  Node(World* world, std::string name);
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  ~Node();

  // Identity and hierarchy.
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  World* GetWorld() const { return world_; }
  const AliveToken& Alive() const { return alive_; }
  Node* Parent() const { return parent_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Node* Child(int index) const;
  Node* Find(std::string_view name) const;  // direct child by name; "a/b" walks down
  Node* CreateChild(std::string name);
  // Moves this node under `parent` (nullptr: a root of the current scene). With
  // keepWorld the world position, scale and rotation stay as they were.
  void SetParent(Node* parent, bool keepWorld = false);
  bool IsChildOf(const Node* ancestor) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }

  // Activity.
  bool ActiveSelf() const { return active_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  // Destruction is queued and done at the end of the frame.
  void Destroy();
  bool IsDestroying() const { return destroying_; }

  // Deep copy with every clonable component; the copy is placed under `parent`.
  Node* Clone(Node* parent) const;

  // Transform.
  Vec3 LocalPosition() const;
  void SetLocalPosition(Vec3 p);
  Vec3 LocalScale() const { return scale_; }
  void SetLocalScale(Vec3 s) { scale_ = s; }
  float Rotation() const { return rotation_; }  // degrees about the screen axis
  void SetRotation(float degrees) { rotation_ = degrees; }
  Vec3 WorldPosition() const;
  void SetWorldPosition(Vec3 p);
  Vec3 LossyScale() const;
  float WorldRotation() const;
  Affine LocalMatrix() const;
  Affine WorldMatrix() const;
  Vec2 WorldToLocal(Vec2 world) const;  // into this node's own frame
  Vec2 LocalToWorld(Vec2 local) const;

  // Layout rectangle (anchors and pivot in 0..1 of the parent's rectangle).
  Vec2 AnchorMin() const { return anchorMin_; }
  Vec2 AnchorMax() const { return anchorMax_; }
  Vec2 Pivot() const { return pivot_; }
  Vec2 SizeDelta() const { return sizeDelta_; }
  Vec2 AnchoredPosition() const { return anchored_; }
  void SetAnchorMin(Vec2 a) { anchorMin_ = a; }
  void SetAnchorMax(Vec2 a) { anchorMax_ = a; }
  void SetAnchors(Vec2 min, Vec2 max) { anchorMin_ = min; anchorMax_ = max; }
  void SetPivot(Vec2 p) { pivot_ = p; }
  void SetSizeDelta(Vec2 s) { sizeDelta_ = s; }
  void SetAnchoredPosition(Vec2 p) { anchored_ = p; }
  // Width and height of the rectangle.
  Vec2 Size() const;
  // Sets the size keeping the anchors (for fixed anchors this is the size delta).
  void SetSize(Vec2 size);
  // The rectangle in local units, relative to the pivot.
  Rect LocalRect() const;
  // Stretch to fill the parent.
  void FillParent();

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  Component* AddComponentPtr(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (includeInactive || ch->active_)
        if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
    for (auto& ch : children_)
      if (includeInactive || ch->active_) ch->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Node* n = this; n; n = n->parent_)
      if (auto* t = n->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Visits this node and its descendants depth first in drawing order.
  void Visit(const std::function<void(Node&)>& f);

 private:
  friend class World;
  friend class Component;
  void Attach(std::unique_ptr<Component> c);
  void SetWorldRecursive(World* w);
  void PropagateActive(bool nowActive);
  Vec2 AnchorReference() const;
  std::unique_ptr<Node> DetachFromOwner();

  World* world_;
  std::string name_;
  AliveToken alive_ = MakeAliveToken();
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool active_ = true;
  bool destroying_ = false;
  Vec2 anchored_{};
  float z_ = 0;
  Vec3 scale_{1, 1, 1};
  float rotation_ = 0;
  Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100, 100};
};

}  // namespace engine
