#include "engine/render/AffineQuad.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/AffineQuadWide.h"
#include "engine/render/Div255.h"

namespace engine::affine {

namespace {

using pixels::Div255;

// dst under src (not premultiplied): colour src * a + dst * (1 - a), alpha
// a + dstA * (1 - a).
inline std::uint32_t Blend(std::uint32_t src, std::uint32_t dst) {
  const std::uint32_t a = src >> 24, ia = 255 - a;
  const std::uint32_t r = Div255(((src >> 16) & 0xFF) * a + ((dst >> 16) & 0xFF) * ia);
  const std::uint32_t g = Div255(((src >> 8) & 0xFF) * a + ((dst >> 8) & 0xFF) * ia);
  const std::uint32_t b = Div255((src & 0xFF) * a + (dst & 0xFF) * ia);
  const std::uint32_t outA = a + Div255((dst >> 24) * ia);
  return (outA << 24) | (r << 16) | (g << 8) | b;
}

// Floor and ceiling of a value well within int's range, without a library
// call (every row part works out a few).
inline int FloorInt(double v) {
  const int i = static_cast<int>(v);
  return i - (i > v);
}
inline int CeilInt(double v) {
  const int i = static_cast<int>(v);
  return i + (i < v);
}
inline std::int64_t Floor64(double v) {
  const auto i = static_cast<std::int64_t>(v);
  return i - (static_cast<double>(i) > v);
}

// Narrows [lo, hi) (pixel steps along a row) to the steps where
// start + i * step lies in [0, limit); a step or two of slack either side is
// left to the per-pixel test.
// `inverse` is 1 / step.
inline void Narrow(double start, double step, double inverse, double limit, int& lo, int& hi) {
  if (std::fabs(step) < 1e-12) {
    if (start < 0 || start >= limit) hi = lo;
    return;
  }
  double a = (0 - start) * inverse, b = (limit - start) * inverse;
  if (a > b) std::swap(a, b);
  // Far beyond the row narrows it to nothing (or not at all); not a number
  // leaves it as it is.
  a = a >= -1e9 ? std::min(a, 1e9) : -1e9;
  b = b <= 1e9 ? std::max(b, -1e9) : 1e9;
  const int from = FloorInt(a) - 1, to = CeilInt(b) + 1;
  if (from > lo) lo = std::min(from, hi);
  if (to < hi) hi = std::max(to, lo);
}

// a * (256 - f) + b * f over two 8-bit channels held 16 bits apart.
inline std::uint32_t Lerp2(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
  return ((a * (256 - f) + b * f) >> 8) & 0x00FF00FFu;
}

inline std::uint32_t Lerp(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
  return Lerp2(a & 0x00FF00FFu, b & 0x00FF00FFu, f) | (Lerp2((a >> 8) & 0x00FF00FFu, (b >> 8) & 0x00FF00FFu, f) << 8);
}

// Four opaque texels mixed as Lerp(Lerp(p00, p01, fx), Lerp(p10, p11, fx), fy).
inline std::uint32_t LerpOpaque(std::uint32_t p00, std::uint32_t p01, std::uint32_t p10, std::uint32_t p11,
                                std::uint32_t fx, std::uint32_t fy) {
#if defined(__SSE2__)
  // Top and bottom pairs side by side in 16-bit lanes, the same sums and
  // truncations as Lerp.
  const __m128i zero = _mm_setzero_si128();
  const __m128i a = _mm_unpacklo_epi8(
      _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(p00)), _mm_cvtsi32_si128(static_cast<int>(p10))), zero);
  const __m128i b = _mm_unpacklo_epi8(
      _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(p01)), _mm_cvtsi32_si128(static_cast<int>(p11))), zero);
  const __m128i h = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, _mm_set1_epi16(static_cast<short>(256 - fx))),
                                                 _mm_mullo_epi16(b, _mm_set1_epi16(static_cast<short>(fx)))),
                                   8);
  const short up = static_cast<short>(256 - fy), down = static_cast<short>(fy);
  const __m128i m = _mm_mullo_epi16(h, _mm_set_epi16(down, down, down, down, up, up, up, up));
  const __m128i v = _mm_srli_epi16(_mm_add_epi16(m, _mm_srli_si128(m, 8)), 8);
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(v, v))) | 0xFF000000u;
#else
  return Lerp(Lerp(p00, p01, fx), Lerp(p10, p11, fx), fy) | 0xFF000000u;
#endif
}

inline std::uint32_t Premultiply(std::uint32_t p) {
  const std::uint32_t a = p >> 24;
  if (a == 255) return p;
  return (a << 24) | (Div255(((p >> 16) & 0xFF) * a) << 16) | (Div255(((p >> 8) & 0xFF) * a) << 8) |
         Div255((p & 0xFF) * a);
}

// A premultiplied colour over dst.
inline std::uint32_t Over(std::uint32_t src, std::uint32_t dst) {
  const std::uint32_t ia = 255 - (src >> 24);
  return ((src >> 24) + Div255((dst >> 24) * ia)) << 24 | (((src >> 16) & 0xFF) + Div255(((dst >> 16) & 0xFF) * ia)) << 16 |
         (((src >> 8) & 0xFF) + Div255(((dst >> 8) & 0xFF) * ia)) << 8 | ((src & 0xFF) + Div255((dst & 0xFF) * ia));
}

// Strides and heights up to this keep texel offsets within 16-bit products.
constexpr std::ptrdiff_t kWideLimit = 32767;

#if defined(__SSE2__)
// Steps k (from 0) at which start + k * step lies in [from, to), whole
// numbers throughout; narrows [lo, hi).
void Within(std::int64_t start, std::int64_t step, std::int64_t from, std::int64_t to, std::int64_t& lo,
            std::int64_t& hi) {
  auto floorDiv = [](std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return q * b != a && ((a < 0) != (b < 0)) ? q - 1 : q;
  };
  auto ceilDiv = [](std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return q * b != a && ((a < 0) == (b < 0)) ? q + 1 : q;
  };
  if (step == 0) {
    if (start < from || start >= to) hi = lo;
    return;
  }
  // from <= start + k * step <= to - 1
  const std::int64_t a = from - start, b = to - 1 - start;
  if (step > 0) {
    lo = std::max(lo, ceilDiv(a, step));
    hi = std::min(hi, floorDiv(b, step) + 1);
  } else {
    lo = std::max(lo, ceilDiv(b, step));
    hi = std::min(hi, floorDiv(a, step) + 1);
  }
  if (hi < lo) hi = lo;
}

// Smooth sampling of four neighbouring pixels of a row at once, the same
// sums and truncations as LerpOpaque for each: two pixels share a register,
// their top-left texels side by side, and so on.
class WideRow {
 public:
  WideRow(const std::uint32_t* pixels, int stride, std::int32_t stepS, std::int32_t stepT)
      : pixels_(pixels),
        stride_(stride),
        stepS_(_mm_setr_epi32(0, stepS, 2 * stepS, 3 * stepS)),
        stepT_(_mm_setr_epi32(0, stepT, 2 * stepT, 3 * stepT)),
        strides_(_mm_set1_epi32(stride)) {}

  // The pixels whose texel points (16.16, less half a texel) are ss, ss +
  // stepS ... into out[0..3], of those whose four texels are all opaque; all
  // four texel squares lie inside the picture. Bit k of the result is set
  // when pixel k was written.
  int Four(std::int32_t ss, std::int32_t tt, std::uint32_t* out) const {
    const __m128i none = _mm_set1_epi32(-1);
    const __m128i s = _mm_add_epi32(_mm_set1_epi32(ss), stepS_), t = _mm_add_epi32(_mm_set1_epi32(tt), stepT_);
    // ys < 2^15 and stride < 2^15: one 16-bit product per lane.
    alignas(16) std::int32_t at[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(at),
                    _mm_add_epi32(_mm_madd_epi16(_mm_srai_epi32(t, 16), strides_), _mm_srai_epi32(s, 16)));
    // p00 of pixels 0 and 1, then their p01; the row below likewise.
    const __m128i top01 = _mm_unpacklo_epi32(Pair(at[0]), Pair(at[1]));
    const __m128i bottom01 = _mm_unpacklo_epi32(Pair(at[0] + stride_), Pair(at[1] + stride_));
    const __m128i top23 = _mm_unpacklo_epi32(Pair(at[2]), Pair(at[3]));
    const __m128i bottom23 = _mm_unpacklo_epi32(Pair(at[2] + stride_), Pair(at[3] + stride_));
    // Each pixel's four texels: its lanes of the top and bottom pairs.
    const __m128i and01 = _mm_and_si128(top01, bottom01), and23 = _mm_and_si128(top23, bottom23);
    const __m128i each = _mm_and_si128(_mm_unpacklo_epi64(and01, and23), _mm_unpackhi_epi64(and01, and23));
    const int opaque = _mm_movemask_ps(
        _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_or_si128(each, _mm_set1_epi32(0x00FFFFFF)), none)));
    if (opaque == 0) return 0;
    // Weights f * 128 (the fraction's top 8 bits) in both 16-bit halves of
    // each pixel's lane.
    const __m128i mask = _mm_set1_epi32(0xFF << 7);
    __m128i fx = _mm_and_si128(_mm_srli_epi32(s, 1), mask), fy = _mm_and_si128(_mm_srli_epi32(t, 1), mask);
    fx = _mm_or_si128(fx, _mm_slli_epi32(fx, 16));
    fy = _mm_or_si128(fy, _mm_slli_epi32(fy, 16));
    // Spread to four lanes a pixel: pixels 0 and 1, then 2 and 3.
    const __m128i v01 = Mix(top01, bottom01, _mm_unpacklo_epi32(fx, fx), _mm_unpacklo_epi32(fy, fy));
    const __m128i v23 = Mix(top23, bottom23, _mm_unpackhi_epi32(fx, fx), _mm_unpackhi_epi32(fy, fy));
    const __m128i px = _mm_or_si128(_mm_packus_epi16(v01, v23), _mm_set1_epi32(static_cast<int>(0xFF000000u)));
    if (opaque == 15) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), px);
      return 15;
    }
    alignas(16) std::uint32_t four[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(four), px);
    for (int k = 0; k < 4; ++k)
      if (opaque & (1 << k)) out[k] = four[k];
    return opaque;
  }

 private:
  // Two texels side by side from offset `at`.
  __m128i Pair(std::ptrdiff_t at) const {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixels_ + at));
  }

  // (a * (256 - f) + b * f) >> 8 per 16-bit lane, as a + floor((b - a) * f
  // / 256): the high half of 2 (b - a) * 128 f. `f128` holds f * 128.
  static __m128i Across(__m128i a, __m128i b, __m128i f128) {
    const __m128i d = _mm_sub_epi16(b, a);
    return _mm_add_epi16(a, _mm_mulhi_epi16(_mm_add_epi16(d, d), f128));
  }

  // Two pixels: their left and right texels mixed across by fx, the rows
  // then mixed down by fy.
  static __m128i Mix(__m128i top, __m128i bottom, __m128i fx, __m128i fy) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i above = Across(_mm_unpacklo_epi8(top, zero), _mm_unpackhi_epi8(top, zero), fx);
    const __m128i below = Across(_mm_unpacklo_epi8(bottom, zero), _mm_unpackhi_epi8(bottom, zero), fx);
    return Across(above, below, fy);
  }

  const std::uint32_t* pixels_;
  std::ptrdiff_t stride_;
  __m128i stepS_, stepT_, strides_;
};
#endif

}  // namespace

Level BestLevel() {
  static const Level best = [] {
#if QUENBY_AFFINE_AVX2
    if (wide::HasAvx2()) return Level::Avx2;
#endif
#if defined(__SSE2__)
    return Level::Sse2;
#else
    return Level::Plain;
#endif
  }();
  return best;
}

Mapping::Mapping(const Picture& picture, float originX, float originY, float sAxisX, float sAxisY, float tAxisX,
                 float tAxisY)
    : picture_(picture), originX_(originX), originY_(originY) {
  const int w = picture.width, h = picture.height;
  if (!picture.pixels || w <= 0 || h <= 0) return;
  const double det = static_cast<double>(sAxisX) * tAxisY - static_cast<double>(sAxisY) * tAxisX;
  if (std::fabs(det) < 1e-9) return;  // folded to a line
  // Target point -> texel: the inverse of the mapping.
  dsdx_ = tAxisY / det;
  dtdx_ = -sAxisY / det;
  dsdy_ = -tAxisX / det;
  dtdy_ = sAxisX / det;
  // Thousands of texels a pixel: too small to see, and past the fixed point.
  if (std::max({std::fabs(dsdx_), std::fabs(dtdx_), std::fabs(dsdy_), std::fabs(dtdy_)}) > 4096) return;
  stepS_ = static_cast<std::int32_t>(std::lround(dsdx_ * 65536.0));
  stepT_ = static_cast<std::int32_t>(std::lround(dtdx_ * 65536.0));
  inverseS_ = std::fabs(dsdx_) < 1e-12 ? 0 : 1 / dsdx_;
  inverseT_ = std::fabs(dtdx_) < 1e-12 ? 0 : 1 / dtdx_;
  const double cx[4] = {originX_, originX_ + w * sAxisX, originX_ + h * tAxisX, originX_ + w * sAxisX + h * tAxisX};
  const double cy[4] = {originY_, originY_ + w * sAxisY, originY_ + h * tAxisY, originY_ + w * sAxisY + h * tAxisY};
  minX_ = std::min({cx[0], cx[1], cx[2], cx[3]});
  maxX_ = std::max({cx[0], cx[1], cx[2], cx[3]});
  minY_ = std::min({cy[0], cy[1], cy[2], cy[3]});
  maxY_ = std::max({cy[0], cy[1], cy[2], cy[3]});
  drawable_ = true;
}

bool Mapping::Bounds(const Target& target, int& x0, int& y0, int& x1, int& y1) const {
  if (!drawable_) return false;
  x0 = std::max(target.x0, static_cast<int>(std::floor(std::max(minX_, -1e7))));
  x1 = std::min(target.x1, static_cast<int>(std::ceil(std::min(maxX_, 1e7))));
  y0 = std::max(target.y0, static_cast<int>(std::floor(std::max(minY_, -1e7))));
  y1 = std::min(target.y1, static_cast<int>(std::ceil(std::min(maxY_, 1e7))));
  return x0 < x1 && y0 < y1;
}

bool Mapping::Columns(int y, double s0, double s1, double t0, double t1, int& x0, int& x1) const {
  if (!drawable_ || s0 >= s1 || t0 >= t1) return false;
  // Texel under the centre of pixel (x, y): (sx + x * dsdx, tx + x * dtdx).
  const double py = y + 0.5 - originY_, px = 0.5 - originX_;
  const double sx = px * dsdx_ + py * dsdy_, tx = px * dtdx_ + py * dtdy_;
  double lo = -1e9, hi = 1e9;
  auto limit = [&](double start, double step, double inverse, double from, double to) {
    if (std::fabs(step) < 1e-12) {
      if (start < from || start >= to) hi = lo - 1;
      return;
    }
    double a = (from - start) * inverse, b = (to - start) * inverse;
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
  };
  limit(sx, dsdx_, inverseS_, s0, s1);
  limit(tx, dtdx_, inverseT_, t0, t1);
  if (lo > hi) return false;
  x0 = CeilInt(std::max(lo, -1e7));
  x1 = FloorInt(std::min(hi, 1e7)) + 1;
  return x0 < x1;
}

void Mapping::DrawRow(const Target& target, int y, int x0, int x1, bool smooth, [[maybe_unused]] Level level) const {
  const Picture& picture = picture_;
  const int w = picture.width, h = picture.height;
  const double dsdx = dsdx_, dtdx = dtdx_, dsdy = dsdy_, dtdy = dtdy_;
  constexpr double kOne = 65536.0;
  const std::int32_t stepS = stepS_, stepT = stepT_;
  const auto uw = static_cast<std::uint32_t>(w), uh = static_cast<std::uint32_t>(h);
  {
    // Texel under the centre of the row's pixel 0 and of pixel x0. The fixed
    // point steps count from pixel 0, so a row drawn in parts samples the
    // same texels as the whole row.
    const double pyc = y + 0.5 - originY_, px0 = 0.5 - originX_;
    const double sRow = px0 * dsdx + pyc * dsdy, tRow = px0 * dtdx + pyc * dtdy;
    int lo = 0, hi = x1 - x0;
    Narrow(sRow + x0 * dsdx, dsdx, inverseS_, w, lo, hi);
    Narrow(tRow + x0 * dtdx, dtdx, inverseT_, h, lo, hi);
    if (lo >= hi) return;
    // Fixed point with a floor that also holds below zero (the per-pixel
    // test throws those texels out).
    const std::int64_t sFix = Floor64(sRow * kOne), tFix = Floor64(tRow * kOne);
    std::int32_t s = static_cast<std::int32_t>(sFix + static_cast<std::int64_t>(x0 + lo) * stepS);
    std::int32_t t = static_cast<std::int32_t>(tFix + static_cast<std::int64_t>(x0 + lo) * stepT);
    std::uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(y) * target.stride + x0;
#if QUENBY_AFFINE_AVX2
    // Smooth rows eight pixels at a time throughout. (Nearest rows stay one
    // pixel at a time: their texels often miss the cache, and a gather of
    // eight waits for the slowest, where single loads overlap.)
    if (smooth && level == Level::Avx2 && hi - lo >= 8 && picture.stride <= kWideLimit && h <= kWideLimit) {
      wide::SmoothRowAvx2({picture.pixels, picture.stride, w, h, s, t, stepS, stepT, out + lo, hi - lo});
      return;
    }
#endif
    if (smooth) {
      // Between the four texels around the point (their centres at + 0.5),
      // the picture's outer texels repeated at its edges; see-through texels
      // are mixed premultiplied, so they lend no colour.
      const int lastX = w - 1, lastY = h - 1;
      const std::ptrdiff_t stride = picture.stride;
      auto one = [&](int i, std::int32_t s, std::int32_t t) {
        const std::int32_t ss = s - 32768, tt = t - 32768;
        const int xs = ss >> 16, ys = tt >> 16;
        const std::uint32_t fx = (static_cast<std::uint32_t>(ss) >> 8) & 0xFF, fy = (static_cast<std::uint32_t>(tt) >> 8) & 0xFF;
        std::uint32_t p00, p01, p10, p11;
        if (static_cast<unsigned>(xs) < static_cast<unsigned>(lastX) && static_cast<unsigned>(ys) < static_cast<unsigned>(lastY)) {
          // All four inside the picture (most of it).
          const std::uint32_t* r0 = picture.pixels + ys * stride + xs;
          p00 = r0[0];
          p01 = r0[1];
          p10 = r0[stride];
          p11 = r0[stride + 1];
        } else {
          if (static_cast<std::uint32_t>(s >> 16) >= uw || static_cast<std::uint32_t>(t >> 16) >= uh) return;
          const int xa = std::clamp(xs, 0, lastX), xb = std::clamp(xs + 1, 0, lastX);
          const std::uint32_t* r0 = picture.pixels + std::clamp(ys, 0, lastY) * stride;
          const std::uint32_t* r1 = picture.pixels + std::clamp(ys + 1, 0, lastY) * stride;
          p00 = r0[xa];
          p01 = r0[xb];
          p10 = r1[xa];
          p11 = r1[xb];
        }
        if ((p00 & p01 & p10 & p11) >> 24 == 255) {
          out[i] = LerpOpaque(p00, p01, p10, p11, fx, fy);
          return;
        }
        p00 = Premultiply(p00);
        p01 = Premultiply(p01);
        p10 = Premultiply(p10);
        p11 = Premultiply(p11);
        const std::uint32_t p = Lerp(Lerp(p00, p01, fx), Lerp(p10, p11, fx), fy);
        const std::uint32_t a = p >> 24;
        if (a == 255)
          out[i] = p;
        else if (a != 0)
          out[i] = Over(p, out[i]);
      };
      [[maybe_unused]] const bool fits = stride <= kWideLimit && h <= kWideLimit;
      int i = lo;
#if defined(__SSE2__)
      // Four pixels at a time where all their texels lie inside the picture
      // and are opaque (the inside of a card); the rest one at a time.
      if (level >= Level::Sse2 && fits && hi - lo >= 4) {
        // The pixels whose four texels all lie inside the picture: a run.
        std::int64_t from = 0, to = hi - lo;
        Within(s, stepS, 32768, static_cast<std::int64_t>(lastX) * 65536 + 32768, from, to);
        Within(t, stepT, 32768, static_cast<std::int64_t>(lastY) * 65536 + 32768, from, to);
        if (to - from >= 4) {
          for (const int end = lo + static_cast<int>(from); i < end; ++i, s += stepS, t += stepT) one(i, s, t);
          const WideRow row(picture.pixels, static_cast<int>(stride), stepS, stepT);
          const int end = lo + static_cast<int>(to);
          for (; end - i >= 4; i += 4, s += 4 * stepS, t += 4 * stepT)
            if (const int done = row.Four(s - 32768, t - 32768, out + i); done != 15)
              for (int k = 0; k < 4; ++k)
                if (!(done & (1 << k))) one(i + k, s + k * stepS, t + k * stepT);
          if (const int rest = end - i; rest > 0) {
            // The last four of the run again: an opaque pixel comes out the
            // same twice; the rest's pixels it did not write one at a time.
            const int back = 4 - rest;
            const int done = row.Four(s - back * stepS - 32768, t - back * stepT - 32768, out + i - back) >> back;
            for (int k = 0; k < rest; ++k, ++i, s += stepS, t += stepT)
              if (!(done & (1 << k))) one(i, s, t);
          }
        }
      }
#endif
      for (; i < hi; ++i, s += stepS, t += stepT) one(i, s, t);
      return;
    }
    for (int i = lo; i < hi; ++i, s += stepS, t += stepT) {
      const auto si = static_cast<std::uint32_t>(s >> 16), ti = static_cast<std::uint32_t>(t >> 16);
      if (si >= uw || ti >= uh) continue;
      const std::uint32_t p = picture.pixels[static_cast<std::ptrdiff_t>(ti) * picture.stride + si];
      const std::uint32_t a = p >> 24;
      if (a == 255)
        out[i] = p;
      else if (a != 0)
        out[i] = Blend(p, out[i]);
    }
  }
}

void Draw(const Target& target, const Picture& picture, float originX, float originY, float sAxisX, float sAxisY,
          float tAxisX, float tAxisY, bool smooth) {
  if (!target.pixels) return;
  const Mapping mapping(picture, originX, originY, sAxisX, sAxisY, tAxisX, tAxisY);
  int x0, y0, x1, y1;
  if (!mapping.Bounds(target, x0, y0, x1, y1)) return;
  for (int y = y0; y < y1; ++y) mapping.DrawRow(target, y, x0, x1, smooth);
}

}  // namespace engine::affine
