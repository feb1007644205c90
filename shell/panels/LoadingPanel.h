#pragma once
// The spinner shown while a deal is fetched. The back key does nothing while it
// is up.
#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"
#include "shell/popup/BasePopupPanel.h"

namespace shell {

class LoadingPanel : public BasePopupPanel {
 public:
  static constexpr const char* kPath = "Prefabs/LoadingPanel";
  static LoadingPanel* Instance() { return instance_.Get(); }
  // Opens the spinner (singleton) and starts it.
  static LoadingPanel* Open(engine::World& world);

  const char* PanelName() const override { return "LoadingPanel"; }
  void Show() override { StartLoading(); }
  void StartLoading();
  void EndLoading();

  static engine::Node* BuildTemplate(engine::World& world, engine::Node* parent);

  engine::Node* LoadingTranform = nullptr;

  void Awake() override { instance_ = this; }
  void OnDestroy() override;

 private:
  engine::TweenHandle spin_;
  static inline engine::Weak<LoadingPanel> instance_;
};

}  // namespace shell
