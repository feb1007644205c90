#pragma once
// Reads a PNG file straight into an ARGB8888 SDL surface with libpng (already
// in the process: the font library brings it). Unlike SDL_image it needs no
// library opened at run time and no shared set-up, so several threads can
// decode at once; other formats still go through SDL_image.
//
//   SDL_Surface* s = LoadPngSurface(file);   // nullptr: not a PNG, unreadable or damaged
#include <string>

struct SDL_Surface;

namespace engine {

// The picture of a PNG file as an ARGB8888 surface the caller owns, the same
// pixels SDL_image gives (no gamma applied, 16-bit channels cut to 8, palette,
// grey and transparency expanded); nullptr when the file is not a readable PNG.
SDL_Surface* LoadPngSurface(const std::string& file);

// LoadPngSurface for a PNG, SDL_image for any other format; ARGB8888 or nullptr
// (the reason in SDL_GetError()).
SDL_Surface* LoadPictureSurface(const std::string& file);

}  // namespace engine
