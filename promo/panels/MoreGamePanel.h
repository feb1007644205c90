#pragma once
// The list of our other games, opened from the game page and the settings: one
// row per entry on offer (the built-in entries while there is no catalogue),
// 120 units apart under the row template. Close and the back key close it.
#include <vector>

#include "engine/core/Handle.h"
#include "promo/moregame/MoreGameItem.h"
#include "shell/popup/BasePopupPanel.h"

namespace promo {

class MoreGamePanel : public shell::BasePopupPanel {
 public:
  static constexpr const char* kPath = "Prefabs/MoreGamePanel";
  static constexpr const char* kBackKey = "MoreGamePanel";
  static constexpr float kRowHeight = 120;

  const char* PanelName() const override { return "MoreGamePanel"; }
  void Show() override;
  void Hide() override;
  void OnClick(int index) override { Hide(); }
  bool OnBackKeyPressed(const std::string&) override {
    Hide();
    return false;
  }
  static engine::Node* BuildTemplate(engine::World& world, engine::Node* parent);

  // The entries shown: the catalogue's offer, else the built-in list.
  static std::vector<MoreGameItem> Entries();

  engine::Node* ScrollView = nullptr;
  engine::Node* Content = nullptr;
  engine::Node* RowTemplate = nullptr;
  std::vector<engine::Node*> Rows;

  void OnDestroy() override;

 protected:
  void LayoutFor(bool portrait) override;

 private:
  void FillRows();
};

}  // namespace promo
