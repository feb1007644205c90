#pragma once
// The theme list page of the theme panel ("Prefabs/ThemePanel3"): one tile per
// catalogue theme, two to a row, with a frame on the chosen theme and the coin
// balance above. Without a catalogue the list is empty and tried again every
// second while the page is open.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "shell/popup/BasePopupPanel.h"

namespace engine {
class Node;
class Text;
class World;
}  // namespace engine

namespace themes {

class ThemeElement;

class ThemePanel3 : public shell::BasePopupPanel {
 public:
  static constexpr float kColumnStep = 334;
  static constexpr float kRowStep = 260;
  static ThemePanel3* Instance() { return instance_.Get(); }

  const char* PanelName() const override { return "ThemePanel3"; }
  void Show() override;
  void Hide() override;
  void RefreshItem();
  void Refresh();

  engine::Node* TempThemeElement = nullptr;
  std::vector<ThemeElement*> ThemeElementList;
  engine::Node* ScrollViewRectTransform = nullptr;
  engine::Node* ContentRectTransform = nullptr;
  engine::Node* SelectBgImage = nullptr;
  engine::Node* EmptyText = nullptr;
  engine::Text* CoinText = nullptr;
  bool init = false;
  bool iteminit = false;
  float itemdelay = 0;
  int currentOrientation = 0;

  static engine::Node* BuildTemplate(engine::World& world, engine::Node* parent);
  void Awake() override { instance_ = this; }
  void Update() override;
  void OnDestroy() override;

 private:
  void ApplyOrientation();
  static inline engine::Weak<ThemePanel3> instance_;
};

}  // namespace themes
