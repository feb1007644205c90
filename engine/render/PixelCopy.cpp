/*
 * Draws pictures, stretched pictures and plain colours into a 32-bit ARGB target. Copy clips the
 * picture once and passes each remaining row to CopyPart, which stores the part known to be opaque
 * and blends the rest. StretchPart fetches scaled texels in pieces and blends them the same way.
 * Fill does its own clipping and uses Over for the pixels that its SSE2 loop leaves.
 */
#include "engine/render/PixelCopy.h"

#include "engine/render/Div255.h"
#include "engine/render/SoftwareCopy.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::pixels {

namespace {

// A row part: opaque texels stored, see-through ones skipped, the rest
// blended with SDL's arithmetic (as SDL's own copies and the renderer's other
// direct copies blend).
inline void CopyRow(std::uint32_t* out, const std::uint32_t* in, int n) { software::BlendSpan(in, out, n); }

}  // namespace

// Blends straight-alpha colours; for the alpha channel the source counts as 255. 0x80FF0000 over
// 0xFF000000 has a = 128 and ia = 127, which gives red 128, alpha 255 and thus 0xFF800000.
std::uint32_t Over(std::uint32_t src, std::uint32_t dst) {
  const std::uint32_t a = src >> 24, ia = 255 - a;
  const std::uint32_t r = Div255(((src >> 16) & 0xFF) * a + ((dst >> 16) & 0xFF) * ia);
  const std::uint32_t g = Div255(((src >> 8) & 0xFF) * a + ((dst >> 8) & 0xFF) * ia);
  const std::uint32_t b = Div255((src & 0xFF) * a + (dst & 0xFF) * ia);
  const std::uint32_t outA = Div255(255 * a + (dst >> 24) * ia);
  return (outA << 24) | (r << 16) | (g << 8) | b;
}

// Does no clipping: the row and [x0, x1) must lie within both the target and the placed picture,
// as Copy ensures. Strides count pixels, not bytes.
void CopyPart(const affine::Target& target, const affine::Picture& picture, int x, int y, int opaqueInset, int row,
              int x0, int x1) {
  // Both at target column x0.
  std::uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(row) * target.stride + x0;
  const std::uint32_t* in = picture.pixels + static_cast<std::ptrdiff_t>(row - y) * picture.stride + (x0 - x);
  const int k = opaqueInset, t = row - y;
  // A negative inset means that no part is known to be opaque. Otherwise the top and bottom k rows
  // belong to the border and are blended whole.
  if (k < 0 || t < k || t >= picture.height - k) {
    CopyRow(out, in, x1 - x0);
    return;
  }
  // [a, b): the opaque middle of the row, from x0.
  const int a = std::clamp(x + k, x0, x1) - x0, b = std::clamp(x + picture.width - k, x0 + a, x1) - x0;
  // With x = 10, width 20, k = 3 and columns 12 to 30, a is 1 and b is 15: 1 pixel blended, 14
  // copied, 3 blended. In a picture narrower than 2k, b is held at a and nothing is copied
  // unblended.
  if (a > 0) CopyRow(out, in, a);
  if (b > a) std::memcpy(out + a, in + a, static_cast<size_t>(b - a) * 4);
  if (x1 - x0 > b) CopyRow(out + b, in + b, x1 - x0 - b);
}

// Scales into a small stack buffer, so no memory is allocated per row: 600 columns go as 256, 256
// and 88. Row takes coordinates relative to the stretched picture, while out is indexed by target
// column.
void StretchPart(const affine::Target& target, const Stretch& stretch, int x, int y, int row, int x0, int x1) {
  std::uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(row) * target.stride;
  constexpr int kChunk = 256;
  std::uint32_t texels[kChunk];
  for (int from = x0; from < x1; from += kChunk) {
    const int n = std::min(kChunk, x1 - from);
    stretch.Row(row - y, from - x, from - x + n, texels);
    CopyRow(out + from, texels, n);
  }
}

void Copy(const affine::Target& target, const affine::Picture& picture, int x, int y, int opaqueInset) {
  if (!target.pixels || !picture.pixels) return;
  const int x0 = std::max(target.x0, x), x1 = std::min(target.x1, x + picture.width);
  const int y0 = std::max(target.y0, y), y1 = std::min(target.y1, y + picture.height);
  if (x0 >= x1 || y0 >= y1) return;
  for (int row = y0; row < y1; ++row) CopyPart(target, picture, x, y, opaqueInset, row, x0, x1);
}

void Fill(const affine::Target& target, int x, int y, int w, int h, std::uint32_t argb) {
  if (!target.pixels) return;
  const int x0 = std::max(target.x0, x), x1 = std::min(target.x1, x + w);
  const int y0 = std::max(target.y0, y), y1 = std::min(target.y1, y + h);
  if (x0 >= x1 || y0 >= y1) return;
  const std::uint32_t a = argb >> 24;
  // Full transparency changes nothing, and an alpha of 255 is stored below without blending.
  if (a == 0) return;
  const int n = x1 - x0;
  for (int row = y0; row < y1; ++row) {
    std::uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(row) * target.stride + x0;
    if (a == 255) {
      std::fill(out, out + n, argb);
      continue;
    }
    int i = 0;
#if defined(__SSE2__)
    // out = (dst * (255 - a) + src * a + 128) * 257 >> 16 in every lane, the
    // alpha lane's source value 255.
    const std::uint32_t ia = 255 - a;
    const __m128i vIa = _mm_set1_epi16(static_cast<short>(ia)), zero = _mm_setzero_si128();
    // The cast keeps the 16 bits, which the unsigned steps below read back. As a + ia = 255, a
    // lane's sum is at most 255 * 255 + 128 = 65153 and does not overflow.
    const short sb = static_cast<short>((argb & 0xFF) * a + 128), sg = static_cast<short>(((argb >> 8) & 0xFF) * a + 128),
                sr = static_cast<short>(((argb >> 16) & 0xFF) * a + 128), sa = static_cast<short>(255 * a + 128);
    const __m128i vS = _mm_set_epi16(sa, sr, sg, sb, sa, sr, sg, sb);
    const __m128i m257 = _mm_set1_epi16(static_cast<short>(257));
    for (; i + 4 <= n; i += 4) {
      const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
      // Widens two pixels to eight 16-bit lanes; taking the high half of the product with 257 is
      // the shift by 16.
      const __m128i lo = _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), vIa), vS), m257);
      const __m128i hi = _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), vIa), vS), m257);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    // The last 0 to 3 pixels of a row, or the whole row without SSE2.
    for (; i < n; ++i) out[i] = Over(argb, out[i]);
  }
}

}  // namespace engine::pixels
