#include "engine/render/Stretch.h"

#include <algorithm>
#include <array>
#include <cstddef>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/Div255.h"

namespace engine::pixels {

namespace {

// a * (256 - f) + b * f over two 8-bit channels held 16 bits apart.
inline std::uint32_t Lerp2(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
  return ((a * (256 - f) + b * f) >> 8) & 0x00FF00FFu;
}

inline std::uint32_t Lerp(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
  return Lerp2(a & 0x00FF00FFu, b & 0x00FF00FFu, f) | (Lerp2((a >> 8) & 0x00FF00FFu, (b >> 8) & 0x00FF00FFu, f) << 8);
}

inline std::uint32_t Premultiply(std::uint32_t p) {
  const std::uint32_t a = p >> 24;
  if (a == 255) return p;
  return (a << 24) | (Div255(((p >> 16) & 0xFF) * a) << 16) | (Div255(((p >> 8) & 0xFF) * a) << 8) |
         Div255((p & 0xFF) * a);
}

// 255 / a in 16.16, rounded: a premultiplied channel c of alpha a is
// c * 255 / a straight.
constexpr std::array<std::uint32_t, 256> kUnmultiply = [] {
  std::array<std::uint32_t, 256> t{};
  for (std::uint32_t a = 1; a < 256; ++a) t[a] = ((255u << 16) + a / 2) / a;
  return t;
}();

inline std::uint32_t Unpremultiply(std::uint32_t p) {
  const std::uint32_t a = p >> 24;
  if (a == 255 || a == 0) return a == 0 ? 0 : p;
  const std::uint32_t k = kUnmultiply[a];
  auto channel = [&](int shift) { return std::min<std::uint32_t>(255, (((p >> shift) & 0xFF) * k + 32768) >> 16); };
  return (a << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

// Premultiplied texel pair of row `r` around fixed-point position `p`,
// mixed (the outer texels repeated at the row's ends).
inline std::uint32_t Across(const std::uint32_t* r, int width, std::int32_t p) {
  const int xs = p >> 16;
  const std::uint32_t f = (static_cast<std::uint32_t>(p) >> 8) & 0xFF;
  return Lerp(Premultiply(r[std::clamp(xs, 0, width - 1)]), Premultiply(r[std::clamp(xs + 1, 0, width - 1)]), f);
}

#if defined(__SSE2__)
// Pixels [i, end) of a row (a multiple of four, every texel pair inside the
// rows), four at a time, as Stretch::Row's one-pixel path: a pair is one
// 8-byte load, the weights 256 - f and f fill the lanes of each pixel.
template <bool kDown>
void Middle(const std::uint32_t* r0, const std::uint32_t* r1, std::int32_t p, std::int32_t step, std::uint32_t fy,
            int i, int end, std::uint32_t* out) {
  const __m128i zero = _mm_setzero_si128(), alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i c256 = _mm_set1_epi16(256), low8 = _mm_set1_epi32(0xFF), round = _mm_set1_epi16(128);
  const __m128i m257 = _mm_set1_epi16(257);
  const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
  const __m128i alpha255 = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
  // Two pixels in 16-bit lanes (alpha in lanes 3 and 7), premultiplied.
  auto premultiply = [&](__m128i v) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF);
    const __m128i m = _mm_or_si128(_mm_and_si128(a, colourLanes), alpha255);
    return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(v, m), round), m257);
  };
  const __m128i up = _mm_set1_epi16(static_cast<short>(256 - fy)), dn = _mm_set1_epi16(static_cast<short>(fy));
  __m128i pos = _mm_setr_epi32(p + i * step, p + (i + 1) * step, p + (i + 2) * step, p + (i + 3) * step);
  const __m128i step4 = _mm_set1_epi32(4 * step);
  auto pairs = [](const std::uint32_t* r, int a, int b) {
    return _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r + a)),
                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r + b)));
  };
  auto mix = [](__m128i l, __m128i r, __m128i w0, __m128i w1) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(l, w0), _mm_mullo_epi16(r, w1)), 8);
  };
  std::int32_t q = p + i * step;
  for (; i < end; i += 4, q += 4 * step, pos = _mm_add_epi32(pos, step4)) {
    const int xs0 = q >> 16, xs1 = (q + step) >> 16, xs2 = (q + 2 * step) >> 16, xs3 = (q + 3 * step) >> 16;
    const __m128i f = _mm_and_si128(_mm_srli_epi32(pos, 8), low8);
    const __m128i lo = _mm_shufflelo_epi16(f, _MM_SHUFFLE(2, 2, 0, 0));
    const __m128i hi = _mm_shufflehi_epi16(f, _MM_SHUFFLE(2, 2, 0, 0));
    const __m128i w1a = _mm_unpacklo_epi16(lo, lo), w1b = _mm_unpackhi_epi16(hi, hi);
    const __m128i w0a = _mm_sub_epi16(c256, w1a), w0b = _mm_sub_epi16(c256, w1b);
    // [left of pixel 0, left of 1, right of 0, right of 1], and of 2 and 3.
    const __m128i a0 = pairs(r0, xs0, xs1), b0 = pairs(r0, xs2, xs3);
    __m128i a1 = a0, b1 = b0;
    if constexpr (kDown) {
      a1 = pairs(r1, xs0, xs1);
      b1 = pairs(r1, xs2, xs3);
    }
    const __m128i all = _mm_and_si128(_mm_and_si128(a0, b0), _mm_and_si128(a1, b1));
    __m128i l[4] = {_mm_unpacklo_epi8(a0, zero), _mm_unpackhi_epi8(a0, zero), _mm_unpacklo_epi8(b0, zero),
                    _mm_unpackhi_epi8(b0, zero)};
    __m128i m[4] = {};
    if constexpr (kDown)
      m[0] = _mm_unpacklo_epi8(a1, zero), m[1] = _mm_unpackhi_epi8(a1, zero), m[2] = _mm_unpacklo_epi8(b1, zero),
      m[3] = _mm_unpackhi_epi8(b1, zero);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(all, alpha), alpha)) != 0xFFFF) {
      for (__m128i& v : l) v = premultiply(v);
      if constexpr (kDown)
        for (__m128i& v : m) v = premultiply(v);
    }
    __m128i ha = mix(l[0], l[1], w0a, w1a), hb = mix(l[2], l[3], w0b, w1b);
    if constexpr (kDown) {
      ha = mix(ha, mix(m[0], m[1], w0a, w1a), up, dn);
      hb = mix(hb, mix(m[2], m[3], w0b, w1b), up, dn);
    }
    const __m128i v = _mm_packus_epi16(ha, hb);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), v);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(v, alpha), alpha)) != 0xFFFF)
      for (int k = i; k < i + 4; ++k) out[k] = Unpremultiply(out[k]);
  }
}
#endif

// Source step a pixel in 16.16 (rounded) and the position of pixel 0's
// centre less half a texel.
void Axis(int from, int to, std::int32_t& start, std::int32_t& step) {
  step = static_cast<std::int32_t>(((static_cast<std::int64_t>(from) << 16) + to / 2) / to);
  start = (step + 1) / 2 - 32768;
}

}  // namespace

Stretch::Stretch(const affine::Picture& source, int w, int h, std::uint32_t tint)
    : source_(source), w_(w), h_(h), tint_(tint) {
  auto inRange = [](int v) { return v >= 1 && v <= kMaxSide; };
  if (!source.pixels || !inRange(source.width) || !inRange(source.height) || !inRange(w) || !inRange(h)) return;
  Axis(source.width, w, startX_, stepX_);
  Axis(source.height, h, startY_, stepY_);
  valid_ = true;
}

void Stretch::Row(int y, int x0, int x1, std::uint32_t* out) const {
  const int n = x1 - x0;
  if (n <= 0) return;
  if (!valid_ || y < 0 || y >= h_ || x0 < 0 || x1 > w_) {
    std::fill(out, out + n, 0u);
    return;
  }
  const int sw = source_.width, sh = source_.height;
  const std::int32_t py = At(startY_, stepY_, y);
  const int ys = py >> 16;
  const std::uint32_t fy = (static_cast<std::uint32_t>(py) >> 8) & 0xFF;
  const std::uint32_t* r0 = source_.pixels + static_cast<std::ptrdiff_t>(std::clamp(ys, 0, sh - 1)) * source_.stride;
  const std::uint32_t* r1 =
      source_.pixels + static_cast<std::ptrdiff_t>(std::clamp(ys + 1, 0, sh - 1)) * source_.stride;
  const std::int32_t step = stepX_, p = At(startX_, stepX_, x0);
  if (fy == 0 && step == 65536 && startX_ == 0) {
    // Every centre on a texel centre: the texels themselves.
    std::copy(r0 + x0, r0 + x1, out);
  } else {
    // Each row's pair mixed across, then the two rows mixed down (none
    // when the centre lies on the first row), premultiplied throughout.
    const bool down = fy != 0;
    auto one = [&](int i) {
      const std::int32_t q = p + i * step;
      const std::uint32_t h = Across(r0, sw, q);
      out[i] = Unpremultiply(down ? Lerp(h, Across(r1, sw, q), fy) : h);
    };
    int i = 0;
    while (i < n && ((p + i * step) >> 16) < 0) one(i++);
#if defined(__SSE2__)
    // Four at a time where every pair lies inside the row.
    int end = n;
    while (end > i && ((p + (end - 1) * step) >> 16) > sw - 2) --end;
    end = i + (end - i) / 4 * 4;
    if (down)
      Middle<true>(r0, r1, p, step, fy, i, end, out);
    else
      Middle<false>(r0, r1, p, step, fy, i, end, out);
    i = end;
#endif
    for (; i < n; ++i) one(i);
  }
  if (tint_ != kNoTint) TintRow(out, out, n, tint_);
}

void Stretch::Into(std::uint32_t* out, int stride) const {
  for (int y = 0; y < h_; ++y) Row(y, 0, w_, out + static_cast<std::ptrdiff_t>(y) * stride);
}

int Stretch::Inset(int sourceInset) const {
  if (!valid_ || sourceInset < 0 || (tint_ & 0xFF) != 255) return -1;
  const int k = sourceInset;
  // Output pixels at either end of an axis whose texel pair reaches into the
  // source's outer k texels.
  auto axis = [k](int from, int to, std::int32_t start, std::int32_t step) {
    auto pair = [&](int i, int& a, int& b) {
      const int xs = (start + i * step) >> 16;
      a = std::clamp(xs, 0, from - 1);
      b = std::clamp(xs + 1, 0, from - 1);
    };
    int a, b, lead = 0, trail = 0;
    while (lead < to && (pair(lead, a, b), a < k)) ++lead;
    while (trail < to && (pair(to - 1 - trail, a, b), b > from - 1 - k)) ++trail;
    return std::max(lead, trail);
  };
  const int inset = std::max(axis(source_.width, w_, startX_, stepX_), axis(source_.height, h_, startY_, stepY_));
  return 2 * inset < std::min(w_, h_) ? inset : -1;
}

void TintRow(const std::uint32_t* in, std::uint32_t* out, int n, std::uint32_t tint) {
  const std::uint32_t cr = (tint >> 24) & 0xFF, cg = (tint >> 16) & 0xFF, cb = (tint >> 8) & 0xFF, ca = tint & 0xFF;
  auto mul = [](std::uint32_t v, std::uint32_t c) {
    const std::uint32_t t = v * c + 128;
    return (t + (t >> 8)) >> 8;
  };
  int x = 0;
#if defined(__SSE2__)
  // Memory order of ARGB8888: blue, green, red, alpha.
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
  const __m128i c = _mm_set_epi16(static_cast<short>(ca), static_cast<short>(cr), static_cast<short>(cg),
                                  static_cast<short>(cb), static_cast<short>(ca), static_cast<short>(cr),
                                  static_cast<short>(cg), static_cast<short>(cb));
  auto scale = [&](__m128i v16) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(v16, c), half);
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
  };
  for (; x + 4 <= n; x += 4) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
    const __m128i lo = scale(_mm_unpacklo_epi8(p, zero)), hi = scale(_mm_unpackhi_epi8(p, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; x < n; ++x) {
    const std::uint32_t p = in[x];
    out[x] = (mul(p >> 24, ca) << 24) | (mul((p >> 16) & 0xFF, cr) << 16) | (mul((p >> 8) & 0xFF, cg) << 8) |
             mul(p & 0xFF, cb);
  }
}

}  // namespace engine::pixels
