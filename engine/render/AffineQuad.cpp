#include "engine/render/AffineQuad.h"

#include <algorithm>
#include <cmath>

namespace engine::affine {

namespace {

inline std::uint32_t Div255(std::uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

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

// Narrows [lo, hi) (pixel steps along a row) to the steps where
// start + i * step lies in [0, limit); a step or two of slack either side is
// left to the per-pixel test.
void Narrow(double start, double step, double limit, int& lo, int& hi) {
  if (std::fabs(step) < 1e-12) {
    if (start < 0 || start >= limit) hi = lo;
    return;
  }
  double a = (0 - start) / step, b = (limit - start) / step;
  if (a > b) std::swap(a, b);
  const double from = std::floor(a) - 1, to = std::ceil(b) + 1;
  if (from > lo) lo = static_cast<int>(std::min<double>(from, hi));
  if (to < hi) hi = static_cast<int>(std::max<double>(to, lo));
}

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

// A premultiplied colour over dst.
inline std::uint32_t Over(std::uint32_t src, std::uint32_t dst) {
  const std::uint32_t ia = 255 - (src >> 24);
  return ((src >> 24) + Div255((dst >> 24) * ia)) << 24 | (((src >> 16) & 0xFF) + Div255(((dst >> 16) & 0xFF) * ia)) << 16 |
         (((src >> 8) & 0xFF) + Div255(((dst >> 8) & 0xFF) * ia)) << 8 | ((src & 0xFF) + Div255((dst & 0xFF) * ia));
}

}  // namespace

void Draw(const Target& target, const Picture& picture, float originX, float originY, float sAxisX, float sAxisY,
          float tAxisX, float tAxisY, bool smooth) {
  const int w = picture.width, h = picture.height;
  if (!target.pixels || !picture.pixels || w <= 0 || h <= 0) return;
  const double det = static_cast<double>(sAxisX) * tAxisY - static_cast<double>(sAxisY) * tAxisX;
  if (std::fabs(det) < 1e-9) return;  // folded to a line
  // Target point -> texel: the inverse of the mapping.
  const double dsdx = tAxisY / det, dtdx = -sAxisY / det;
  const double dsdy = -tAxisX / det, dtdy = sAxisX / det;
  // Thousands of texels a pixel: too small to see, and past the fixed point.
  if (std::max({std::fabs(dsdx), std::fabs(dtdx), std::fabs(dsdy), std::fabs(dtdy)}) > 4096) return;
  const double cx[4] = {originX, originX + w * sAxisX, originX + h * tAxisX, originX + w * sAxisX + h * tAxisX};
  const double cy[4] = {originY, originY + w * sAxisY, originY + h * tAxisY, originY + w * sAxisY + h * tAxisY};
  const double minX = std::min({cx[0], cx[1], cx[2], cx[3]}), maxX = std::max({cx[0], cx[1], cx[2], cx[3]});
  const double minY = std::min({cy[0], cy[1], cy[2], cy[3]}), maxY = std::max({cy[0], cy[1], cy[2], cy[3]});
  const int bx0 = std::max(target.x0, static_cast<int>(std::floor(std::max(minX, -1e7))));
  const int bx1 = std::min(target.x1, static_cast<int>(std::ceil(std::min(maxX, 1e7))));
  const int by0 = std::max(target.y0, static_cast<int>(std::floor(std::max(minY, -1e7))));
  const int by1 = std::min(target.y1, static_cast<int>(std::ceil(std::min(maxY, 1e7))));
  if (bx0 >= bx1 || by0 >= by1) return;

  constexpr double kOne = 65536.0;
  const std::int32_t stepS = static_cast<std::int32_t>(std::lround(dsdx * kOne));
  const std::int32_t stepT = static_cast<std::int32_t>(std::lround(dtdx * kOne));
  const auto uw = static_cast<std::uint32_t>(w), uh = static_cast<std::uint32_t>(h);
  for (int y = by0; y < by1; ++y) {
    // Texel under the centre of the row's first pixel.
    const double px = bx0 + 0.5 - originX, py = y + 0.5 - originY;
    const double s0 = px * dsdx + py * dsdy, t0 = px * dtdx + py * dtdy;
    int lo = 0, hi = bx1 - bx0;
    Narrow(s0, dsdx, w, lo, hi);
    Narrow(t0, dtdx, h, lo, hi);
    if (lo >= hi) continue;
    // Fixed point with a floor that also holds below zero (the per-pixel
    // test throws those texels out).
    std::int32_t s = static_cast<std::int32_t>(std::floor((s0 + lo * dsdx) * kOne));
    std::int32_t t = static_cast<std::int32_t>(std::floor((t0 + lo * dtdx) * kOne));
    std::uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(y) * target.stride + bx0;
    if (smooth) {
      // Between the four texels around the point (their centres at + 0.5),
      // the picture's outer texels repeated at its edges; see-through texels
      // are mixed premultiplied, so they lend no colour.
      const int lastX = w - 1, lastY = h - 1;
      for (int i = lo; i < hi; ++i, s += stepS, t += stepT) {
        if (static_cast<std::uint32_t>(s >> 16) >= uw || static_cast<std::uint32_t>(t >> 16) >= uh) continue;
        const std::int32_t ss = s - 32768, tt = t - 32768;
        const int x0 = ss >> 16, y0 = tt >> 16;
        const std::uint32_t fx = (static_cast<std::uint32_t>(ss) >> 8) & 0xFF, fy = (static_cast<std::uint32_t>(tt) >> 8) & 0xFF;
        const int xa = std::clamp(x0, 0, lastX), xb = std::clamp(x0 + 1, 0, lastX);
        const std::uint32_t* r0 = picture.pixels + static_cast<std::ptrdiff_t>(std::clamp(y0, 0, lastY)) * picture.stride;
        const std::uint32_t* r1 = picture.pixels + static_cast<std::ptrdiff_t>(std::clamp(y0 + 1, 0, lastY)) * picture.stride;
        std::uint32_t p00 = r0[xa], p01 = r0[xb], p10 = r1[xa], p11 = r1[xb];
        if ((p00 & p01 & p10 & p11) >> 24 == 255) {
          out[i] = Lerp(Lerp(p00, p01, fx), Lerp(p10, p11, fx), fy) | 0xFF000000u;
          continue;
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
      }
      continue;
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

}  // namespace engine::affine
