/*
 * Runs the frame and decides when nodes and components die. Tick steps the clock, walks the tree
 * for the components to run if the structure has changed, calls them and the services in phases,
 * and only then frees what was queued and loads a requested scene. Destroy requests are just
 * queued; the notifications and the freeing happen together in FlushDestroyed. The counter
 * structure_ links the two sides: tree changes raise it, and Tick compares it with collectedAt_ to
 * know whether its list of plain pointers still holds.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

World::World() = default;

World::~World() {
  // Tear down the scene while the services still exist, so components' OnDestroy
  // and service notifications see a consistent world.
  std::vector<Node*> all;
  for (auto& r : roots_) all.push_back(r.get());
  for (auto& r : persistent_) all.push_back(r.get());
  // Every root is notified before any is freed, so a callback can still reach nodes under other
  // roots.
  for (Node* n : all) NotifyDestroyed(*n);
  roots_.clear();
  persistent_.clear();
  serviceOrder_.clear();
  services_.clear();
}

Node* World::CreateNode(std::string name, Node* parent) {
  if (parent) return parent->CreateChild(std::move(name));
  auto n = std::make_unique<Node>(this, std::move(name));
  Node* raw = n.get();
  roots_.push_back(std::move(n));
  return raw;
}

std::vector<Node*> World::Roots() const {
  std::vector<Node*> out;
  out.reserve(roots_.size() + persistent_.size());
  for (auto& r : roots_) out.push_back(r.get());
  for (auto& r : persistent_) out.push_back(r.get());
  return out;
}

Node* World::FindRoot(std::string_view name) const {
  for (auto& r : roots_)
    if (r->Name() == name && !r->IsDestroying()) return r.get();
  for (auto& r : persistent_)
    if (r->Name() == name && !r->IsDestroying()) return r.get();
  return nullptr;
}

void World::AdoptRoot(std::unique_ptr<Node> n) {
  n->parent_ = nullptr;
  // Lands among the current scene's roots even if the node was persistent before.
  roots_.push_back(std::move(n));
}

std::unique_ptr<Node> World::ReleaseRoot(Node* n) {
  StructureChanged();
  for (auto* list : {&roots_, &persistent_}) {
    auto it = std::find_if(list->begin(), list->end(), [n](auto& p) { return p.get() == n; });
    if (it != list->end()) {
      std::unique_ptr<Node> out = std::move(*it);
      list->erase(it);
      return out;
    }
  }
  return nullptr;
}

// Only a root can persist, so the whole tree that holds the node is kept; one already persistent
// is not found in roots_ and nothing changes.
void World::DontDestroyOnLoad(Node* node) {
  if (!node) return;
  while (node->Parent()) node = node->Parent();
  auto it = std::find_if(roots_.begin(), roots_.end(), [node](auto& p) { return p.get() == node; });
  if (it == roots_.end()) return;
  StructureChanged();
  persistent_.push_back(std::move(*it));
  roots_.erase(it);
}

void World::RegisterScene(const std::string& name, std::function<void(World&)> builder) {
  sceneBuilders_[name] = std::move(builder);
}

std::function<void(World&)> World::SceneBuilder(const std::string& name) const {
  auto it = sceneBuilders_.find(name);
  return it == sceneBuilders_.end() ? std::function<void(World&)>() : it->second;
}

// Only stores the name, so the last request in a frame wins.
void World::LoadScene(const std::string& name) { pendingScene_ = name; }

void World::LoadSceneNow(const std::string& name) {
  auto it = sceneBuilders_.find(name);
  if (it == sceneBuilders_.end()) {
    Log::Error("scene '" + name + "' is not registered");
    return;
  }
  std::vector<Node*> old;
  for (auto& r : roots_) old.push_back(r.get());
  for (Node* n : old) QueueDestroy(n);
  // Inside a tick this does nothing yet: the old roots stay, marked as destroying, beside the new
  // scene until the tick's own flush.
  FlushDestroyed();
  activeScene_ = name;
  it->second(*this);
}

void World::QueueDestroy(Node* n) {
  if (n->destroying_) return;
  StructureChanged();
  n->destroying_ = true;
  pendingNodes_.emplace_back(n);
}

void World::QueueDestroy(Component* c) {
  StructureChanged();
  pendingComponents_.emplace_back(c);
}

void World::CollectComponents(std::vector<Component*>& out) const {
  struct Walk {
    static void Go(const Node& n, std::vector<Component*>& out) {
      if (!n.active_ || n.destroying_) return;
      // A started component with neither an Update nor a LateUpdate of its
      // own has nothing to do in a tick.
      for (auto& c : n.components_)
        if (c->enabled_ && !c->destroying_ && !(c->started_ && c->noUpdate_ && c->noLateUpdate_))
          out.push_back(c.get());
      for (auto& ch : n.children_) Go(*ch, out);
    }
  };
  for (auto& r : roots_) Walk::Go(*r, out);
  for (auto& r : persistent_) Walk::Go(*r, out);
}

void World::Tick(float unscaledDt) {
  clock_.Step(unscaledDt);
  for (WorldService* s : serviceOrder_) s->BeforeUpdate(*this);

  // Components destroyed meanwhile stay in memory until the flush at the
  // end (a scene loaded now waits for it too), so the list stays valid.
  if (collectedAt_ != structure_) {
    frameScratch_.clear();
    CollectComponents(frameScratch_);
    collectedAt_ = structure_;
  }
  // Every listed component is active and enabled until something changes.
  auto live = [this](const Component* c) { return collectedAt_ == structure_ || c->IsActiveAndEnabled(); };
  {
    // The destructor clears ticking_ at the end of the block, also when a callback throws; the
    // flush below returns early while it is set.
    struct Ticking {
      bool& on;
      explicit Ticking(bool& flag) : on(flag) { on = true; }
      ~Ticking() { on = false; }
    } ticking(ticking_);
    // Start runs for the whole list before the first Update. A component added meanwhile is not in
    // the list and has to wait for a later tick.
    for (Component* c : frameScratch_) {
      if (!c->started_ && live(c)) {
        c->started_ = true;
        c->Start();
      }
    }
    for (Component* c : frameScratch_)
      if (c->started_ && !c->noUpdate_ && live(c)) c->Update();
    for (WorldService* s : serviceOrder_) s->Update(*this);
    for (Component* c : frameScratch_)
      if (c->started_ && !c->noLateUpdate_ && live(c)) c->LateUpdate();
  }
  FlushDestroyed();
  if (!pendingScene_.empty()) {
    std::string next;
    // Emptied before loading, so a LoadScene made by the builder is kept for the next tick instead
    // of being lost.
    next.swap(pendingScene_);
    LoadSceneNow(next);
  }
}

void World::NotifyDestroyed(Node& n) {
  // Children hear before their parent, while the whole subtree is still linked; for each component
  // OnDisable comes before OnDestroy.
  for (auto& ch : n.children_) NotifyDestroyed(*ch);
  for (auto& c : n.components_) {
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
  }
  for (WorldService* s : serviceOrder_) s->OnNodeDestroyed(n);
}

void World::DestroyNow(Node* n) {
  NotifyDestroyed(*n);
  std::unique_ptr<Node> owned = n->DetachFromOwner();
  // `owned` goes out of scope here; every handle to the subtree expires.
}

void World::FlushDestroyed() {
  if (ticking_) return;  // the tick's list of components must stay valid: the tick flushes at its end
  // Destruction may queue more destruction; loop until nothing is left.
  while (!pendingNodes_.empty() || !pendingComponents_.empty()) {
    // Taken into a local so that callbacks queue into an empty list, which the outer loop picks
    // up.
    auto comps = std::move(pendingComponents_);
    pendingComponents_.clear();
    for (auto& w : comps) {
      Component* c = w.Get();
      if (!c) continue;
      Node* owner = c->node_;
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
      if (c->awoken_) c->OnDestroy();
      if (owner) {
        auto& list = owner->components_;
        list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
      }
    }
    auto nodes = std::move(pendingNodes_);
    pendingNodes_.clear();
    // A node whose ancestor was destroyed earlier in this list has an expired handle and is
    // skipped.
    for (auto& w : nodes)
      if (Node* n = w.Get()) DestroyNow(n);
  }
}

void World::RebuildServiceOrder() {
  // Built anew because AddService may have replaced and freed a service of the same type. Equal
  // phases keep the map's type order, not the order of registration.
  serviceOrder_.clear();
  for (auto& [k, s] : services_) serviceOrder_.push_back(s.get());
  std::stable_sort(serviceOrder_.begin(), serviceOrder_.end(),
                   [](WorldService* a, WorldService* b) { return a->Phase() < b->Phase(); });
}

}  // namespace engine
