#pragma once
// The panel after a won daily challenge. It credits the win as the win panel
// does (without the time bonus), records the day (1: won on the day itself,
// with the gem; 2: won on a later day) and, for the day's first win, the
// month's count of won days, awards the coins and leads back to the calendar,
// where the crown then drops onto the won day. Nothing is recorded without
// trusted time. Buttons (OnClick): 0 close, 1 and 4 back to the calendar,
// 2 next game, 3 cross-promotion, 5 coin video.
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "profile/PlayerData.h"
#include "shell/popup/BasePopupPanel.h"
#include "shell/results/CoinFlight.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace shell {
class UserCoinElement;
}

namespace daily {

class DailyChallengeWinPanel : public shell::BasePopupPanel {
 public:
  static constexpr const char* kPath = "Prefabs/DailyChallengeWinPanel";
  static constexpr int kVideoButton = 5;

  const char* PanelName() const override { return "DailyChallengeWinPanel"; }
  void Show() override;
  void Hide() override;
  void OnClick(int index) override;
  bool OnBackKeyPressed(const std::string&) override {
    OnClick(1);
    return false;
  }
  void DeviceChangeOnOnScreenChange() override;

  static engine::Node* BuildTemplate(engine::World& world, engine::Node* parent);

  engine::Text *YourScoreText = nullptr, *YourTimeText = nullptr, *YourMoveText = nullptr;
  engine::Text *BestScoreText = nullptr, *BestTimeText = nullptr, *BestMoveText = nullptr;
  engine::Text* NewRecordText = nullptr;
  engine::Text* CoinText = nullptr;
  engine::Text* WinDealText = nullptr;
  engine::Node* BtnVideoGo1 = nullptr;
  engine::Node* BtnVideoGo2 = nullptr;
  engine::Node* CrownImage = nullptr;
  engine::Node* RubyImage = nullptr;
  engine::Image* MaskImage = nullptr;
  engine::Node* PanelTransform = nullptr;
  engine::Node* BtnMoreGame = nullptr;
  engine::Image* MoreGameIcon = nullptr;
  engine::Weak<engine::Node> PariticeSystem;
  shell::UserCoinElement* Counter = nullptr;
  bool showAd = false;
  bool videoReady = false;
  bool showSuccessEffect = false;
  engine::Vec2 coinTargetPos{};
  profile::PlayerData::NewRecords records;

  void OnDestroy() override;

 private:
  void BackToCalendar(int index);
  bool hidden_ = false;
  shell::CoinFlight coinFlight_;
};

}  // namespace daily
