#pragma once
// The sheet that slides up from the bottom of the game page: a new random
// deal, a replay of this deal, a winnable deal and the daily challenge, with a
// small advertising slot. It is part of the main scene and kept for the run.
#include <string>

#include "engine/core/Handle.h"
#include "shell/popup/BasePopupPanel.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace shell {

class NewGamePanel : public BasePopupPanel {
 public:
  static constexpr const char* kPath = "Prefabs/NewGamePanel";
  static NewGamePanel* Instance() { return instance_.Get(); }
  static constexpr float kShownY = 170, kHiddenY = -443;

  const char* PanelName() const override { return "NewGamePanel"; }
  void Show() override;
  void Hide() override;
  void OnClick(int index) override;
  bool OnBackKeyPressed(const std::string&) override {
    OnClick(0);
    return false;
  }
  void OnNativeClick();
  // The native ad's outcome (type, placement): shown, the sheet's mask stops
  // taking taps (the ad is pressed instead); failed, the slot hides and the
  // promotion may take its place.
  void NativeSuccessed(int type, int placement);
  void NativeFailed(int type, int placement);
  void PlayWinDeal(const std::string& resetList);

  static engine::Node* BuildTemplate(engine::World& world, engine::Node* parent);

  engine::Node* PanelTransform = nullptr;
  engine::Button* UIMask = nullptr;
  engine::Node* NativeAdTransform = nullptr;
  engine::Node* LocalAdElement = nullptr;
  engine::Image* MoreGameImage = nullptr;
  engine::Text* MoreGameText = nullptr;

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 protected:
  void LayoutFor(bool portrait) override;

 private:
  // In landscape the sheet stands in the bottom bar's middle, between its two
  // groups of buttons: narrowed to the room between them, never over a caption.
  void FitBetweenBarButtons();

  static inline engine::Weak<NewGamePanel> instance_;
  bool nativeShown_ = false;
};

}  // namespace shell
