#pragma once
// The panel after an ordinary won game: it credits the win (time bonus,
// statistics, bests), shows this game's score, time and moves beside the bests
// with a line naming the records just broken, awards the win coins with a
// flight to the counter, offers a coin video and starts the next game.
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "profile/PlayerData.h"
#include "shell/results/CoinFlight.h"
#include "shell/popup/BasePopupPanel.h"

namespace engine {
class Text;
}

namespace shell {

class UserCoinElement;

class WinPanel : public BasePopupPanel {
 public:
  static constexpr const char* kPath = "Prefabs/WinPanel";

  // "Win.New" + the records broken, joined with "," and "Win.And"; empty
  // when none was broken.
  static std::string NewRecordLine(const profile::PlayerData::NewRecords& records);

  const char* PanelName() const override { return "WinPanel"; }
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
  engine::Node* BtnVideoGo1 = nullptr;
  engine::Node* BtnVideoGo2 = nullptr;
  engine::Weak<engine::Node> PariticeSystem;
  UserCoinElement* Counter = nullptr;
  bool showAd = false;
  bool videoReady = false;
  engine::Vec2 coinTargetPos{};
  profile::PlayerData::NewRecords records;

  void OnDestroy() override;

 private:
  bool hidden_ = false;
  CoinFlight coinFlight_;
};

}  // namespace shell
