#include "shell/ui/PanelStyle.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

namespace shell::style {

namespace {

// Signed distance from a point to a rounded box centred at the origin.
float RoundedBoxDistance(float px, float py, float hx, float hy, float r) {
  const float qx = std::fabs(px) - (hx - r), qy = std::fabs(py) - (hy - r);
  const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

template <class F>
engine::SpritePtr Draw(const char* name, int size, F alphaAt, float border) {
  std::vector<unsigned char> px(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float cx = x + 0.5f - size * 0.5f, cy = y + 0.5f - size * 0.5f;
      const float a = std::clamp(alphaAt(cx, cy), 0.f, 1.f);
      unsigned char* p = &px[(static_cast<size_t>(y) * size + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<unsigned char>(std::lround(a * 255));
    }
  auto sprite = engine::Sprite::FromRgba(name, px.data(), size, size);
  if (border > 0) sprite->SetBorder({border, border, border, border});
  return sprite;
}

}  // namespace

engine::SpritePtr RoundedSprite(Rounded kind, int w, int h) {
  w = std::clamp(w, 2, 4096);
  h = std::clamp(h, 2, 4096);
  static std::map<std::tuple<int, int, int>, engine::SpritePtr> cache;
  const auto key = std::make_tuple(static_cast<int>(kind), w, h);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  // The soft shadow has no sharp edge: a quarter of the resolution is plenty.
  const int step = kind == Rounded::Shadow ? 4 : 1;
  const float spread = kind == Rounded::Shadow ? ShadowSpread : 0.f;
  const int pw = (w + static_cast<int>(2 * spread) + step - 1) / step;
  const int ph = (h + static_cast<int>(2 * spread) + step - 1) / step;
  const float r = std::min({Radius, w * 0.5f, h * 0.5f});
  const float hx = w * 0.5f, hy = h * 0.5f;
  auto alphaAt = [&](float cx, float cy) {
    const float d = RoundedBoxDistance(cx, cy, hx, hy, r);
    switch (kind) {
      case Rounded::Fill: return 0.5f - d;
      case Rounded::Outline: return std::min(0.5f - d, d + 3.5f);
      case Rounded::Shadow: {
        if (d <= 0) return 0.32f;
        const float t = 1 - d / ShadowSpread;
        return t <= 0 ? 0.f : 0.32f * t * t;
      }
    }
    return 0.f;
  };
  auto toByte = [](float a) { return static_cast<unsigned char>(std::lround(std::clamp(a, 0.f, 1.f) * 255)); };
  const size_t rowBytes = static_cast<size_t>(pw) * 4;
  std::vector<unsigned char> px(rowBytes * ph, 255);  // white; the alpha is set below
  // Likewise between the corner zones a column's alpha depends on y alone.
  const bool colsShareAlpha = r >= 4;
  auto fillRow = [&](unsigned char* row, float cy) {
    const unsigned char plain = toByte(alphaAt(0, cy));
    for (int x = 0; x < pw; ++x) {
      const float cx = (x + 0.5f) * step - pw * step * 0.5f;
      row[x * 4 + 3] = colsShareAlpha && std::fabs(cx) <= hx - r ? plain : toByte(alphaAt(cx, cy));
    }
  };
  // Between the corner zones a row's alpha depends on x alone (the radius is
  // at least 4 units there): one row is worked out, and in the others only
  // the columns where it is not opaque are written.
  std::vector<unsigned char> middle(rowBytes, 255);
  fillRow(middle.data(), 0);
  std::vector<int> changed;
  for (int x = 0; x < pw; ++x)
    if (middle[static_cast<size_t>(x) * 4 + 3] != 255) changed.push_back(x);
  const bool rowsShareAlpha = r >= 4;
  for (int y = 0; y < ph; ++y) {
    const float cy = (y + 0.5f) * step - ph * step * 0.5f;
    unsigned char* row = &px[static_cast<size_t>(y) * rowBytes];
    if (rowsShareAlpha && std::fabs(cy) <= hy - r) {
      for (int x : changed) row[x * 4 + 3] = middle[static_cast<size_t>(x) * 4 + 3];
    } else {
      fillRow(row, cy);
    }
  }
  static const char* names[3] = {"panel_fill", "panel_outline", "panel_shadow"};
  auto sprite = engine::Sprite::FromRgba(names[static_cast<int>(kind)], px.data(), pw, ph);
  cache[key] = sprite;
  return sprite;
}

engine::SpritePtr RoundedCorner(int corner) {
  static engine::SpritePtr corners[4];
  corner &= 3;
  if (corners[corner]) return corners[corner];
  const int n = static_cast<int>(Radius);
  std::vector<unsigned char> px(static_cast<size_t>(n) * n * 4, 255);
  // The circle's centre is the corner of the square that faces the box.
  const bool right = corner == 1 || corner == 3, top = corner >= 2;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float dx = right ? x + 0.5f : n - (x + 0.5f);
      const float dy = top ? n - (y + 0.5f) : y + 0.5f;  // rows run top to bottom
      const float d = std::sqrt(dx * dx + dy * dy) - Radius;
      px[(static_cast<size_t>(y) * n + x) * 4 + 3] =
          static_cast<unsigned char>(std::lround(std::clamp(0.5f - d, 0.f, 1.f) * 255));
    }
  corners[corner] = engine::Sprite::FromRgba("panel_corner", px.data(), n, n);
  return corners[corner];
}

engine::SpritePtr Disc() {
  static engine::SpritePtr s = [] {
    return Draw("panel_disc", 64, [](float x, float y) { return 31.5f - std::sqrt(x * x + y * y) + 0.5f; }, 0);
  }();
  return s;
}

engine::SpritePtr Ring() {
  static engine::SpritePtr s = [] {
    return Draw("panel_ring", 96,
                [](float x, float y) {
                  const float d = std::sqrt(x * x + y * y);
                  // A ring with a gap, so its turning shows.
                  const float angle = std::atan2(y, x);
                  const float ring = std::min(47.5f - d, d - 37.5f) + 0.5f;
                  const float fade = angle < -2.2f ? 0.f : std::min(1.f, (angle + 2.2f) / 2.5f);
                  return std::min(ring, 1.f) * fade;
                },
                0);
  }();
  return s;
}

}  // namespace shell::style
