#pragma once
// The tabbed theme panel opened by the table's theme button: the background,
// card-back and card-face pickers and the list of downloadable themes, one
// page each ("Prefabs/ThemePanel" + page index; page 3 is the theme list).
// A page is built the first time its tab is pressed and kept until the panel
// closes; every choice re-dresses the table at once, and the settings are
// stored when the panel closes. Buttons: -1 closes, 0..3 open a page.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "shell/popup/BasePopupPanel.h"

namespace engine {
class Node;
class World;
}  // namespace engine

namespace themes {

class ThemePanel : public shell::BasePopupPanel {
 public:
  static constexpr const char* kPath = "Prefabs/ThemePanel";
  static constexpr int kPageCount = 4;
  static constexpr engine::Color blueColor{0, 0.39607844f, 0.8117647f, 1};
  static ThemePanel* Instance() { return instance_.Get(); }

  const char* PanelName() const override { return "ThemePanel"; }
  void Show() override;
  void Hide() override;
  void OnClick(int index) override;
  bool OnBackKeyPressed(const std::string&) override {
    Hide();
    return false;
  }
  // Applies the present appearance settings to the table (open panel or not):
  // with no theme chosen, the theme's pictures are released first.
  static void Refresh(engine::World& world);
  // Redraws the selection of every opened page after a choice on one of them.
  void RefreshPages();
  int CurrentPage() const { return currentPage_; }

  std::array<engine::Node*, kPageCount> BtnAllList{};
  engine::Node* PanelRectTransform = nullptr;
  std::array<engine::Weak<shell::BasePopupPanel>, kPageCount> SubPanelList{};

  static engine::Node* BuildTemplate(engine::World& world, engine::Node* parent);
  void Awake() override { instance_ = this; }
  void OnDestroy() override;

 protected:
  void LayoutFor(bool portrait) override;

 private:
  static inline engine::Weak<ThemePanel> instance_;
  int currentPage_ = -1;
  bool backKey_ = false;
};

}  // namespace themes
