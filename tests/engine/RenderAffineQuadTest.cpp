// The turned-picture rasteriser samples a smooth (magnified or new-size)
// picture several pixels at a time: four (SSE2) where the texels under them
// are opaque and inside the picture, one at a time elsewhere, or eight (AVX2)
// throughout; a nearest-sampled one goes a pixel at a time at every level.
// At every level the machine has, a row drawn in one piece or in parts (down
// to single pixels) must give exactly the pixels of the same row drawn one
// pixel after another (the plain level, which takes no wide path), for every
// scale, turn, sub-pixel offset, clip and alpha, and with the picture partly
// off the target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/render/AffineQuad.h"

namespace engine::affine {
namespace {

constexpr int kW = 220, kH = 170;  // target
constexpr int kPicW = 37, kPicH = 29, kPicStride = 45;
constexpr int kMargin = 2;  // rows of other texels above and below the picture

// The picture's texels start kMargin rows into the buffer; the texels around
// it (opaque, another colour) must never be sampled.
// `holes`: opaque inside with a few see-through holes and a three-texel rim
// whose alpha runs through every value from 0 to 255; else opaque throughout.
std::vector<std::uint32_t> Picture(bool holes) {
  std::vector<std::uint32_t> px(static_cast<size_t>(kPicStride) * (kPicH + 2 * kMargin), 0xFF10F0E0u);
  int rim = 0;
  for (int y = 0; y < kPicH; ++y)
    for (int x = 0; x < kPicW; ++x) {
      const int edge = std::min({x, y, kPicW - 1 - x, kPicH - 1 - y});
      std::uint32_t a = 255;
      if (holes && edge < 3)
        a = static_cast<std::uint32_t>(rim++ % 256);
      else if (holes && (x * 7 + y * 3) % 23 == 0)
        a = static_cast<std::uint32_t>((x * 40 + y) % 255);
      const std::uint32_t r = (x * 53 + y * 11) & 0xFF, g = (200 - y * 7 + x) & 0xFF, b = (x * y * 5 + 17) & 0xFF;
      px[static_cast<size_t>(y + kMargin) * kPicStride + x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  return px;
}

std::vector<std::uint32_t> Background() {
  std::vector<std::uint32_t> px(static_cast<size_t>(kW) * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      px[static_cast<size_t>(y) * kW + x] =
          (static_cast<std::uint32_t>((x * 3 + y) % 256) << 24) | (static_cast<std::uint32_t>(x % 256) << 16) |
          (static_cast<std::uint32_t>(y % 256) << 8) | static_cast<std::uint32_t>((x ^ y) & 0xFF);
  return px;
}

// The levels this machine can run, each forced in turn.
std::vector<Level> Levels() {
  std::vector<Level> levels{Level::Plain};
  if (BestLevel() >= Level::Sse2) levels.push_back(Level::Sse2);
  if (BestLevel() >= Level::Avx2) levels.push_back(Level::Avx2);
  return levels;
}

const char* Name(Level level) {
  return level == Level::Avx2 ? "AVX2" : level == Level::Sse2 ? "SSE2" : "plain";
}

struct Case {
  float scale, degrees, dx, dy;  // picture size factor, turn, sub-pixel offset of its centre
  float cx, cy;                  // centre on the target
  bool mirrored;
};

// Every case of the table at every level, smooth or nearest, against the
// same rows drawn one pixel after another.
void CheckEveryLevel(bool smooth) {
  const std::vector<std::uint32_t> withHoles = Picture(true), opaque = Picture(false);
  std::vector<Case> cases;
  for (float scale : {0.5f, 0.62f, 1.f, 1.37f, 2.f, 3.5f, 8.f})
    for (float degrees : {0.f, 1.5f, 7.f, 33.f, 45.f, 90.f, 180.f, 195.f})
      for (int offset = 0; offset < 3; ++offset) {
        const float sub[3] = {0.f, 0.25f, 0.61f};
        cases.push_back({scale, degrees, sub[offset], sub[(offset + 1) % 3], 110, 85, offset == 2});
      }
  // Partly off the target on every side.
  for (float degrees : {0.f, 21.f})
    for (const auto& [x, y] : {std::pair<float, float>{0, 85}, {kW, 40}, {60, -8}, {150, kH + 5}})
      cases.push_back({4.f, degrees, 0.3f, 0.7f, x, y, false});
  // Row parts of every length around the eight- and four-pixel groups.
  const int parts[] = {1, 9, 3, 8, 13, 4, 17, 7, 2, 16, 5, 11, 6, 24, 10};

  const Target clips[2] = {{nullptr, kW, 0, 0, kW, kH}, {nullptr, kW, 13, 9, 181, 140}};
  const std::vector<Level> levels = Levels();
  int wideRows = 0;
  for (const Case& cs : cases)
    for (const Target& clip : clips)
      for (const std::vector<std::uint32_t>* pic : {&withHoles, &opaque}) {
        const affine::Picture picture{pic->data() + kMargin * kPicStride, kPicStride, kPicW, kPicH};
        const float rad = cs.degrees * 3.14159265f / 180, co = std::cos(rad), si = std::sin(rad);
        const float m = cs.mirrored ? -1.f : 1.f;
        const float sx = co * cs.scale * m, sy = si * cs.scale * m, tx = -si * cs.scale, ty = co * cs.scale;
        // Centre of the picture at (cx + dx, cy + dy).
        const float ox = cs.cx + cs.dx - (kPicW / 2.f) * sx - (kPicH / 2.f) * tx;
        const float oy = cs.cy + cs.dy - (kPicW / 2.f) * sy - (kPicH / 2.f) * ty;
        const Mapping mapping(picture, ox, oy, sx, sy, tx, ty);
        ASSERT_TRUE(mapping.Drawable());
        const std::vector<std::uint32_t> before = Background();
        std::vector<std::uint32_t> reference = before;
        Target st = clip;
        st.pixels = reference.data();
        int x0, y0, x1, y1;
        ASSERT_TRUE(mapping.Bounds(clip, x0, y0, x1, y1));
        for (int y = y0; y < y1; ++y) mapping.DrawRow(st, y, x0, x1, smooth, Level::Plain);
        for (const Level level : levels)
          for (const bool inParts : {false, true}) {
            if (level == Level::Plain && !inParts) continue;  // the reference
            std::vector<std::uint32_t> drawn = before;
            Target dt = clip;
            dt.pixels = drawn.data();
            size_t part = static_cast<size_t>(y0);
            for (int y = y0; y < y1; ++y) {
              if (!inParts) {
                mapping.DrawRow(dt, y, x0, x1, smooth, level);
              } else {
                for (int x = x0; x < x1; ++part) {
                  const int end = std::min(x1, x + parts[part % std::size(parts)]);
                  mapping.DrawRow(dt, y, x, end, smooth, level);
                  x = end;
                }
              }
              if (x1 - x0 >= 8) ++wideRows;
            }
            std::ostringstream what;
            what << Name(level) << (smooth ? " smooth" : " nearest") << (inParts ? " in parts" : " whole") << ": scale " << cs.scale << " turn "
                 << cs.degrees << " offset " << cs.dx << "," << cs.dy << " at " << cs.cx << "," << cs.cy
                 << (cs.mirrored ? " mirrored" : "") << " clip " << clip.x0 << "," << clip.y0
                 << (pic == &opaque ? " opaque" : " with holes");
            int wrong = 0, changed = 0;
            for (int y = 0; y < kH; ++y)
              for (int x = 0; x < kW; ++x) {
                const size_t i = static_cast<size_t>(y) * kW + x;
                if (drawn[i] != before[i]) ++changed;
                const bool outside = x < clip.x0 || x >= clip.x1 || y < clip.y0 || y >= clip.y1;
                if (outside && drawn[i] != before[i] && wrong++ < 3)
                  ADD_FAILURE() << what.str() << ": drawn outside the clip at " << x << "," << y;
                if (drawn[i] != reference[i] && wrong++ < 3)
                  ADD_FAILURE() << what.str() << ": pixel " << x << "," << y << " is " << std::hex << drawn[i]
                                << ", " << reference[i] << " one pixel after another";
              }
            EXPECT_EQ(wrong, 0) << what.str();
            EXPECT_GT(changed, 200) << what.str() << ": the picture lies on the target";
          }
      }
  EXPECT_GT(wideRows, 1000);
  if (BestLevel() != Level::Avx2) GTEST_LOG_(INFO) << "no AVX2 on this machine: its eight-pixel rows went untried";
}

TEST(AffineQuadSmooth, RowsDrawnWholeOrInPartsMatchRowsDrawnPixelByPixelAtEveryLevel) { CheckEveryLevel(true); }

// The nearest sampler (a picture already at its drawn size) likewise: its
// rows drawn in parts match whole rows at every level.
TEST(AffineQuadNearest, RowsDrawnWholeOrInPartsMatchRowsDrawnPixelByPixelAtEveryLevel) { CheckEveryLevel(false); }

// Drawn at the texels' own spacing upright, the smooth sampler lands on texel
// centres and gives the texels themselves (opaque ones stored, the others
// mixed over the target).
TEST(AffineQuadSmooth, UprightAtTexelSpacingGivesTheTexels) {
  const std::vector<std::uint32_t> pic = Picture(true);
  std::vector<std::uint32_t> target = Background();
  const std::vector<std::uint32_t> before = target;
  Draw({target.data(), kW, 0, 0, kW, kH}, {pic.data() + kMargin * kPicStride, kPicStride, kPicW, kPicH}, 40, 30, 1, 0,
       0, 1, true);
  int checked = 0;
  for (int y = 0; y < kPicH; ++y)
    for (int x = 0; x < kPicW; ++x) {
      const std::uint32_t p = pic[static_cast<size_t>(y + kMargin) * kPicStride + x];
      if (p >> 24 != 255) continue;
      ++checked;
      EXPECT_EQ(target[static_cast<size_t>(y + 30) * kW + x + 40], p) << x << "," << y;
    }
  EXPECT_GT(checked, 500);
  EXPECT_EQ(target[static_cast<size_t>(29) * kW + 50], before[static_cast<size_t>(29) * kW + 50]);
}

}  // namespace
}  // namespace engine::affine
