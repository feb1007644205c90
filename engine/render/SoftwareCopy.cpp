#include "engine/render/SoftwareCopy.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace engine::software {

bool CopyRect(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& from, SDL_Surface* target, int toX,
              int toY) {
  if (!renderer || !texture || !target || !target->format || target->format->BytesPerPixel != 4) return false;
  Uint32 format = 0;
  int access = 0, texW = 0, texH = 0;
  if (SDL_QueryTexture(texture, &format, &access, &texW, &texH) != 0 || access != SDL_TEXTUREACCESS_STREAMING ||
      format != SDL_PIXELFORMAT_ARGB8888)
    return false;
  if (from.x < 0 || from.y < 0 || from.w <= 0 || from.h <= 0 || from.x + from.w > texW || from.y + from.h > texH)
    return false;
  // The part of the destination inside the target and the clip rectangle.
  SDL_Rect bounds{0, 0, target->w, target->h};
  if (SDL_RenderIsClipEnabled(renderer)) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer, &clip);
    if (!SDL_IntersectRect(&bounds, &clip, &bounds)) return true;
  }
  const SDL_Rect to{toX, toY, from.w, from.h};
  SDL_Rect out;
  if (!SDL_IntersectRect(&to, &bounds, &out)) return true;
  SDL_RenderFlush(renderer);  // what was drawn before lies underneath
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
  if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
  const int sx = from.x + (out.x - to.x), sy = from.y + (out.y - to.y);
  for (int y = 0; y < out.h; ++y) {
    const Uint8* src = static_cast<const Uint8*>(pixels) + (sy + y) * pitch + sx * 4;
    Uint8* dst = static_cast<Uint8*>(target->pixels) + (out.y + y) * target->pitch + out.x * 4;
    std::memcpy(dst, src, static_cast<size_t>(out.w) * 4);
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  SDL_UnlockTexture(texture);
  return true;
}

}  // namespace engine::software
