#pragma once
// The three pickers of the built-in appearance: table background, card back
// and card face. Each shows one tile per choice in a scrolling grid with a
// frame on the current choice (hidden while a theme is chosen, which
// overrides the built-in look); a tap applies the choice to the table at once
// and clears the theme. They live as pages of the theme panel
// ("Prefabs/ThemePanel0".."2") and alone, opened from the settings panel
// ("Prefabs/BackGroundPanel", "Prefabs/CardBackPanel", "Prefabs/CardFacePanel")
// with a sheet and a close button of their own.
//
// Buttons: background and card back: -1 closes, n chooses n; card face: 0
// closes, n >= 1 chooses face style n - 1.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "shell/popup/BasePopupPanel.h"

namespace engine {
class Node;
class World;
}  // namespace engine

namespace themes {

class AppearancePicker : public shell::BasePopupPanel {
 public:
  enum class Kind { Background, CardBack, CardFace };

  void Show() override;
  void Hide() override;
  void OnClick(int index) override;
  void Refresh();
  bool OnBackKeyPressed(const std::string&) override;

  virtual Kind PickerKind() const = 0;
  // The setting this picker changes.
  int CurrentChoice() const;
  // Whether the picker is a page of the theme panel (no canvas of its own).
  bool Embedded() const { return embedded_; }

  engine::Node* ScrollViewRectTransform = nullptr;
  engine::Node* Content = nullptr;
  // Entry n stands for choice n.
  std::vector<engine::Node*> CardBackList;
  engine::Node* SelectBgImage = nullptr;
  bool init = false;

  // The number of built-in choices that exist among the packaged pictures.
  static int ChoiceCount(engine::World& world, Kind kind);
  // Builds a picker; `embedded` for a page of the theme panel.
  static engine::Node* Build(engine::World& world, engine::Node* parent, Kind kind, bool embedded);

  void OnDestroy() override;

 protected:
  void LayoutFor(bool portrait) override;
  // A standalone picker closes with its own button; an embedded one by the
  // theme panel.
  virtual int CloseIndex() const { return -1; }
  virtual void ClearInstance() = 0;

 private:
  bool embedded_ = false;
  bool backKey_ = false;
};

class BackGroundPanel : public AppearancePicker {
 public:
  static constexpr const char* kPath = "Prefabs/BackGroundPanel";
  static BackGroundPanel* Instance() { return instance_.Get(); }
  const char* PanelName() const override { return "BackGroundPanel"; }
  Kind PickerKind() const override { return Kind::Background; }
  void Awake() override { instance_ = this; }
  static engine::Node* BuildTemplate(engine::World& world, engine::Node* parent);
  static engine::Node* BuildPage(engine::World& world, engine::Node* parent);

 protected:
  void ClearInstance() override {
    if (instance_.Get() == this) instance_ = {};
  }

 private:
  static inline engine::Weak<BackGroundPanel> instance_;
};

class CardBackPanel : public AppearancePicker {
 public:
  static constexpr const char* kPath = "Prefabs/CardBackPanel";
  static CardBackPanel* Instance() { return instance_.Get(); }
  const char* PanelName() const override { return "CardBackPanel"; }
  Kind PickerKind() const override { return Kind::CardBack; }
  void Awake() override { instance_ = this; }
  static engine::Node* BuildTemplate(engine::World& world, engine::Node* parent);
  static engine::Node* BuildPage(engine::World& world, engine::Node* parent);

 protected:
  void ClearInstance() override {
    if (instance_.Get() == this) instance_ = {};
  }

 private:
  static inline engine::Weak<CardBackPanel> instance_;
};

class CardFacePanel : public AppearancePicker {
 public:
  static constexpr const char* kPath = "Prefabs/CardFacePanel";
  static CardFacePanel* Instance() { return instance_.Get(); }
  const char* PanelName() const override { return "CardFacePanel"; }
  Kind PickerKind() const override { return Kind::CardFace; }
  void Awake() override { instance_ = this; }
  static engine::Node* BuildTemplate(engine::World& world, engine::Node* parent);
  static engine::Node* BuildPage(engine::World& world, engine::Node* parent);
  // The card-face entries (entry n is face style n).
  const std::vector<engine::Node*>& CardFaceList() const { return CardBackList; }

 protected:
  int CloseIndex() const override { return 0; }
  void ClearInstance() override {
    if (instance_.Get() == this) instance_ = {};
  }

 private:
  static inline engine::Weak<CardFacePanel> instance_;
};

}  // namespace themes
