/*
 * Gives panels their shared services: sounds through the app root, back-key handlers through the
 * key manager, and a list of the panels on screen gathered from the drawing roots. Sounds and key
 * handling are skipped quietly when the root or the manager is absent.
 */
#include "shell/popup/PanelComponent.h"

#include <functional>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/render/SceneDrawer.h"
#include "shell/AppGameRoot.h"
#include "shell/popup/BackKeyManager.h"

namespace shell {

void PanelComponent::PlayBtnClick() { PlayOnShot("button_click"); }

void PanelComponent::PlayOnShot(const std::string& sound) {
  if (AppGameRoot* root = AppGameRoot::Instance()) root->PlayOneShot(sound);
}

void PanelComponent::DestroySelfGo() {
  if (GetNode()) GetNode()->Destroy();
}

// The manager answers with a string, and an empty one counts as a refusal.
bool PanelComponent::RegisterKey(const std::string& key, std::function<void()> onBack) {
  BackKeyManager* keys = BackKeyManager::Init();
  if (!keys) return false;
  // The callback may outlive the panel, so it holds a weak handle and does nothing once the panel
  // is gone. An onBack that captured the panel's raw pointer depends on this check.
  engine::Weak<PanelComponent> self(this);
  return !keys
              ->Register(key,
                         [self, onBack](const std::string&) {
                           if (self && onBack) onBack();
                           return false;
                         },
                         1)
              .empty();
}

void PanelComponent::UnRegisterKey(const std::string& key) {
  if (BackKeyManager* keys = BackKeyManager::Init()) keys->UnRegister(key);
}

std::vector<PanelComponent*> OpenPanels(engine::World& world) {
  std::vector<engine::Node*> roots;
  engine::SceneDrawer::OrderedRoots(world, roots);
  std::vector<PanelComponent*> out;
  for (engine::Node* r : roots) {
    if (!r->ActiveSelf() || r->IsDestroying()) continue;
    std::vector<PanelComponent*> found;
    r->GetComponentsInChildren<PanelComponent>(found, false);
    for (PanelComponent* p : found)
      if (!p->IsDestroying() && p->GetNode()->ActiveInHierarchy() && !p->GetNode()->IsDestroying()) out.push_back(p);
  }
  return out;
}

// OpenPanels lists from the bottom up, so the loop runs to the end and the last match wins.
PanelComponent* FindOpenPanel(engine::World& world, const std::string& name) {
  PanelComponent* found = nullptr;
  for (PanelComponent* p : OpenPanels(world))
    if (name == p->PanelName()) found = p;  // the top-most of that name
  return found;
}

}  // namespace shell
