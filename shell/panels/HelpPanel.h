#pragma once
// The help page: how the game is played, in a scrolling sheet. Any button
// closes it.
#include "shell/panels/TextPagePanel.h"

namespace shell {

class HelpPanel : public TextPagePanel<HelpPanel> {
 public:
  static constexpr const char* kPath = "Prefabs/HelpPanel";
  static constexpr const char* kName = "HelpPanel";
  static constexpr const char* kTitleKey = "Help.Title";
  static std::vector<std::string> TextKeys() { return {"Help.Intro", "Help.Moves", "Help.Stock", "Help.Tools"}; }
};

}  // namespace shell
