/*
 * Keeps the scene tree: who owns each node, when components wake and where the rectangles land. A
 * parent owns its children while parent_ points back, and the world owns the roots, so a change of
 * parent detaches the node first and then hands the ownership on. Activity changes flow down the
 * tree and turn into Awake, OnEnable and OnDisable calls. Sizes and matrices are not cached; they
 * are worked out on demand by walking up the parents, so a change to a parent is seen at once.
 */
#include "engine/core/Node.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

Node::Node(World* world, std::string name) : world_(world), name_(std::move(name)) {}

Node::~Node() {
  // Children first so that their components can still reach this node.
  children_.clear();
  components_.clear();
}

Node* Node::Child(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[index].get();
}

// Tries every child named like the part before the slash, so with two children "a" the path "a/b"
// still succeeds when only the second has a "b".
Node* Node::Find(std::string_view name) const {
  const auto slash = name.find('/');
  const std::string_view head = name.substr(0, slash);
  for (auto& c : children_) {
    if (c->name_ == head) {
      if (slash == std::string_view::npos) return c.get();
      if (Node* deeper = c->Find(name.substr(slash + 1))) return deeper;
    }
  }
  return nullptr;
}

Node* Node::CreateChild(std::string name) {
  auto n = std::make_unique<Node>(world_, std::move(name));
  Node* raw = n.get();
  raw->parent_ = this;
  children_.push_back(std::move(n));
  return raw;
}

bool Node::IsChildOf(const Node* ancestor) const {
  for (const Node* p = parent_; p; p = p->parent_)
    if (p == ancestor) return true;
  return false;
}

// Takes the node out of its owner's list and returns the ownership; a caller that lets the result
// go destroys the whole subtree.
std::unique_ptr<Node> Node::DetachFromOwner() {
  if (parent_) {
    if (world_) world_->StructureChanged();
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [this](auto& p) { return p.get() == this; });
    if (it == sib.end()) return nullptr;
    std::unique_ptr<Node> self = std::move(*it);
    sib.erase(it);
    parent_ = nullptr;
    return self;
  }
  return world_ ? world_->ReleaseRoot(this) : nullptr;
}

void Node::SetParent(Node* parent, bool keepWorld) {
  // A null parent is let through even for a root, which then moves to the end of the current
  // scene's roots.
  if (parent == parent_ && parent) return;
  // Hanging a node under itself or its own descendant would make a cycle that no root owns, and
  // the walks up parent_ would not end.
  if (parent == this || (parent && parent->IsChildOf(this))) return;
  const bool wasActive = ActiveInHierarchy();
  const Vec3 worldPos = WorldPosition();
  const Vec3 lossy = LossyScale();
  const float worldRot = WorldRotation();
  std::unique_ptr<Node> self = DetachFromOwner();
  if (!self) return;
  if (parent) {
    parent_ = parent;
    parent->children_.push_back(std::move(self));
    if (parent->world_ != world_) SetWorldRecursive(parent->world_);
  } else if (world_) {
    world_->AdoptRoot(std::move(self));
  }
  if (keepWorld) {
    SetWorldPosition(worldPos);
    const Vec3 ps = parent_ ? parent_->LossyScale() : Vec3{1, 1, 1};
    // Dividing by the new parent's scale keeps the product: a world scale of 2 under a parent of 4
    // becomes 0.5. Where the parent's scale is 0 the world value is stored as is.
    scale_ = {ps.x != 0 ? lossy.x / ps.x : lossy.x, ps.y != 0 ? lossy.y / ps.y : lossy.y,
              ps.z != 0 ? lossy.z / ps.z : lossy.z};
    rotation_ = worldRot - (parent_ ? parent_->WorldRotation() : 0.f);
  }
  const bool nowActive = ActiveInHierarchy();
  if (nowActive != wasActive) PropagateActive(nowActive);
}

void Node::SetWorldRecursive(World* w) {
  world_ = w;
  for (auto& c : children_) c->SetWorldRecursive(w);
}

int Node::SiblingIndex() const {
  if (!parent_) return 0;
  const auto& sib = parent_->children_;
  for (size_t i = 0; i < sib.size(); ++i)
    if (sib[i].get() == this) return static_cast<int>(i);
  return 0;
}

void Node::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  const int cur = SiblingIndex();
  index = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
  if (cur == index) return;
  if (world_) world_->StructureChanged();
  // The index is the final position, counted after the removal: in A B C D, moving A to 2 leaves B
  // C D and then gives B C A D.
  std::unique_ptr<Node> self = std::move(sib[cur]);
  sib.erase(sib.begin() + cur);
  sib.insert(sib.begin() + index, std::move(self));
}

void Node::SetAsLastSibling() { SetSiblingIndex(parent_ ? parent_->ChildCount() - 1 : 0); }
void Node::SetAsFirstSibling() { SetSiblingIndex(0); }

bool Node::ActiveInHierarchy() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->active_) return false;
  return true;
}

void Node::SetActive(bool active) {
  if (active_ == active) return;
  if (world_) world_->StructureChanged();
  const bool was = ActiveInHierarchy();
  active_ = active;
  const bool now = ActiveInHierarchy();
  if (was != now) PropagateActive(now);
}

void Node::PropagateActive(bool nowActive) {
  if (destroying_) return;
  // Components may add or remove siblings while being told; work on a snapshot.
  std::vector<Weak<Component>> comps;
  comps.reserve(components_.size());
  for (auto& c : components_) comps.emplace_back(c.get());
  for (auto& w : comps) {
    Component* c = w.Get();
    if (!c || c->destroying_) continue;
    if (nowActive) {
      if (!c->awoken_) {
        // The flag is set before the call so that a nested activation from Awake does not run it
        // again.
        c->awoken_ = true;
        c->Awake();
      }
      // Awake may have removed or disabled the component, so the handle is read again before
      // OnEnable.
      if ((c = w.Get()) && c->enabled_ && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        c->OnEnable();
      }
    } else if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
  }
  std::vector<Weak<Node>> kids;
  kids.reserve(children_.size());
  for (auto& ch : children_) kids.emplace_back(ch.get());
  // A child switched off by its own flag keeps its state whatever the parent does; one that a
  // callback moved elsewhere is skipped.
  for (auto& k : kids)
    if (Node* ch = k.Get(); ch && ch->active_ && ch->parent_ == this) ch->PropagateActive(nowActive);
}

void Node::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->node_ = this;
  if (world_) world_->StructureChanged();
  components_.push_back(std::move(c));
  if (ActiveInHierarchy() && !destroying_) {
    Weak<Component> w(raw);
    raw->awoken_ = true;
    raw->Awake();
    if (w && raw->enabled_ && !raw->enabledCalled_) {
      raw->enabledCalled_ = true;
      raw->OnEnable();
    }
  }
}

void Node::Destroy() {
  if (destroying_) return;
  if (world_) {
    world_->QueueDestroy(this);
  }
}

Node* Node::Clone(Node* parent) const {
  if (!world_) return nullptr;
  Node* copy = world_->CreateNode(name_, parent);
  // Built inactive so that the components wake only once the copy is complete.
  copy->active_ = false;
  struct Copier {
    static void Fill(const Node& src, Node& dst) {
      dst.anchored_ = src.anchored_;
      dst.z_ = src.z_;
      dst.scale_ = src.scale_;
      dst.rotation_ = src.rotation_;
      dst.anchorMin_ = src.anchorMin_;
      dst.anchorMax_ = src.anchorMax_;
      dst.pivot_ = src.pivot_;
      dst.sizeDelta_ = src.sizeDelta_;
      for (auto& c : src.components_) {
        if (c->destroying_) continue;
        if (auto cc = c->Clone()) {
          // The copy starts its life cycle from the beginning, whatever flags it received from the
          // source; Attach does not wake it because the root of the copy is inactive.
          cc->awoken_ = cc->started_ = cc->enabledCalled_ = cc->destroying_ = false;
          dst.Attach(std::move(cc));
        }
      }
      for (auto& ch : src.children_) {
        if (ch->destroying_) continue;
        Node* k = dst.CreateChild(ch->name_);
        k->active_ = ch->active_;
        Fill(*ch, *k);
      }
    }
  };
  Copier::Fill(*this, *copy);
  copy->SetActive(active_);
  return copy;
}

// Gives the anchor point in the parent's pivot-centred frame. In a 200 x 100 parent with a centred
// pivot, both anchors at (1, 1) give (-100 + 200, -50 + 100) = (100, 50), the upper right corner.
Vec2 Node::AnchorReference() const {
  if (!parent_) return {0, 0};
  const Vec2 ps = parent_->Size();
  const Vec2 pmin{-parent_->pivot_.x * ps.x, -parent_->pivot_.y * ps.y};
  const Vec2 ref{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                 anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
  return {pmin.x + ref.x * ps.x, pmin.y + ref.y * ps.y};
}

Vec3 Node::LocalPosition() const {
  const Vec2 r = AnchorReference();
  return {r.x + anchored_.x, r.y + anchored_.y, z_};
}

void Node::SetLocalPosition(Vec3 p) {
  const Vec2 r = AnchorReference();
  anchored_ = {p.x - r.x, p.y - r.y};
  z_ = p.z;
}

Affine Node::LocalMatrix() const {
  const Vec3 p = LocalPosition();
  Affine m = Affine::Translate(p.x, p.y);
  if (rotation_ != 0) m = m * Affine::Rotate(rotation_);
  return m * Affine::Scale(scale_.x, scale_.y);
}

Affine Node::WorldMatrix() const {
  return parent_ ? parent_->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

Vec3 Node::WorldPosition() const {
  const Vec2 w = parent_ ? parent_->WorldMatrix().Apply({LocalPosition().x, LocalPosition().y})
                         : Vec2{LocalPosition().x, LocalPosition().y};
  return {w.x, w.y, z_};
}

void Node::SetWorldPosition(Vec3 p) {
  if (!parent_) {
    SetLocalPosition(p);
    return;
  }
  const Vec2 l = parent_->WorldMatrix().Inverse().Apply({p.x, p.y});
  SetLocalPosition({l.x, l.y, p.z});
}

// Multiplies the scales axis by axis and ignores rotation, so under a rotated parent with unequal
// scales it is only an approximation.
Vec3 Node::LossyScale() const {
  Vec3 s = scale_;
  for (const Node* p = parent_; p; p = p->parent_) s = {s.x * p->scale_.x, s.y * p->scale_.y, s.z * p->scale_.z};
  return s;
}

float Node::WorldRotation() const {
  float r = rotation_;
  for (const Node* p = parent_; p; p = p->parent_) r += p->rotation_;
  return r;
}

Vec2 Node::WorldToLocal(Vec2 world) const { return WorldMatrix().Inverse().Apply(world); }
Vec2 Node::LocalToWorld(Vec2 local) const { return WorldMatrix().Apply(local); }

Vec2 Node::Size() const {
  const Vec2 ps = parent_ ? parent_->Size() : Vec2{0, 0};
  // Anchors give a share of the parent and the delta is added: a parent 200 wide, anchors 0.25 to
  // 0.75 and a delta of -20 give 100 - 20 = 80.
  return {ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x, ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

void Node::SetSize(Vec2 size) {
  const Vec2 ps = parent_ ? parent_->Size() : Vec2{0, 0};
  sizeDelta_ = {size.x - ps.x * (anchorMax_.x - anchorMin_.x), size.y - ps.y * (anchorMax_.y - anchorMin_.y)};
}

Rect Node::LocalRect() const {
  const Vec2 s = Size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

void Node::FillParent() {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  sizeDelta_ = {0, 0};
  anchored_ = {0, 0};
}

void Node::Visit(const std::function<void(Node&)>& f) {
  f(*this);
  // Indexing and reading the size again on each round lets the callback append children, which are
  // then visited too.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->Visit(f);
}

}  // namespace engine
