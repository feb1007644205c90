#pragma once
// The rules walkthrough: a sheet that slides up, a first page, then one page
// per step with a picture and a caption ("Guide" + step from the "Help" file),
// a row of dots with the current one highlighted, previous / next buttons and
// an OK button on the last step.
#include <vector>

#include "engine/core/Handle.h"
#include "shell/popup/BasePopupPanel.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace shell {

class RulesPanel : public BasePopupPanel {
 public:
  static constexpr const char* kPath = "Prefabs/RulesPanel";
  static RulesPanel* Instance() { return instance_.Get(); }

  const char* PanelName() const override { return "RulesPanel"; }
  void Show() override;
  void Hide() override;
  void OnClick(int index) override;
  bool OnBackKeyPressed(const std::string&) override {
    Hide();
    return false;
  }
  void ShowStep(int s);
  void DeviceChangeOnOnScreenChange() override;
  // Places the pages for the orientation: one column in portrait, picture
  // beside caption in landscape.
  void Arrange(bool portrait);

  static engine::Node* BuildTemplate(engine::World& world, engine::Node* parent);

  engine::Node* PanelRectTransform = nullptr;
  engine::Image* MaskImage = nullptr;
  engine::Node* FirstPanel = nullptr;
  engine::Node* OtherPanel = nullptr;
  engine::Node* GuideImage = nullptr;
  engine::Text* TipText = nullptr;
  std::vector<engine::Node*> PointList;
  engine::Node* SelectPointImage = nullptr;
  std::vector<engine::Node*> StepImgList;
  engine::Button* BtnLeft = nullptr;
  engine::Button* BtnRight = nullptr;
  engine::Node* BtnOk = nullptr;
  std::vector<engine::Node*> FirstCards;
  engine::Node* IntroText = nullptr;
  engine::Node* Points = nullptr;
  int nextStep = 0;
  bool showAd = true;

  void Awake() override { instance_ = this; }
  void OnDestroy() override;

 private:
  bool closing_ = false;
  static inline engine::Weak<RulesPanel> instance_;
};

}  // namespace shell
