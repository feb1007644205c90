// Picture decoding and PNG writing through SDL_image (the sizes: ImageSize.cpp).
#include "engine/render/ImageFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace engine {
namespace {

// Takes over the surface and frees it on every path, so callers can pass a load result straight
// in; a failed load arrives as null and leaves the outputs untouched.
bool SurfaceToRgba(SDL_Surface* s, std::vector<unsigned char>& rgba, int& w, int& h) {
  if (!s) return false;
  // RGBA32 means the bytes lie in memory as R, G, B, A on either endianness.
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!c) return false;
  w = c->w;
  h = c->h;
  rgba.resize(static_cast<size_t>(w) * h * 4);
  SDL_LockSurface(c);
  // Goes row by row because pitch may include padding, while the output is packed: at width 3, row
  // 2 starts at byte 24.
  for (int y = 0; y < h; ++y)
    std::memcpy(rgba.data() + static_cast<size_t>(y) * w * 4,
                static_cast<unsigned char*>(c->pixels) + static_cast<size_t>(y) * c->pitch,
                static_cast<size_t>(w) * 4);
  SDL_UnlockSurface(c);
  SDL_FreeSurface(c);
  return true;
}

}  // namespace

bool DecodeImageFile(const std::string& file, std::vector<unsigned char>& rgba, int& width,
                     int& height) {
  return SurfaceToRgba(IMG_Load(file.c_str()), rgba, width, height);
}

bool DecodeImageBytes(const unsigned char* data, size_t size, std::vector<unsigned char>& rgba,
                      int& width, int& height) {
  if (!data || size == 0) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!rw) return false;
  // The 1 has SDL_image close rw, even when decoding fails.
  return SurfaceToRgba(IMG_Load_RW(rw, 1), rgba, width, height);
}

bool WritePng(const std::string& file, const unsigned char* rgba, int width, int height) {
  if (!rgba || width <= 0 || height <= 0) return false;
  // The surface borrows the caller's packed rows, so freeing it leaves rgba alone.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgba), width, height,
                                                      32, width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  const bool ok = IMG_SavePNG(s, file.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace engine
