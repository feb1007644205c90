#pragma once
// The privacy policy in a scrolling sheet (680 units wide in portrait, 1000 in
// landscape). Any button closes it.
#include "engine/core/Handle.h"
#include "shell/popup/BasePopupPanel.h"

namespace shell {

class PrivacyPolicyPanel : public BasePopupPanel {
 public:
  static constexpr const char* kPath = "Prefabs/PrivacyPolicyPanel";
  static PrivacyPolicyPanel* Instance() { return instance_.Get(); }

  const char* PanelName() const override { return "PrivacyPolicyPanel"; }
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
  static inline engine::Weak<PrivacyPolicyPanel> instance_;
};

}  // namespace shell
