#include "engine/app/WindowBackground.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The 0..1 channel value placed under a visual's mask (e.g. 0xff0000).
unsigned long Channel(float v, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  const unsigned long max = mask >> shift;
  const auto scaled = static_cast<unsigned long>(std::lround(std::clamp(v, 0.f, 1.f) * static_cast<float>(max)));
  return (scaled << shift) & mask;
}

}  // namespace

bool SetWindowBackground(SDL_Window* window, Color c) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  // The window's pixel layout as SDL found it at creation: no round trip to
  // the server to ask for the visual.
  int bpp = 0;
  Uint32 red = 0, green = 0, blue = 0, alpha = 0;
  if (!SDL_PixelFormatEnumToMasks(SDL_GetWindowPixelFormat(window), &bpp, &red, &green, &blue, &alpha) ||
      red == 0 || green == 0 || blue == 0)
    return false;  // not true colour
  const unsigned long pixel = Channel(c.r, red) | Channel(c.g, green) | Channel(c.b, blue);
  Display* display = info.info.x11.display;
  const ::Window xwindow = info.info.x11.window;
  XSetWindowBackground(display, xwindow, pixel);
  XFlush(display);
  return true;
}

}  // namespace engine
