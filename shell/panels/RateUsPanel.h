#pragma once
// The rating prompt, offered at the game page's start on every third launch
// until the player has chosen to rate: the sheet slides up while the stars hop
// one after the other.
#include <vector>

#include "engine/core/Handle.h"
#include "shell/popup/BasePopupPanel.h"

namespace engine {
class Image;
}

namespace shell {

class RateUsPanel : public BasePopupPanel {
 public:
  static constexpr const char* kPath = "Prefabs/RateUsPanel";
  static RateUsPanel* Instance() { return instance_.Get(); }

  // Whether this start offers the prompt (the old-player panel was not due,
  // not rated, a launch count that is a multiple of 3).
  static bool ShouldOffer(bool version128WasSet, bool isRated, int launchCountForQuenby);

  const char* PanelName() const override { return "RateUsPanel"; }
  void Show() override { DelayShow(); }
  void DelayShow();
  void Hide() override;
  void OnClick(int index) override;
  bool OnBackKeyPressed(const std::string&) override {
    Hide();
    return false;
  }

  static engine::Node* BuildTemplate(engine::World& world, engine::Node* parent);

  engine::Node* Panel = nullptr;
  std::vector<engine::Node*> StarList;
  engine::Image* UIMask = nullptr;
  bool hide = false;

  void Awake() override { instance_ = this; }
  void OnDestroy() override;

 protected:
  void LayoutFor(bool portrait) override { FitSheet(); }

 private:
  static inline engine::Weak<RateUsPanel> instance_;
};

}  // namespace shell
