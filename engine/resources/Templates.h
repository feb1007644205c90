#pragma once
// Templates ("Prefabs/..."): builder functions registered by resource path.
// Instantiate runs the builder, which makes a fresh object tree under the
// parent (or as a root); an unknown path gives nullptr and a logged warning.
#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/core/World.h"

namespace engine {

class Templates : public WorldService {
 public:
  using Builder = std::function<Node*(World&, Node* parent)>;

  explicit Templates(World& world) : world_(world) {}
  // The one of this world, created on first need.
  static Templates& Of(World& world);

  void Register(const std::string& path, Builder builder);
  bool Has(const std::string& path) const { return builders_.count(path) != 0; }
  void Unregister(const std::string& path) { builders_.erase(path); }
  Node* Instantiate(const std::string& path, Node* parent = nullptr);

 private:
  World& world_;
  std::map<std::string, Builder> builders_;
  std::set<std::string> warned_;
};

}  // namespace engine
