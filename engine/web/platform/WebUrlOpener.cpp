// Addresses open in a new browser tab, with no way back to this page
// (noopener); mail addresses go to the browser's mail handler.
#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"

extern "C" int quenby_web_open_url(const char* url);  // engine/web/platform/web_device.js

namespace engine {

bool OpenUrlWithSystem(const std::string& url) {
  if (!quenby_web_open_url(url.c_str())) {
    Log::Warning("Cannot open " + url + ": the browser refused a new tab (a pop-up blocker?)");
    return false;
  }
  return true;
}

}  // namespace engine
