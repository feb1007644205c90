#pragma once
// The calendar of the daily challenge: one month as a grid of day cells
// (the current month up to today, or every day of the previous month), the
// month's progress towards its trophy cup, the trophy explanation, the year
// view, and the start of the chosen day's game. After the first win of a day
// the daily win panel reopens it in a celebrating mode that drops the crown
// onto the won day and, at a new trophy level, brings the new cup in.
//
// Buttons (OnClick): 0 close, 2 previous month, 3 next month, 4 trophy
// explanation, 5 play, 6 year view; a day cell's tap selects it. Created from
// "Prefabs/DailyChallengePanel" when first needed and kept, hidden, after.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "profile/DateTime.h"
#include "shell/popup/BasePopupPanel.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace daily {

class DailyChallengeItem;

class DailyChallengePanel : public shell::BasePopupPanel {
 public:
  static constexpr const char* kPath = "Prefabs/DailyChallengePanel";
  static DailyChallengePanel* Instance() { return instance_.Get(); }

  const char* PanelName() const override { return "DailyChallengePanel"; }
  void Show() override;
  void Hide() override;
  void OnClick(int index) override;
  bool OnBackKeyPressed(const std::string&) override {
    OnClick(0);
    return false;
  }
  void DeviceChangeOnOnScreenChange() override;

  // Shows `month` (its first day); the current month or the one before.
  void Show_2(profile::DateTime month);
  void InitCalendar(profile::DateTime month);
  void RefreshDayInfo(int day);
  // A sideways swipe over the day grid, as the grid's ButtonRelease reports
  // it: 1 (to the left) the next month, -1 the previous one, 0 a tap (nothing
  // beyond the day cell's own tap). Turns the month only where the arrow of
  // that way is enabled, with its click sound.
  void OnSwipe(int direction);
  // The celebrating mode after the first win of the day `showTime`.
  void ShowByWinPanel(profile::DateTime showTime);

  // The three trophy lines of the cup button for `won` days of `days`.
  static std::string TrophyText(int won, int days);

  static engine::Node* BuildTemplate(engine::World& world, engine::Node* parent);

  engine::Text *MonthTitle = nullptr, *MonthTitleForLandscape = nullptr;
  engine::Text *DateText = nullptr, *LandscapeDateText = nullptr;
  engine::Text *PlayText = nullptr, *LandscapePlayText = nullptr;
  engine::Text *NotOpenYetText = nullptr, *LandscapeNotOpenYetText = nullptr;
  engine::Text *TotalDayText = nullptr, *TotalDayHText = nullptr;
  engine::Image *MonthBarImage = nullptr, *MonthBarImageForLandscape = nullptr;
  engine::Text *MonthBarText = nullptr, *MonthBarTextForLandscape = nullptr;
  engine::Image* CurrentCup = nullptr;
  // The cup button (4), moved into the month bar of the orientation.
  engine::Node* CupButton = nullptr;
  engine::Button *BtnLeft = nullptr, *BtnRight = nullptr;
  // The touch area under the day cells that takes the swipes.
  engine::Node* DayGrid = nullptr;
  std::vector<DailyChallengeItem*> DailyChallengeItemList;
  profile::DateTime ReferDateTime;
  profile::DateTime chooseTime;
  int totalDayInMonth = 0;
  engine::Vec2 firstPos{};
  bool firstPosKnown = false;
  int64_t ExceptTime = 0;
  engine::Weak<engine::Node> CrownImage;
  // Blocks the layout switches between orientations.
  engine::Node *TopBlock = nullptr, *MiddleBlock = nullptr;
  engine::Node *PortraitBottomBar = nullptr, *PortraitMonthBar = nullptr;
  engine::Node *LandscapeBottomBar = nullptr, *LandscapeMonthBar = nullptr;

  // The shown month is the current one (by month number).
  bool ShowsCurrentMonth() const;
  // The day whose cell is selected (0 for none).
  int SelectedDay() const;

  void Awake() override;
  void OnDestroy() override;

 protected:
  void LayoutFor(bool portrait) override;

 private:
  void SetBars(int shown, int total);
  void DropCrown();
  void CupEffect(int previousLevel);
  static inline engine::Weak<DailyChallengePanel> instance_;
  bool celebrating_ = false;
};

}  // namespace daily
