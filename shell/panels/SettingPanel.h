#pragma once
// The settings panel: the persistent options (sound, win animation, tap to
// move, dealing onto empty columns, suit count, left hand, orientation) take
// effect at once and are stored when the panel closes; it also opens the
// statistics, appearance, rules, help and privacy panels, the contact mail and
// the more-games list. Cloned once from "Prefabs/SettingPanelWSA", then kept.
#include <string>

#include "engine/core/Handle.h"
#include "engine/render/Sprite.h"
#include "profile/SettingType.h"
#include "shell/popup/BasePopupPanel.h"

namespace engine {
class Node;
class World;
class Text;
}  // namespace engine

namespace shell {

class SettingPanel : public BasePopupPanel {
 public:
  static constexpr const char* kPath = "Prefabs/SettingPanelWSA";
  static SettingPanel* Instance() { return instance_.Get(); }

  const char* PanelName() const override { return "SettingPanel"; }
  void Show() override;
  void Hide() override;
  void OnClick(int index) override;
  bool OnBackKeyPressed(const std::string&) override;
  void Refresh(profile::SettingType type);
  void AlertPlayMode();
  void DeviceChangeOnOnScreenChange() override;

  static engine::Node* BuildTemplate(engine::World& world, engine::Node* parent);

  engine::Node* ScrollViewRectTransform = nullptr;
  engine::Node *BtnSound = nullptr, *BtnWinAnimation = nullptr, *BtnTapToMove = nullptr, *BtnDraw3 = nullptr,
               *BtnLeftHand = nullptr;
  engine::Node *BtnScoreNone = nullptr, *BtnScoreStanard = nullptr, *BtnSocreVegas = nullptr;
  engine::Node *BtnPortrait = nullptr, *BtnLandscape = nullptr, *BtnScreenAuto = nullptr;
  engine::SpritePtr onSprite, offSprite;

  void Awake() override { instance_ = this; }

 private:
  void RefreshSwitch(engine::Node* button, bool on);
  void RefreshSegments(engine::Node* left, engine::Node* middle, engine::Node* right, int chosen);
  void ChooseMode(int mode);
  void ChooseOrientation(int value);
  void OpenByPath(const std::string& path);
  static inline engine::Weak<SettingPanel> instance_;
};

}  // namespace shell
