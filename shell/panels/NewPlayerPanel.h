#pragma once
// The welcome on the very first start: play the guided first deal with the
// rules walkthrough, or just play it. Closing starts the first game.
#include "engine/core/Handle.h"
#include "shell/popup/BasePopupPanel.h"

namespace shell {

class NewPlayerPanel : public BasePopupPanel {
 public:
  static constexpr const char* kPath = "Prefabs/NewPlayerPanel";

  const char* PanelName() const override { return "NewPlayerPanel"; }
  void Show() override;
  void Hide() override;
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
  bool closed_ = false;
};

class OldPlayerPanel : public BasePopupPanel {
 public:
  static constexpr const char* kPath = "Prefabs/OldPlayerPanel";

  const char* PanelName() const override { return "OldPlayerPanel"; }
  void Show() override;
  void Hide() override;
  void OnClick(int index) override;
  bool OnBackKeyPressed(const std::string&) override {
    Hide();
    return false;
  }
  static engine::Node* BuildTemplate(engine::World& world, engine::Node* parent);

  engine::Node* PanelRectTransform = nullptr;
  bool showrule = false;

  void OnDestroy() override;

 protected:
  void LayoutFor(bool portrait) override { FitSheet(); }

 private:
  bool closing_ = false;
};

}  // namespace shell
