// Picture decoding for bundles: SDL2_image from memory, converted to RGBA32.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/bundle/ResourceBundle.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
}  // namespace

bool DecodePictureBytes(const std::uint8_t* data, std::size_t size, DecodedPicture& out) {
  // Reset first, so a refused or undecodable input leaves an empty picture rather than the
  // previous one.
  out = {};
  if (!data || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!rw) return false;
  // The 1 hands rw over to SDL_image, which closes it on success and on failure alike, so nothing
  // here frees it.
  SurfacePtr loaded(IMG_Load_RW(rw, 1));
  if (!loaded) {
    Log::Warning(std::string("Picture decoding failed: ") + IMG_GetError());
    return false;
  }
  // RGBA32 means the byte order R, G, B, A in memory on any endianness, which is what
  // DecodedPicture holds.
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) {
    Log::Warning(std::string("Picture conversion failed: ") + SDL_GetError());
    return false;
  }
  const int w = rgba->w, h = rgba->h;
  out.width = w;
  out.height = h;
  out.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  if (SDL_MUSTLOCK(rgba.get())) SDL_LockSurface(rgba.get());
  const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
  // Copied row by row because pitch may include padding: a 3-pixel row takes 12 bytes in out,
  // whatever the surface's stride is.
  for (int y = 0; y < h; ++y)
    std::memcpy(out.rgba.data() + static_cast<size_t>(y) * w * 4, src + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(w) * 4);
  if (SDL_MUSTLOCK(rgba.get())) SDL_UnlockSurface(rgba.get());
  return true;
}

}  // namespace engine
