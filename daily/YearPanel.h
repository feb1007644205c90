#pragma once
// The trophy year view: the cup reached in each month of this year, the
// current month first and earlier months after it, three to a row in portrait
// and four in landscape; choosing a month shows its cup and how many more won
// days its next cup needs. Buttons (OnClick): 0 close; 100 + m chooses month m
// (MonthItem::OnClick). Template "Prefabs/MonthPanel".
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "shell/popup/BasePopupPanel.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace daily {

class MonthItem;

class YearPanel : public shell::BasePopupPanel {
 public:
  static constexpr const char* kPath = "Prefabs/MonthPanel";
  static constexpr int kMonthButton = 100;
  static YearPanel* Instance() { return instance_.Get(); }

  const char* PanelName() const override { return "YearPanel"; }
  void Show() override;
  void Hide() override;
  void OnClick(int index) override;
  bool OnBackKeyPressed(const std::string&) override {
    Hide();
    return false;
  }
  void RefreshMonthInfo(int month, const std::string& key, int totalDay, int monthCup);

  static engine::Node* BuildTemplate(engine::World& world, engine::Node* parent);

  engine::Text *TitleText = nullptr, *TitleTextForLandscape = nullptr;
  engine::Text *MonthTitle = nullptr, *MonthTitleForLandscape = nullptr;
  engine::Text *DescText = nullptr, *DescTextForLandscape = nullptr;
  engine::Image *CurrentCup = nullptr, *CurrentCupForLandscape = nullptr;
  engine::Node* Panel = nullptr;
  engine::Node* LandscapePanelTransform = nullptr;
  std::vector<MonthItem*> MonthItemList;
  std::vector<MonthItem*> LandscapeMonthItemList;
  engine::Vec2 firstPos{}, landscapeFirstPos{};
  engine::Node* TopRectTransform = nullptr;
  // The month whose cup is shown.
  int SelectedMonth() const { return selected_; }

  void Awake() override;
  void OnDestroy() override;

 protected:
  void LayoutFor(bool portrait) override;

 private:
  static inline engine::Weak<YearPanel> instance_;
  int selected_ = 0;
  bool hidden_ = false;
};

}  // namespace daily
