#pragma once
// The player's statistics for the three variants side by side (won with the
// win rate, lost, best time, fewest moves, best score, winning streak), and a
// reset behind a confirmation.
#include <string>

#include "engine/core/Handle.h"
#include "shell/popup/BasePopupPanel.h"

namespace engine {
class Text;
}
namespace profile {
class GameData;
class PlayerData;
}  // namespace profile

namespace shell {

class StatisticsPanel : public BasePopupPanel {
 public:
  static constexpr const char* kPath = "Prefabs/StatisticsPanel";
  static StatisticsPanel* Instance() { return instance_.Get(); }

  // The texts of one variant's column.
  struct Column {
    std::string won, lost, bestTime, fewestMoves, bestScore, streak;
  };
  // Computes a column for variant `mode` (1, 2 or 4); raises the stored games
  // started to the games won when it is below.
  static Column ColumnFor(int mode, profile::PlayerData& player, const profile::GameData& game);

  const char* PanelName() const override { return "StatisticsPanel"; }
  void Show() override;
  void Hide() override;
  void OnClick(int index) override;
  bool OnBackKeyPressed(const std::string&) override {
    Hide();
    return false;
  }
  void RefreshData();
  void DeviceChangeOnOnScreenChange() override;

  static engine::Node* BuildTemplate(engine::World& world, engine::Node* parent);

  engine::Text *WonText1 = nullptr, *WonText3 = nullptr, *WonText4 = nullptr;
  engine::Text *LostText1 = nullptr, *LostText3 = nullptr, *LostText4 = nullptr;
  engine::Text *ShortWinTimeText1 = nullptr, *ShortWinTimeText3 = nullptr, *ShortWinTimeText4 = nullptr;
  engine::Text *FewWinMoveText1 = nullptr, *FewWinMoveText3 = nullptr, *FewWinMoveText4 = nullptr;
  engine::Text *HighStandardScoreText1 = nullptr, *HighStandardScoreText3 = nullptr, *HighStandardScoreText4 = nullptr;
  engine::Text *LongWinStreakText1 = nullptr, *LongWinStreakText3 = nullptr, *LongWinStreakText4 = nullptr;
  engine::Node* ScrollViewRectTransform = nullptr;
  engine::Node* MessagePanelTransform = nullptr;
  engine::Node* MessagePanelMask = nullptr;

  void Awake() override { instance_ = this; }
  void OnDestroy() override;

 private:
  static inline engine::Weak<StatisticsPanel> instance_;
};

}  // namespace shell
