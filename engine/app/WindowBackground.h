#pragma once
// The colour the display server fills a window with before the program draws
// into it. On X11 a window has no background of its own by default (it shows
// whatever was there, often black); given one, the window can be shown as
// soon as it exists and the server paints that colour at once, with no frame
// of the program's own.
#include "engine/core/Math.h"

struct SDL_Window;

namespace engine {

// Sets the window's background to `c` (opaque); false when the window is not
// an X11 window or its visual packs colours in an unknown way.
bool SetWindowBackground(SDL_Window* window, Color c);

}  // namespace engine
