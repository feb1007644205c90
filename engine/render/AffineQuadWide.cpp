#include "engine/render/AffineQuadWide.h"

#if QUENBY_AFFINE_AVX2
#include <immintrin.h>

// Every function here that touches 256-bit registers carries the target
// itself, so that nothing compiled for AVX2 is shared with (or inlined into)
// the rest of the program.
#define QUENBY_AVX2 __attribute__((target("avx2")))
#define QUENBY_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

namespace engine::affine::wide {

namespace {

// Pixels are split into two registers of 16-bit lanes: blue and red
// (`BlueRed`), green and alpha (`GreenAlpha`), eight pixels each.
QUENBY_AVX2_INLINE __m256i BlueRed(__m256i p) { return _mm256_and_si256(p, _mm256_set1_epi32(0x00FF00FF)); }
QUENBY_AVX2_INLINE __m256i GreenAlpha(__m256i p) { return _mm256_srli_epi16(p, 8); }
QUENBY_AVX2_INLINE __m256i Join(__m256i blueRed, __m256i greenAlpha) {
  return _mm256_or_si256(blueRed, _mm256_slli_epi16(greenAlpha, 8));
}

// x / 255 rounded to nearest per 16-bit lane (x up to 255 * 255), as
// pixels::Div255.
QUENBY_AVX2_INLINE __m256i Div255(__m256i x) {
  x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

// (a * (256 - f) + b * f) >> 8 per 16-bit lane, as a + floor((b - a) * f /
// 256): the high half of 2 (b - a) * 128 f. `f128` holds f * 128.
QUENBY_AVX2_INLINE __m256i Across(__m256i a, __m256i b, __m256i f128) {
  const __m256i d = _mm256_sub_epi16(b, a);
  return _mm256_add_epi16(a, _mm256_mulhi_epi16(_mm256_add_epi16(d, d), f128));
}

// The fraction's top 8 bits of 16.16 points, times 128, in both 16-bit
// halves of each lane: the fraction byte moved up to the top of each half,
// then shifted down by one.
QUENBY_AVX2_INLINE __m256i Weight(__m256i points) {
  const char z = static_cast<char>(0x80);
  const __m256i fractionUp = _mm256_setr_epi8(z, 1, z, 1, z, 5, z, 5, z, 9, z, 9, z, 13, z, 13,  //
                                              z, 1, z, 1, z, 5, z, 5, z, 9, z, 9, z, 13, z, 13);
  return _mm256_srli_epi16(_mm256_shuffle_epi8(points, fractionUp), 1);
}

// A lane's byte `k` in both 16-bit halves of it (the other bytes zero).
QUENBY_AVX2_INLINE __m256i Spread(int k) {
  const char z = static_cast<char>(0x80);
  const auto b = [k](int lane) { return static_cast<char>(lane * 4 + k); };
  return _mm256_setr_epi8(b(0), z, b(0), z, b(1), z, b(1), z, b(2), z, b(2), z, b(3), z, b(3), z,  //
                          b(0), z, b(0), z, b(1), z, b(1), z, b(2), z, b(2), z, b(3), z, b(3), z);
}

// A texel's colour times its alpha (rounded), alpha kept: the mix of
// see-through texels lends no colour.
struct Split {
  __m256i blueRed, greenAlpha;
};
QUENBY_AVX2_INLINE Split Premultiplied(__m256i p, __m256i alphaSpread) {
  const __m256i a = _mm256_shuffle_epi8(p, alphaSpread);
  const __m256i ga = GreenAlpha(p);
  return {Div255(_mm256_mullo_epi16(BlueRed(p), a)),
          _mm256_blend_epi16(Div255(_mm256_mullo_epi16(ga, a)), ga, 0xAA)};
}

// The four texels around each of eight points (16.16, less half a texel).
struct Four {
  __m256i p00, p01, p10, p11;
};

// The texel at row + at[k] and its right neighbour, for pixels k, k + 1,
// k + 4 and k + 5.
QUENBY_AVX2_INLINE __m256 Pairs(const int* row, const int* at, int k) {
  const auto two = [&](int j) {
    const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + at[j]));
    return _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(v), reinterpret_cast<const double*>(row + at[j + 1])));
  };
  return _mm256_castsi256_ps(_mm256_inserti128_si256(_mm256_castsi128_si256(two(k)), two(k + 4), 1));
}

// Where all four texels lie inside the picture: two neighbours from each of
// two rows a pixel, loaded as pairs.
QUENBY_AVX2_INLINE Four Inner(const int* texels, std::ptrdiff_t stride, __m256i strides, __m256i xs, __m256i ys) {
  alignas(32) int at[8];
  // Rows below 2^15 and strides below 2^15: one 16-bit product per lane.
  _mm256_store_si256(reinterpret_cast<__m256i*>(at), _mm256_add_epi32(_mm256_madd_epi16(ys, strides), xs));
  // Pixels 0 1 4 5 and 2 3 6 7, then the left texels and the right ones in
  // the pixels' order.
  const int* const below = texels + stride;
  const __m256 topA = Pairs(texels, at, 0), topB = Pairs(texels, at, 2);
  const __m256 bottomA = Pairs(below, at, 0), bottomB = Pairs(below, at, 2);
  return {_mm256_castps_si256(_mm256_shuffle_ps(topA, topB, 0x88)),
          _mm256_castps_si256(_mm256_shuffle_ps(topA, topB, 0xDD)),
          _mm256_castps_si256(_mm256_shuffle_ps(bottomA, bottomB, 0x88)),
          _mm256_castps_si256(_mm256_shuffle_ps(bottomA, bottomB, 0xDD))};
}

// Near the picture's edges: the texels clamped to it, gathered one by one.
QUENBY_AVX2_INLINE Four Clamped(const int* texels, __m256i strides, __m256i maxX, __m256i maxY, __m256i xs,
                                __m256i ys) {
  const __m256i zero = _mm256_setzero_si256(), one = _mm256_set1_epi32(1);
  const __m256i x0 = _mm256_min_epi32(_mm256_max_epi32(xs, zero), maxX);
  const __m256i x1 = _mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(xs, one), zero), maxX);
  const __m256i y0 = _mm256_min_epi32(_mm256_max_epi32(ys, zero), maxY);
  const __m256i y1 = _mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(ys, one), zero), maxY);
  const __m256i r0 = _mm256_madd_epi16(y0, strides), r1 = _mm256_madd_epi16(y1, strides);
  return {_mm256_i32gather_epi32(texels, _mm256_add_epi32(r0, x0), 4),
          _mm256_i32gather_epi32(texels, _mm256_add_epi32(r0, x1), 4),
          _mm256_i32gather_epi32(texels, _mm256_add_epi32(r1, x0), 4),
          _mm256_i32gather_epi32(texels, _mm256_add_epi32(r1, x1), 4)};
}

// Eight pixels from their texels and weights into out: the lanes set in
// `inside` (pixel centres inside the picture) and in `fresh` (not drawn yet).
QUENBY_AVX2_INLINE void Mix(const Four& p, __m256i fx, __m256i fy, __m256i inside, __m256i fresh, __m256i* out) {
  const __m256i all = _mm256_and_si256(_mm256_and_si256(p.p00, p.p01), _mm256_and_si256(p.p10, p.p11));
  if (_mm256_testc_si256(_mm256_and_si256(all, inside), _mm256_set1_epi32(static_cast<int>(0xFF000000u)))) {
    // All eight inside and their texels opaque (the inside of a card): an
    // opaque pixel drawn before comes out as it was.
    const __m256i br =
        Across(Across(BlueRed(p.p00), BlueRed(p.p01), fx), Across(BlueRed(p.p10), BlueRed(p.p11), fx), fy);
    const __m256i ga = Across(Across(GreenAlpha(p.p00), GreenAlpha(p.p01), fx),
                              Across(GreenAlpha(p.p10), GreenAlpha(p.p11), fx), fy);
    _mm256_storeu_si256(out, Join(br, ga));
    return;
  }
  // Mixed premultiplied, then over what is there: an opaque mix replaces it,
  // a clear one leaves it, with the sums of the one-pixel path.
  const __m256i alphaSpread = Spread(3);
  const Split a = Premultiplied(p.p00, alphaSpread), b = Premultiplied(p.p01, alphaSpread);
  const Split c = Premultiplied(p.p10, alphaSpread), d = Premultiplied(p.p11, alphaSpread);
  const __m256i br = Across(Across(a.blueRed, b.blueRed, fx), Across(c.blueRed, d.blueRed, fx), fy);
  const __m256i ga = Across(Across(a.greenAlpha, b.greenAlpha, fx), Across(c.greenAlpha, d.greenAlpha, fx), fy);
  const __m256i clear = _mm256_sub_epi16(_mm256_set1_epi16(255), _mm256_shuffle_epi8(ga, Spread(2)));
  const __m256i dst = _mm256_loadu_si256(out);
  const __m256i overBr = _mm256_add_epi16(br, Div255(_mm256_mullo_epi16(BlueRed(dst), clear)));
  const __m256i overGa = _mm256_add_epi16(ga, Div255(_mm256_mullo_epi16(GreenAlpha(dst), clear)));
  _mm256_storeu_si256(out, _mm256_blendv_epi8(dst, Join(overBr, overGa), _mm256_and_si256(inside, fresh)));
}

// One row's constants.
struct Row {
  const Run& run;
  const int* texels;
  __m256i lanes, maxX, maxY, innerX, innerY, strides;
  bool hasInner;  // two texels or more each way

  // Pixels i..i+7 at texel points s, t; lanes below `from` are left as they
  // are (the last group, which overlaps the one before).
  QUENBY_AVX2_INLINE void Eight(int i, __m256i s, __m256i t, int from) const {
    const __m256i half = _mm256_set1_epi32(32768);
    const __m256i ss = _mm256_sub_epi32(s, half), tt = _mm256_sub_epi32(t, half);
    const __m256i fx = Weight(ss), fy = Weight(tt);
    __m256i* const out = reinterpret_cast<__m256i*>(run.out + i);
    const __m256i fresh = from > 0 ? _mm256_cmpgt_epi32(lanes, _mm256_set1_epi32(from - 1)) : _mm256_set1_epi32(-1);
    // All four texels of every pixel inside the picture: 0 <= ss >> 16 <
    // lastX, likewise tt (unsigned, so that below zero is far above).
    const __m256i xs = _mm256_srai_epi32(ss, 16), ys = _mm256_srai_epi32(tt, 16);
    const __m256i inner = _mm256_and_si256(_mm256_cmpeq_epi32(_mm256_min_epu32(xs, innerX), xs),
                                           _mm256_cmpeq_epi32(_mm256_min_epu32(ys, innerY), ys));
    if (hasInner && _mm256_testc_si256(inner, _mm256_set1_epi32(-1))) {
      Mix(Inner(texels, run.stride, strides, xs, ys), fx, fy, inner, fresh, out);
      return;
    }
    // Pixel centres inside the picture: 0 <= s >> 16 <= lastX, likewise t.
    const __m256i si = _mm256_srai_epi32(s, 16), ti = _mm256_srai_epi32(t, 16);
    const __m256i inside = _mm256_and_si256(_mm256_cmpeq_epi32(_mm256_min_epu32(si, maxX), si),
                                            _mm256_cmpeq_epi32(_mm256_min_epu32(ti, maxY), ti));
    Mix(Clamped(texels, strides, maxX, maxY, xs, ys), fx, fy, inside, fresh, out);
  }
};

// Texel points of pixels i..i+7, wrapping as the one-pixel path's sums do.
QUENBY_AVX2_INLINE __m256i Points(std::int32_t start, std::int32_t step, int i, __m256i steps) {
  const auto base = static_cast<std::uint32_t>(start) + static_cast<std::uint32_t>(i) * static_cast<std::uint32_t>(step);
  return _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(base)), steps);
}

}  // namespace

bool HasAvx2() { return __builtin_cpu_supports("avx2"); }

QUENBY_AVX2 void SmoothRowAvx2(const Run& run) {
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const Row row{run,
                reinterpret_cast<const int*>(run.pixels),
                lanes,
                _mm256_set1_epi32(run.width - 1),
                _mm256_set1_epi32(run.height - 1),
                _mm256_set1_epi32(run.width - 2),
                _mm256_set1_epi32(run.height - 2),
                _mm256_set1_epi32(static_cast<int>(run.stride)),
                run.width >= 2 && run.height >= 2};
  const __m256i stepS = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(run.stepS));
  const __m256i stepT = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(run.stepT));
  const __m256i eightS = _mm256_set1_epi32(static_cast<int>(8 * static_cast<std::uint32_t>(run.stepS)));
  const __m256i eightT = _mm256_set1_epi32(static_cast<int>(8 * static_cast<std::uint32_t>(run.stepT)));
  const int n = run.count;
  int i = 0;
  __m256i s = Points(run.s, run.stepS, 0, stepS), t = Points(run.t, run.stepT, 0, stepT);
  for (; n - i >= 8; i += 8, s = _mm256_add_epi32(s, eightS), t = _mm256_add_epi32(t, eightT)) row.Eight(i, s, t, 0);
  if (i < n)
    row.Eight(n - 8, Points(run.s, run.stepS, n - 8, stepS), Points(run.t, run.stepT, n - 8, stepT), 8 - (n - i));
}

}  // namespace engine::affine::wide

#endif
