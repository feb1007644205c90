#pragma once
// What every panel of the shell has in common, popup or not: a name (its class
// name, also the name of its root object), buttons that pass a fixed index to
// OnClick, the button sound, self-destruction, and the visible texts that the
// command mode reports.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace shell {

class BackKeyManager;

class PanelComponent : public engine::Component {
 public:
  virtual const char* PanelName() const = 0;
  virtual void OnClick(int index) {}

  void PlayBtnClick();
  void PlayOnShot(const std::string& sound);
  void DestroySelfGo();

  // Registers `key` with the back-key manager (time scale 1); false when there
  // is none or the key is refused.
  bool RegisterKey(const std::string& key, std::function<void()> onBack);
  void UnRegisterKey(const std::string& key);
};

// The component that ties a button to its panel's OnClick index.
class PanelButton : public engine::Component {
 public:
  explicit PanelButton(int index) : Index(index) {}
  int Index;
};

// The panel components on screen now (active, not being destroyed), bottom first.
std::vector<PanelComponent*> OpenPanels(engine::World& world);
PanelComponent* FindOpenPanel(engine::World& world, const std::string& name);

}  // namespace shell
