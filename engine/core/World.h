#pragma once
// The running game world: the scenes and their root nodes, the clock, the frame
// update with its fixed phase order, deferred destruction and the engine
// services (tweens, timers, input, ...) registered by type.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Node.h"

namespace engine {

// A per-world subsystem. Services are updated every frame in ascending order of
// their phase, after the components' Update and before their LateUpdate.
class WorldService {
 public:
  virtual ~WorldService() = default;
  virtual int Phase() const { return 0; }
  virtual void BeforeUpdate(World&) {}  // before the components' Update
  virtual void Update(World&) {}
  virtual void OnNodeDestroyed(Node&) {}
};

class World {
 public:
  World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  Clock& GetClock() { return clock_; }
  const Clock& GetClock() const { return clock_; }

  // A new root node of the current scene (or a child of `parent`).
  Node* CreateNode(std::string name, Node* parent = nullptr);
  // Root nodes of the current scene followed by the persistent ones.
  std::vector<Node*> Roots() const;
  Node* FindRoot(std::string_view name) const;

  // Scenes are built by registered functions; LoadScene runs at the end of the
  // frame: every non-persistent root is destroyed and the builder runs.
  void RegisterScene(const std::string& name, std::function<void(World&)> builder);
  // The builder registered under `name` (empty when none), so a layer can wrap it.
  std::function<void(World&)> SceneBuilder(const std::string& name) const;
  void LoadScene(const std::string& name);
  void LoadSceneNow(const std::string& name);
  const std::string& ActiveScene() const { return activeScene_; }
  void DontDestroyOnLoad(Node* root);

  // One frame: clock step, services' BeforeUpdate, components' Start and Update,
  // services' Update, LateUpdate, then queued destructions and scene loads.
  void Tick(float unscaledDt);
  // Destroys everything queued so far (the end-of-frame step; tests call it).
  void FlushDestroyed();

  template <class S>
  S* AddService(std::unique_ptr<S> s) {
    S* raw = s.get();
    services_[std::type_index(typeid(S))] = std::move(s);
    RebuildServiceOrder();
    return raw;
  }
  template <class S, class... Args>
  S* EmplaceService(Args&&... args) {
    return AddService(std::make_unique<S>(std::forward<Args>(args)...));
  }
  template <class S>
  S* FindService() const {
    auto it = services_.find(std::type_index(typeid(S)));
    return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
  }
  template <class S>
  S& Service() const {
    S* s = FindService<S>();
    if (!s) std::abort();
    return *s;
  }

 private:
  friend class Node;
  friend class Component;
  void QueueDestroy(Node* n);
  void QueueDestroy(Component* c);
  void AdoptRoot(std::unique_ptr<Node> n);
  std::unique_ptr<Node> ReleaseRoot(Node* n);
  // The enabled components of active nodes, in tree order. Plain pointers:
  // while a tick runs nothing is freed (FlushDestroyed waits for its end).
  void CollectComponents(std::vector<Component*>& out) const;
  // Called by every change that can change CollectComponents' answer: a node
  // taken from its place (every move starts so), reordered, (de)activated or
  // queued for destruction, a component added, enabled, disabled or queued
  // (a new node has none). The tick walks the tree again only after one (the
  // walk touched every active node each frame), and while none happens its
  // components need no activity check.
  void StructureChanged() { ++structure_; }
  void DestroyNow(Node* n);
  void NotifyDestroyed(Node& n);
  void RebuildServiceOrder();

  Clock clock_;
  std::vector<std::unique_ptr<Node>> roots_;       // current scene
  std::vector<std::unique_ptr<Node>> persistent_;  // survive scene loads
  std::vector<Weak<Node>> pendingNodes_;
  std::vector<Weak<Component>> pendingComponents_;
  std::map<std::string, std::function<void(World&)>> sceneBuilders_;
  std::string activeScene_;
  std::string pendingScene_;
  std::map<std::type_index, std::unique_ptr<WorldService>> services_;
  std::vector<WorldService*> serviceOrder_;
  // The last walk's answer, valid while structure_ == collectedAt_.
  std::vector<Component*> frameScratch_;
  std::uint64_t structure_ = 1, collectedAt_ = 0;
  bool ticking_ = false;
};

}  // namespace engine
