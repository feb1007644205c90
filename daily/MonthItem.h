#pragma once
// One month of the trophy year view: its cup on a red (a cup reached) or grey
// disc, the month's name on a green (this month and the one before: still
// playable) or blue (closed) band and its status line. Months after the
// current one are shown empty and cannot be chosen.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace daily {

class YearPanel;

class MonthItem : public engine::Component {
 public:
  int MonthNumber = 1;  // 1 to 12, fixed in the template
  engine::Image* CupIcon = nullptr;
  engine::Image* MonthBg = nullptr;
  engine::Text* MonthName = nullptr;
  engine::Text* DoingDesc = nullptr;
  engine::Image* ImageBg = nullptr;
  engine::Button* Btn = nullptr;
  engine::Node* SelectRing = nullptr;
  std::string currentMonth;
  int totalDay = 0;
  int currentStep = 0;
  engine::Weak<YearPanel> owner;

  void Init();
  void RefreshCupInfo();
  void OnClick();
};

}  // namespace daily
