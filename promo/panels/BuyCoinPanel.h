#pragma once
// Offered when a theme costs more coins than the player has: watch a video for
// free coins (the "no video" alert when none could be played) or close.
#include "shell/popup/BasePopupPanel.h"

namespace promo {

class BuyCoinPanel : public shell::BasePopupPanel {
 public:
  static constexpr const char* kPath = "Prefabs/BuyCoinPanel";

  const char* PanelName() const override { return "BuyCoinPanel"; }
  void Show() override;
  void Hide() override;
  // 0 close, 1 the video button.
  void OnClick(int index) override;
  bool OnBackKeyPressed(const std::string&) override {
    Hide();
    return false;
  }
  static engine::Node* BuildTemplate(engine::World& world, engine::Node* parent);

  void OnDestroy() override;

 protected:
  void LayoutFor(bool portrait) override { FitSheet(); }

 private:
  bool registered_ = false;
};

}  // namespace promo
