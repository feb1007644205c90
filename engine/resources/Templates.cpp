/*
 * Builds object trees from functions kept by path: Register fills the map, and Instantiate looks a
 * path up and runs its builder on this world.
 */
#include "engine/resources/Templates.h"

#include "engine/core/Log.h"

namespace engine {

Templates& Templates::Of(World& world) {
  if (Templates* t = world.FindService<Templates>()) return *t;
  return *world.EmplaceService<Templates>(world);
}

// An empty function unregisters the path, so every stored builder can be called.
void Templates::Register(const std::string& path, Builder builder) {
  if (!builder) {
    builders_.erase(path);
    return;
  }
  builders_[path] = std::move(builder);
}

Node* Templates::Instantiate(const std::string& path, Node* parent) {
  auto it = builders_.find(path);
  if (it == builders_.end()) {
    // Logged once per path, unlike a builder that returns null.
    if (warned_.insert(path).second) Log::Warning("Templates: no template \"" + path + "\"");
    return nullptr;
  }
  // The builder may register or replace templates; call a copy.
  Builder b = it->second;
  Node* n = b(world_, parent);
  if (!n) Log::Warning("Templates: template \"" + path + "\" built nothing");
  return n;
}

}  // namespace engine
