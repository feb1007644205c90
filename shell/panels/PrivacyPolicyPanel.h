#pragma once
// The privacy policy in a scrolling sheet (680 units wide in portrait, 1000 in
// landscape). Any button closes it.
#include "shell/panels/TextPagePanel.h"

namespace shell {

class PrivacyPolicyPanel : public TextPagePanel<PrivacyPolicyPanel> {
 public:
  static constexpr const char* kPath = "Prefabs/PrivacyPolicyPanel";
  static constexpr const char* kName = "PrivacyPolicyPanel";
  static constexpr const char* kTitleKey = "Privacy.Title";
  static std::vector<std::string> TextKeys() { return {"Privacy.Text"}; }
};

}  // namespace shell
