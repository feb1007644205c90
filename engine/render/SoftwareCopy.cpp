#include "engine/render/SoftwareCopy.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::software {

namespace {

// dst = src blended over dst (BlendPixel), `n` pixels, four a step.
void BlendWide(const Uint32* src, Uint32* dst, int n) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), alphaByte = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i all255 = _mm_set1_epi16(255);
  for (; x + 4 <= n; x += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
    const __m128i a32 = _mm_srli_epi32(s, 24);
    const __m128i clear = _mm_cmpeq_epi32(a32, zero);
    const __m128i solid = _mm_cmpeq_epi32(a32, _mm_set1_epi32(255));
    if (_mm_movemask_epi8(_mm_or_si128(clear, solid)) == 0xFFFF) {
      // Each pixel see-through or opaque (most of a card's border).
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x),
                       _mm_or_si128(_mm_and_si128(solid, s), _mm_andnot_si128(solid, d)));
      continue;
    }
    // Alpha in every 16-bit lane of its pixel.
    const __m128i a16 = _mm_or_si128(a32, _mm_slli_epi32(a32, 16));
    const __m128i aLo = _mm_shuffle_epi32(a16, _MM_SHUFFLE(1, 1, 0, 0));
    const __m128i aHi = _mm_shuffle_epi32(a16, _MM_SHUFFLE(3, 3, 2, 2));
    const __m128i s1 = _mm_or_si128(s, alphaByte);
    auto half = [&](__m128i sv, __m128i dv, __m128i av) {
      const __m128i p = _mm_srli_epi16(_mm_mullo_epi16(sv, av), 8);
      const __m128i q = _mm_srli_epi16(_mm_mullo_epi16(dv, _mm_sub_epi16(all255, av)), 8);
      return _mm_add_epi16(p, q);
    };
    const __m128i lo = half(_mm_unpacklo_epi8(s1, zero), _mm_unpacklo_epi8(d, zero), aLo);
    const __m128i hi = half(_mm_unpackhi_epi8(s1, zero), _mm_unpackhi_epi8(d, zero), aHi);
    __m128i out = _mm_packus_epi16(lo, hi);
    out = _mm_or_si128(_mm_and_si128(solid, s), _mm_andnot_si128(solid, out));
    out = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, out));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), out);
  }
#endif
  for (; x < n; ++x) dst[x] = BlendPixel(src[x], dst[x]);
}

// The same; most spans are the two or three pixels of a card's side border.
inline void BlendRow(const Uint32* src, Uint32* dst, int n) {
  if (n >= 8) return BlendWide(src, dst, n);
  for (int x = 0; x < n; ++x) {
    const Uint32 p = src[x];
    if (p >> 24) dst[x] = BlendPixel(p, dst[x]);
  }
}

// Copies the rows of `from` into `target` at (toX, toY), cut by the clip;
// blends the outer `blendBorder` pixels of the rectangle (all of it: kAll).
constexpr int kAll = 1 << 30;
bool Rows(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& from, SDL_Surface* target, int toX,
          int toY, int blendBorder) {
  if (!renderer || !texture || !target || !target->format || target->format->BytesPerPixel != 4) return false;
  const Uint32 targetFormat = target->format->format;
  if (targetFormat != SDL_PIXELFORMAT_ARGB8888 && targetFormat != SDL_PIXELFORMAT_RGB888) return false;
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
  // Columns of the rectangle (0 = its left edge) that this cut shows.
  const int c0 = out.x - to.x, c1 = c0 + out.w, k = std::min(blendBorder, std::max(from.w, from.h));
  for (int y = 0; y < out.h; ++y) {
    const int row = out.y - to.y + y;
    const Uint32* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels) + (from.y + row) * pitch) +
                        from.x;
    Uint32* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + (out.y + y) * target->pitch) + to.x;
    if (row < k || row >= from.h - k) {
      BlendRow(src + c0, dst + c0, c1 - c0);
      continue;
    }
    // [0, k) and [w - k, w) blended, the inside copied.
    const int inside0 = std::clamp(k, c0, c1), inside1 = std::clamp(from.w - k, inside0, c1);
    if (inside0 > c0) BlendRow(src + c0, dst + c0, inside0 - c0);
    if (inside1 > inside0) std::memcpy(dst + inside0, src + inside0, static_cast<size_t>(inside1 - inside0) * 4);
    if (c1 > inside1) BlendRow(src + inside1, dst + inside1, c1 - inside1);
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  SDL_UnlockTexture(texture);
  return true;
}

}  // namespace

void BlendSpan(const unsigned* src, unsigned* dst, int n) { BlendRow(src, dst, n); }

bool CopyRect(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& from, SDL_Surface* target, int toX,
              int toY) {
  return Rows(renderer, texture, from, target, toX, toY, 0);
}

bool BlendRect(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& from, SDL_Surface* target, int toX,
               int toY) {
  return Rows(renderer, texture, from, target, toX, toY, kAll);
}

bool FramedRect(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& from, SDL_Surface* target, int toX,
                int toY, int border) {
  return Rows(renderer, texture, from, target, toX, toY, std::max(0, border));
}

}  // namespace engine::software
