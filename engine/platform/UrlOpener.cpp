/*
 * Turns SDL's zero-on-success status into a bool, logging failures.
 */
#include "engine/platform/UrlOpener.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

bool OpenUrlWithSystem(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Warning(std::string("Cannot open ") + url + ": " + SDL_GetError());
    return false;
  }
  // Only the launch request succeeded; the page may still fail to load.
  return true;
}

}  // namespace engine
