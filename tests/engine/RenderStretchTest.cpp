// The software renderer's bilinear stretch (Stretch): its pixels against
// bilinear filtering worked out in floating point for a table of sizes (up,
// down, odd, one pixel, unscaled) with every alpha, a row drawn in parts
// against the whole row, its opaque inset against the pixels; and through
// the renderer, a picture at a size it holds no copy of (sampled directly)
// against the same picture drawn from its copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/SdlRenderer.h"
#include "engine/render/SoftwareCopy.h"
#include "engine/render/Stretch.h"

namespace engine {
namespace {

// Every alpha from 0 to 255 (a ramp over x and y, see-through and opaque
// runs among them), colours varying.
std::uint32_t RampTexel(int x, int y) {
  const std::uint32_t a = static_cast<std::uint32_t>((x * 37 + y * 11) & 0xFF);
  const std::uint32_t r = static_cast<std::uint32_t>(40 + x * 5) & 0xFF, g = static_cast<std::uint32_t>(250 - y * 6) & 0xFF,
                      b = static_cast<std::uint32_t>(x * y * 3) & 0xFF;
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// A card: opaque further than `k` from the edges, a half-transparent rim,
// see-through corners; coloured dots inside.
std::uint32_t CardTexel(int x, int y, int w, int h, int k) {
  const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
  const bool corner = (x < k || x >= w - k) && (y < k || y >= h - k);
  const std::uint32_t a = corner ? 0 : edge < k ? 100 + 50 * static_cast<std::uint32_t>(edge) : 255;
  const std::uint32_t r = (x * 7 + y * 3) % 5 == 0 ? 200u : 250u, g = static_cast<std::uint32_t>(x * 9) & 0xFF;
  return (std::min(a, 255u) << 24) | (r << 16) | (g << 8) | static_cast<std::uint32_t>(y * 5 & 0xFF);
}

int Ch(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }

struct Size {
  int sw, sh, w, h;
};
// Up, down, odd both ways, one pixel from many and many from one, unscaled,
// one axis unscaled, far down (the renderer draws that from a smaller copy,
// but the stretch must still be right).
const Size kSizes[] = {{24, 20, 48, 40}, {24, 20, 12, 10}, {24, 20, 17, 13}, {24, 20, 37, 29}, {24, 20, 1, 1},
                       {1, 1, 9, 7},     {24, 20, 24, 20}, {24, 20, 24, 31}, {24, 20, 9, 20},  {3, 40, 11, 9},
                       {24, 20, 5, 4},   {2, 2, 64, 3}};

std::vector<std::uint32_t> Stretched(const std::vector<std::uint32_t>& src, const Size& s, std::uint32_t tint) {
  const pixels::Stretch stretch({src.data(), s.sw, s.sw, s.sh}, s.w, s.h, tint);
  EXPECT_TRUE(stretch.Valid());
  std::vector<std::uint32_t> out(static_cast<size_t>(s.w) * s.h, 0x12345678u);
  stretch.Into(out.data(), s.w);
  return out;
}

TEST(Stretch, PixelsAreBilinearFilteringPremultipliedAtEverySizeAndAlpha) {
  for (const Size& s : kSizes)
    for (bool card : {false, true})
      for (std::uint32_t tint : {pixels::kNoTint, 0xFF8040C8u}) {
        std::vector<std::uint32_t> src(static_cast<size_t>(s.sw) * s.sh);
        for (int y = 0; y < s.sh; ++y)
          for (int x = 0; x < s.sw; ++x) src[static_cast<size_t>(y) * s.sw + x] = card ? CardTexel(x, y, s.sw, s.sh, 3) : RampTexel(x, y);
        const std::vector<std::uint32_t> out = Stretched(src, s, tint);
        const double tr = (tint >> 24) / 255.0, tg = ((tint >> 16) & 0xFF) / 255.0, tb = ((tint >> 8) & 0xFF) / 255.0,
                     ta = (tint & 0xFF) / 255.0;
        const bool unscaled = s.sw == s.w && s.sh == s.h;
        int wrong = 0;
        for (int j = 0; j < s.h; ++j)
          for (int i = 0; i < s.w; ++i) {
            const std::uint32_t o = out[static_cast<size_t>(j) * s.w + i];
            // The texel pair around the centre's position, in floating point.
            const double u = (i + 0.5) * s.sw / s.w - 0.5, v = (j + 0.5) * s.sh / s.h - 0.5;
            const int xu = static_cast<int>(std::floor(u)), yv = static_cast<int>(std::floor(v));
            const double fx = u - xu, fy = v - yv;
            double want[4] = {0, 0, 0, 0};  // premultiplied red, green, blue; alpha
            for (int dy = 0; dy < 2; ++dy)
              for (int dx = 0; dx < 2; ++dx) {
                const std::uint32_t t = src[static_cast<size_t>(std::clamp(yv + dy, 0, s.sh - 1)) * s.sw +
                                            std::clamp(xu + dx, 0, s.sw - 1)];
                const double wgt = (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy), a = Ch(t, 24) / 255.0;
                for (int c = 0; c < 3; ++c) want[c] += wgt * Ch(t, 16 - 8 * c) * a;
                want[3] += wgt * Ch(t, 24);
              }
            const double tints[3] = {tr, tg, tb};
            const double gotA = Ch(o, 24), wantA = want[3] * ta;
            // Each of the three mixes truncates (as the turned-picture
            // sampler's do) and its weights have 8 bits: up to 3 levels.
            bool bad = std::fabs(gotA - wantA) > 3;
            for (int c = 0; c < 3; ++c) {
              // Compared premultiplied: a see-through pixel's colour counts
              // for nothing.
              const double got = Ch(o, 16 - 8 * c) * gotA / 255.0, w = want[c] * tints[c] * ta;
              if (std::fabs(got - w) > 4) bad = true;
            }
            if (unscaled && tint == pixels::kNoTint && o != src[static_cast<size_t>(j) * s.sw + i]) bad = true;
            if (bad && wrong++ < 3)
              ADD_FAILURE() << s.sw << "x" << s.sh << " to " << s.w << "x" << s.h << (card ? " card" : " ramp")
                            << " tint " << std::hex << tint << std::dec << " pixel " << i << "," << j << ": got "
                            << std::hex << o << std::dec << ", alpha wanted " << wantA;
          }
        EXPECT_EQ(wrong, 0) << s.sw << "x" << s.sh << " to " << s.w << "x" << s.h;
      }
}

// The renderer draws a picture cut into row parts (what later cards do not
// hide, a clip): each part is the pixels of the whole row there, whichever
// of the four-at-a-time and one-at-a-time paths each pixel took.
TEST(Stretch, RowPartsArePixelsOfTheWholeRow) {
  const Size sizes[] = {{184, 264, 92, 132}, {132, 190, 68, 98}, {48, 40, 131, 97}, {24, 20, 17, 13}, {60, 7, 59, 7}};
  for (const Size& s : sizes) {
    std::vector<std::uint32_t> src(static_cast<size_t>(s.sw) * s.sh);
    for (int y = 0; y < s.sh; ++y)
      for (int x = 0; x < s.sw; ++x)
        src[static_cast<size_t>(y) * s.sw + x] = (x + y) % 3 ? CardTexel(x, y, s.sw, s.sh, 4) : RampTexel(x, y);
    const pixels::Stretch stretch({src.data(), s.sw, s.sw, s.sh}, s.w, s.h);
    std::vector<std::uint32_t> whole(static_cast<size_t>(s.w)), part(static_cast<size_t>(s.w));
    int wrong = 0, parts = 0;
    for (int y = 0; y < s.h; y += 3) {
      stretch.Row(y, 0, s.w, whole.data());
      for (int x0 = 0; x0 < s.w; x0 += 1 + x0 / 4)
        for (int x1 : {x0 + 1, x0 + 3, x0 + 6, x0 + 9, s.w - 1, s.w}) {
          if (x1 <= x0 || x1 > s.w) continue;
          stretch.Row(y, x0, x1, part.data());
          ++parts;
          for (int x = x0; x < x1; ++x)
            if (part[static_cast<size_t>(x - x0)] != whole[static_cast<size_t>(x)] && wrong++ < 3)
              ADD_FAILURE() << s.w << "x" << s.h << " row " << y << " part " << x0 << ".." << x1 << " pixel " << x;
        }
    }
    EXPECT_EQ(wrong, 0) << s.w << "x" << s.h;
    EXPECT_GT(parts, 100);
  }
}

// What the renderer's draw queue takes as covered is opaque: every pixel
// further in than the reported inset, at many sizes, and the inset is not
// far more than the picture's own.
TEST(Stretch, InsetLeavesOnlyOpaquePixelsInside) {
  constexpr int SW = 60, SH = 80, K = 4;
  std::vector<std::uint32_t> src(static_cast<size_t>(SW) * SH);
  for (int y = 0; y < SH; ++y)
    for (int x = 0; x < SW; ++x) src[static_cast<size_t>(y) * SW + x] = CardTexel(x, y, SW, SH, K);
  for (int w : {31, 45, 59, 60, 61, 90, 120})
    for (int h : {40, 79, 80, 123, 160}) {
      const Size s{SW, SH, w, h};
      const pixels::Stretch stretch({src.data(), SW, SW, SH}, w, h);
      const int inset = stretch.Inset(K);
      ASSERT_GE(inset, 0) << w << "x" << h;
      const std::vector<std::uint32_t> out = Stretched(src, s, pixels::kNoTint);
      int trueInset = 0;  // the narrowest border outside which everything is opaque
      for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
          if (Ch(out[static_cast<size_t>(j) * w + i], 24) != 255)
            trueInset = std::max(trueInset, 1 + std::min({i, j, w - 1 - i, h - 1 - j}));
      EXPECT_GE(inset, trueInset) << w << "x" << h;
      const double scale = std::max(double(w) / SW, double(h) / SH);
      EXPECT_LE(inset, trueInset + scale + 2) << w << "x" << h;
      EXPECT_EQ(pixels::Stretch({src.data(), SW, SW, SH}, w, h, 0xFFFFFFFEu).Inset(K), -1)
          << "a see-through tint leaves nothing opaque";
    }
  EXPECT_EQ(pixels::Stretch({src.data(), SW, SW, SH}, 30, 40).Inset(-1), -1);
}

// Through the software renderer: a picture at a new size is sampled straight
// onto the screen, and from the next frame on drawn from the copy made then;
// over stripes, cut by a clip, tinted or not, at fractional places, the
// frames are the same pixels. A size that changes every frame gets no copy,
// one drawn again after some frames does.
constexpr int S = 96;

void DrawQuad(SdlRenderer& r, const Texture* tex, float x, float y, float w, float h, Color tint) {
  const float top = S - y, bottom = S - y - h;
  const Vertex v[4] = {{{x, bottom}, tint, {0, 1}},
                       {{x + w, bottom}, tint, {1, 1}},
                       {{x + w, top}, tint, {1, 0}},
                       {{x, top}, tint, {0, 0}}};
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  r.DrawTriangles(tex, v, 4, idx, 6);
}

void Stripes(SdlRenderer& r) {
  r.BeginFrame(Color::Rgb255(20, 120, 200));
  for (int i = 0; i < S; i += 5) DrawQuad(r, nullptr, static_cast<float>(i), 0, 2, S, Color::Rgb255(250, 30, 90));
}

std::vector<unsigned char> CardRgba(int w, int h, int k, int seed) {
  std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t t = CardTexel(x + seed, y, w + seed, h, k);
      unsigned char* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<unsigned char>(t >> 16);
      p[1] = static_cast<unsigned char>(t >> 8);
      p[2] = static_cast<unsigned char>(t);
      p[3] = static_cast<unsigned char>(t >> 24);
    }
  return rgba;
}

TEST(Stretch, ACopyAndAPictureSampledDirectlyAreTheSamePixels) {
  constexpr int W = 40, H = 56;
  const std::vector<unsigned char> rgba = CardRgba(W, H, 3, 0);
  struct Case {
    float x, y, w, h;
    bool clipped;
    Color tint;
  };
  const Case cases[] = {
      {10.3f, 7.6f, 29.4f, 41.2f, false, Color::White()},            // down
      {-12.5f, 20.2f, 71.f, 93.f, false, Color::White()},            // up, over the left and bottom edges
      {30.f, 12.f, 40.f, 56.f, true, Color::Rgb255(255, 200, 90, 170)},  // unscaled, tinted: a copy too
      {22.7f, 5.1f, 57.f, 37.f, true, Color::Rgb255(180, 180, 180)},   // squashed, tinted, cut by the clip
  };
  const Rect clip{25, 30, 41, 50};
  for (const Case& c : cases) {
    auto r = SdlRenderer::Offscreen(S, S);
    ASSERT_TRUE(r);
    auto tex = r->TextureFromRgba(rgba.data(), W, H);
    ASSERT_TRUE(tex);
    std::vector<std::uint32_t> frames[3];
    size_t copies[3];
    for (int f = 0; f < 3; ++f) {
      Stripes(*r);
      if (c.clipped) r->SetClipRect(&clip);
      DrawQuad(*r, tex.get(), c.x, c.y, c.w, c.h, c.tint);
      r->SetClipRect(nullptr);
      r->EndFrame();
      ASSERT_TRUE(r->ReadPixels(frames[f]));
      copies[f] = r->PreparedCopies();
    }
    EXPECT_EQ(copies[0], 0u) << "a size seen once is sampled directly, case " << c.x;
    EXPECT_EQ(copies[1], 1u) << "seen again, it is copied, case " << c.x;
    EXPECT_EQ(copies[2], 1u);
    int differ = 0, changed = 0;
    for (size_t i = 0; i < frames[0].size(); ++i) {
      differ += frames[0][i] != frames[1][i] || frames[0][i] != frames[2][i];
      changed += (frames[0][i] & 0xFFFFFF) != 0x1478C8u && (frames[0][i] & 0xFFFFFF) != 0xFA1E5Au;
    }
    EXPECT_EQ(differ, 0) << "case at " << c.x << "," << c.y;
    EXPECT_GT(changed, 300) << "the picture lies on the screen, case at " << c.x;
  }

  // Growing frame after frame: every size is drawn once, none is copied.
  auto r = SdlRenderer::Offscreen(S, S);
  ASSERT_TRUE(r);
  auto tex = r->TextureFromRgba(rgba.data(), W, H);
  for (int f = 0; f < 12; ++f) {
    Stripes(*r);
    const float grow = static_cast<float>(f);
    DrawQuad(*r, tex.get(), 20 - grow, 10 - grow, 50 + 2 * grow, 70 + 2 * grow, Color::White());
    r->EndFrame();
  }
  EXPECT_EQ(r->PreparedCopies(), 0u) << "a growing picture is never copied";
  // A picture the window redraws now and then (where something moved over
  // it) keeps its size: drawn again some frames later, it is copied.
  for (int f = 0; f < 4; ++f) {
    Stripes(*r);
    if (f == 0 || f == 3) DrawQuad(*r, tex.get(), 5, 5, 30, 42, Color::White());
    r->EndFrame();
    EXPECT_EQ(r->PreparedCopies(), f < 3 ? 0u : 1u) << "frame " << f;
  }
}

// A frame in which many pictures come at new sizes that then stay (the first
// frames of a celebration): the copies are made a share a frame, the others
// sampled directly meanwhile, and every frame shows the same pixels.
TEST(Stretch, CopiesForSizesThatStayAreMadeAShareAFrame) {
  constexpr int W = 50, H = 50, N = 30;
  auto r = SdlRenderer::Offscreen(S, S);
  ASSERT_TRUE(r);
  std::vector<std::shared_ptr<Texture>> textures;
  for (int i = 0; i < N; ++i) {
    const std::vector<unsigned char> rgba = CardRgba(W, H, 3, i);
    textures.push_back(r->TextureFromRgba(rgba.data(), W, H));
    ASSERT_TRUE(textures.back());
  }
  std::vector<std::uint32_t> first, later;
  std::vector<size_t> copies;
  for (int f = 0; f < 8; ++f) {
    Stripes(*r);
    // 30 pictures of 100 x 100 pixels, a fan across the screen.
    for (int i = 0; i < N; ++i) DrawQuad(*r, textures[i].get(), -40.f + 4.5f * i, -30.f + 3.f * i, 100, 100, Color::White());
    r->EndFrame();
    copies.push_back(r->PreparedCopies());
    ASSERT_TRUE(r->ReadPixels(f == 0 ? first : later));
    if (f > 0) {
      EXPECT_TRUE(first == later) << "frame " << f;
    }
  }
  EXPECT_EQ(copies[0], 0u);
  EXPECT_GE(copies[1], 1u);
  EXPECT_LE(copies[1], 14u) << "at most a share of 100 x 100 copies in one frame";
  EXPECT_GT(copies[2], copies[1]);
  EXPECT_EQ(copies[7], static_cast<size_t>(N)) << "every size that stays is copied in the end";
}

// Drawn at under half its size, a picture is stretched from its box-filtered
// half (each texel the alpha-weighted mean of a 2 x 2 block, rounded): every
// pixel is that, blended over the clear colour, directly sampled and from
// the copy alike; opaque blocks, see-through ones, mixed ones, odd sizes.
TEST(Stretch, PicturesFarBelowTheirSizeComeFromTheBoxFilteredHalf) {
  for (const auto& [W, H] : {std::pair{64, 48}, std::pair{61, 47}}) {
    std::vector<unsigned char> rgba = CardRgba(W, H, 5, 3);
    for (int i = 0; i < 40; ++i) rgba[static_cast<size_t>((i * 97) % (W * H)) * 4 + 3] = static_cast<unsigned char>(i * 6);
    auto texel = [&](int x, int y) {
      const unsigned char* p = &rgba[(static_cast<size_t>(std::min(y, H - 1)) * W + std::min(x, W - 1)) * 4];
      return (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
    };
    const int hw = (W + 1) / 2, hh = (H + 1) / 2;
    std::vector<std::uint32_t> half(static_cast<size_t>(hw) * hh);
    for (int y = 0; y < hh; ++y)
      for (int x = 0; x < hw; ++x) {
        std::uint32_t sa = 0, sum[3] = {0, 0, 0};
        for (int k = 0; k < 4; ++k) {
          const std::uint32_t t = texel(2 * x + k % 2, 2 * y + k / 2), a = t >> 24;
          sa += a;
          for (int c = 0; c < 3; ++c) sum[c] += ((t >> (16 - 8 * c)) & 0xFF) * a;
        }
        std::uint32_t p = 0;
        if (sa > 0) {
          p = ((sa + 2) / 4) << 24;
          for (int c = 0; c < 3; ++c) p |= ((sum[c] + sa / 2) / sa) << (16 - 8 * c);
        }
        half[static_cast<size_t>(y) * hw + x] = p;
      }
    constexpr int DW = 19, DH = 14;  // under half: the half, stretched
    const pixels::Stretch stretch({half.data(), hw, hw, hh}, DW, DH);
    std::vector<std::uint32_t> want(static_cast<size_t>(DW) * DH);
    stretch.Into(want.data(), DW);
    auto r = SdlRenderer::Offscreen(S, S);
    ASSERT_TRUE(r);
    auto tex = r->TextureFromRgba(rgba.data(), W, H);
    for (int f = 0; f < 3; ++f) {
      r->BeginFrame(Color::Rgb255(20, 120, 200));
      DrawQuad(*r, tex.get(), 7, 9, DW, DH, Color::White());
      r->EndFrame();
      std::vector<std::uint32_t> out;
      ASSERT_TRUE(r->ReadPixels(out));
      int wrong = 0;
      for (int y = 0; y < DH; ++y)
        for (int x = 0; x < DW; ++x) {
          const std::uint32_t w = software::BlendPixel(want[static_cast<size_t>(y) * DW + x], 0xFF1478C8u);
          if ((out[static_cast<size_t>(y + 9) * S + x + 7] & 0xFFFFFF) != (w & 0xFFFFFF) && wrong++ < 3)
            ADD_FAILURE() << W << "x" << H << " frame " << f << " pixel " << x << "," << y;
        }
      EXPECT_EQ(wrong, 0) << W << "x" << H << " frame " << f;
    }
    EXPECT_EQ(r->PreparedCopies(), 1u);
  }
}

}  // namespace
}  // namespace engine
