#pragma once
// The panel when no move is left: replay the deal (on every fifth showing with
// a 30-second offer of a rewarded video first), start a new game, or go back
// to the table to try undoing moves.
#include <string>

#include "profile/DateTime.h"
#include "shell/popup/BasePopupPanel.h"

namespace profile {
class PlayerData;
}

namespace shell {

class ReplayTimeElement;
class ScaleEffectByTween;

class GameOverPanel : public BasePopupPanel {
 public:
  static constexpr const char* kPath = "Prefabs/GameOverPanel";

  // Counts a showing and answers the seconds of the replay offer: a new
  // 30-second window on every fifth counted showing; inside an open window the
  // rest of it (the showing is not counted); otherwise 0.
  static int CountShowing(profile::PlayerData& player, profile::DateTime now);
  // Whether the offer window is open at `now`.
  static bool WindowOpen(const profile::PlayerData& player, profile::DateTime now);

  const char* PanelName() const override { return "GameOverPanel"; }
  void Show() override;
  void Hide() override;
  void OnClick(int index) override;
  bool OnBackKeyPressed(const std::string&) override {
    Hide();
    return false;
  }
  void OnReStartRelease() { OnClickAction(2); }
  void OnNewGameRelease() { OnClickAction(1); }
  void OnContinueAndTryUndosRelease() { Hide(); }
  void OnClickAction(int index);

  static engine::Node* BuildTemplate(engine::World& world, engine::Node* parent);

  engine::Node* rect = nullptr;
  ScaleEffectByTween* ScaleEffect = nullptr;
  ReplayTimeElement* ReplayButton = nullptr;

  void OnDestroy() override;

 protected:
  void LayoutFor(bool portrait) override { FitSheet(); }
};

}  // namespace shell
