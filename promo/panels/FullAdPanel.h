#pragma once
// The full-screen recommendation of one of our games: its promotional picture
// with name and description. Picking the picture opens the store page and
// closes the panel; the close button and the back key close it. Without a
// picture it closes itself at once. Opened by path alone, it draws its own
// entry when it starts.
#include <optional>

#include "engine/core/Handle.h"
#include "promo/moregame/MoreGameItem.h"
#include "shell/popup/BasePopupPanel.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace promo {

class FullAdPanel : public shell::BasePopupPanel {
 public:
  static constexpr const char* kPath = "Prefabs/FullAdPanel";
  static constexpr const char* kBackKey = "FullAdPanel";
  static FullAdPanel* Instance() { return instance_.Get(); }

  // The game page's recommendation: an entry of kind 1 in the full-screen
  // panel; false when there is none or it has no picture.
  static bool ShowRecommandAd(engine::World& world);

  const char* PanelName() const override { return "FullAdPanel"; }
  // Shows `item`; false (and the panel closes) when its picture is missing.
  bool Show(const MoreGameItem& item);
  // Opened by path without an entry (the game page): draws one of kind 1.
  void Show() override;
  void Hide() override;
  // 0 close, 1 the picture.
  void OnClick(int index) override;
  bool OnBackKeyPressed(const std::string&) override {
    Hide();
    return false;
  }
  static engine::Node* BuildTemplate(engine::World& world, engine::Node* parent);

  std::optional<MoreGameItem> moreGameItem;
  engine::Image* AdImage = nullptr;
  engine::Text* NameText = nullptr;
  engine::Text* DescText = nullptr;

  void Awake() override { instance_ = this; }
  void OnDestroy() override;

 protected:
  void LayoutFor(bool portrait) override { FitSheet(); }

 private:
  static inline engine::Weak<FullAdPanel> instance_;
  bool registered_ = false;
};

}  // namespace promo
