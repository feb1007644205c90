#pragma once
// The help page: how the game is played, in a scrolling sheet. Any button
// closes it.
#include "engine/core/Handle.h"
#include "shell/popup/BasePopupPanel.h"

namespace shell {

class HelpPanel : public BasePopupPanel {
 public:
  static constexpr const char* kPath = "Prefabs/HelpPanel";
  static HelpPanel* Instance() { return instance_.Get(); }

  const char* PanelName() const override { return "HelpPanel"; }
  void Show() override;
  void Hide() override;
  void OnClick(int index) override { Hide(); }
  bool OnBackKeyPressed(const std::string&) override {
    Hide();
    return false;
  }
  static engine::Node* BuildTemplate(engine::World& world, engine::Node* parent);

  engine::Node* ScrollViewRectTransform = nullptr;

  void Awake() override { instance_ = this; }
  void OnDestroy() override;

 protected:
  void LayoutFor(bool portrait) override;

 private:
  static inline engine::Weak<HelpPanel> instance_;
};

}  // namespace shell
