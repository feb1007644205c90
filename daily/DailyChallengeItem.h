#pragma once
// One day cell of the calendar: the day number on its background, or the
// completion icon of a won day (the crown for a day won on the day itself,
// the check badge for one won later). A tap selects the day in the panel.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace daily {

class DailyChallengePanel;

class DailyChallengeItem : public engine::Component {
 public:
  int DateNumber = 1;        // 1 to 31, fixed in the template
  int completeStatus = 0;    // 0 not won, 1 won that day, 2 won later
  bool reachTime = false;    // playable
  bool SelectItem = false;
  engine::Image* NumberBg = nullptr;
  engine::Node* NumberTextGo = nullptr;
  engine::Text* DateText = nullptr;
  engine::Node* CompleteIcon1 = nullptr;
  engine::Node* CompleteIcon2 = nullptr;
  engine::Button* Btn = nullptr;
  engine::Weak<DailyChallengePanel> owner;

  // Playable or not; the state is read from PlayerData for the shown month.
  void Init(bool reachtime);
  void Init(bool reachtime, int complete);
  void UserSelect();
  void UserUnSelect();
  void OnClick();
};

}  // namespace daily
