#pragma once
// Hands an address the program decided to open (AppInfo::OpenUrl checked it)
// to the platform: the desktop's opener, or a new browser tab on the web.
// False (and a log line) when the platform refuses.
#include <string>

namespace engine {

bool OpenUrlWithSystem(const std::string& url);

}  // namespace engine
