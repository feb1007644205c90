// Upright pictures at their drawn size and see-through rectangles are drawn
// by the software renderer straight into its pixels (PixelCopy): every pixel
// of the result is checked against the blend of the picture over what was
// below (SDL's arithmetic for pictures, rounded for fills), at the target's
// edges and inside a clip rectangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/SdlRenderer.h"

namespace engine {
namespace {

constexpr int S = 64;  // the target, S x S

constexpr int W = 24, H = 20;  // the pictures

// `card`: opaque inside a two-texel rim at half alpha but for one texel,
// transparent corners; otherwise every alpha from 0 to 255 appears (a ramp
// over x and y). Colours vary.
std::uint32_t Texel(int x, int y, bool card) {
  const int edge = std::min({x, y, W - 1 - x, H - 1 - y});
  const bool corner = (x < 2 || x >= W - 2) && (y < 2 || y >= H - 2);
  // One see-through texel inside the card: its middle is then not opaque.
  const bool hole = x == 10 && y == 10;
  const std::uint32_t a = card ? (corner ? 0 : edge < 2 || hole ? 128 : 255)
                               : static_cast<std::uint32_t>((x * 37 + y * 11) & 0xFF);
  const std::uint32_t r = static_cast<std::uint32_t>(40 + x * 5) & 0xFF, g = static_cast<std::uint32_t>(250 - y * 6) & 0xFF,
                      b = static_cast<std::uint32_t>(x * y) & 0xFF;
  return (a << 24) | (r << 16) | (g << 8) | b;
}

int Channel(std::uint32_t p, int ch) { return static_cast<int>((p >> (16 - 8 * ch)) & 0xFF); }

// A quad of `w` x `h` screen pixels with its top-left corner at screen (x, y)
// (y down), the whole picture mapped onto it.
void DrawPicture(SdlRenderer& r, const Texture* tex, float x, float y, float w, float h, Color tint) {
  const float top = S - y, bottom = S - y - h;
  const Vertex v[4] = {{{x, bottom}, tint, {0, 1}},
                       {{x + w, bottom}, tint, {1, 1}},
                       {{x + w, top}, tint, {1, 0}},
                       {{x, top}, tint, {0, 0}}};
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  r.DrawTriangles(tex, v, 4, idx, 6);
}

// Stripes of two colours, so that a copied pixel where a blend belongs shows.
void DrawStripes(SdlRenderer& r) {
  r.BeginFrame(Color::Rgb255(20, 120, 200));
  for (int i = 0; i < S; i += 4) DrawPicture(r, nullptr, static_cast<float>(i), 0, 2, S, Color::Rgb255(250, 30, 90));
}

TEST(PixelCopy, PicturesAtTheirSizeBlendOverWhatIsBelowAtEdgesAndClips) {
 for (bool card : {false, true}) {
  std::vector<unsigned char> rgba(static_cast<size_t>(W) * H * 4);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const std::uint32_t t = Texel(x, y, card);
      unsigned char* p = &rgba[(static_cast<size_t>(y) * W + x) * 4];
      p[0] = static_cast<unsigned char>(t >> 16);
      p[1] = static_cast<unsigned char>(t >> 8);
      p[2] = static_cast<unsigned char>(t);
      p[3] = static_cast<unsigned char>(t >> 24);
    }
  struct Case {
    int x, y;  // top-left corner on the screen, y down
    bool clipped;
    Color tint;
    int tr, tg, tb, ta;  // the tint in bytes
  };
  const Case cases[] = {
      {5, 7, false, Color::White(), 255, 255, 255, 255},
      {-9, -6, false, Color::White(), 255, 255, 255, 255},      // over the top-left corner
      {S - 13, S - 8, false, Color::White(), 255, 255, 255, 255},  // over the bottom-right corner
      {20, 30, true, Color::White(), 255, 255, 255, 255},          // cut by the clip
      {30, 36, true, Color::Rgb255(255, 128, 64, 200), 255, 128, 64, 200},  // tinted: a copy
  };
  const Rect clip{28, 10, 30, 20};  // world: x 28..58, y up 10..30 -> screen rows 34..54
  for (const Case& c : cases) {
    auto r = SdlRenderer::Offscreen(S, S);
    ASSERT_TRUE(r);
    auto tex = r->TextureFromRgba(rgba.data(), W, H);
    ASSERT_TRUE(tex);
    DrawStripes(*r);
    r->EndFrame();
    std::vector<std::uint32_t> below, out;
    ASSERT_TRUE(r->ReadPixels(below));
    r->BeginPartialFrame();
    if (c.clipped) r->SetClipRect(&clip);
    DrawPicture(*r, tex.get(), static_cast<float>(c.x), static_cast<float>(c.y), W, H, c.tint);
    r->SetClipRect(nullptr);
    r->EndPartialFrame(nullptr, 0);
    ASSERT_TRUE(r->ReadPixels(out));
    int wrong = 0, blended = 0;
    for (int y = 0; y < S; ++y)
      for (int x = 0; x < S; ++x) {
        const std::uint32_t d = below[static_cast<size_t>(y) * S + x], o = out[static_cast<size_t>(y) * S + x];
        const int px = x - c.x, py = y - c.y;
        const bool inClip = !c.clipped || (x >= 28 && x < 58 && y >= S - 30 && y < S - 10);
        int want[3];
        if (px < 0 || py < 0 || px >= W || py >= H || !inClip) {
          for (int ch = 0; ch < 3; ++ch) want[ch] = Channel(d, ch);
        } else {
          const std::uint32_t t = Texel(px, py, card);
          const int tint[3] = {c.tr, c.tg, c.tb};
          const int a = (static_cast<int>(t >> 24) * c.ta + 127) / 255;
          // SDL's blend: (src * a >> 8) + (dst * (255 - a) >> 8).
          for (int ch = 0; ch < 3; ++ch) {
            const int s = (Channel(t, ch) * tint[ch] + 127) / 255;
            want[ch] = a == 0 ? Channel(d, ch) : a == 255 ? s : (s * a >> 8) + (Channel(d, ch) * (255 - a) >> 8);
          }
          if (a > 0 && a < 255) ++blended;
        }
        for (int ch = 0; ch < 3; ++ch)
          if (std::abs(Channel(o, ch) - want[ch]) > 1 && wrong++ < 5)
            ADD_FAILURE() << "case at " << c.x << "," << c.y << " pixel " << x << "," << y << " channel " << ch
                          << ": " << Channel(o, ch) << " instead of " << want[ch];
      }
    EXPECT_EQ(wrong, 0) << (card ? "card" : "ramp") << " case at " << c.x << "," << c.y;
    EXPECT_GT(blended, 20) << "the picture lies on the screen, case at " << c.x << "," << c.y;
  }
 }
}

// A dimmer over the whole screen and a small see-through rectangle that
// straddles the clip: every channel is dst * (1 - a) + colour * a, rounded.
TEST(PixelCopy, SeeThroughRectanglesDimWhatIsBelowInsideTheClip) {
  for (int alpha : {1, 38, 128, 254}) {
    auto r = SdlRenderer::Offscreen(S, S);
    ASSERT_TRUE(r);
    DrawStripes(*r);
    r->EndFrame();
    std::vector<std::uint32_t> below, out;
    ASSERT_TRUE(r->ReadPixels(below));
    r->BeginPartialFrame();
    DrawPicture(*r, nullptr, -3, -3, S + 6, S + 6, Color::Rgb255(10, 200, 90, alpha));
    const Rect clip{0, 0, 33, S};  // screen columns 0..32
    r->SetClipRect(&clip);
    DrawPicture(*r, nullptr, 30, 5, 7, 9, Color::Rgb255(255, 255, 0, alpha));
    r->SetClipRect(nullptr);
    r->EndPartialFrame(nullptr, 0);
    ASSERT_TRUE(r->ReadPixels(out));
    const int a = alpha;
    int wrong = 0;
    for (int y = 0; y < S; ++y)
      for (int x = 0; x < S; ++x) {
        const std::uint32_t d = below[static_cast<size_t>(y) * S + x], o = out[static_cast<size_t>(y) * S + x];
        const int dim[3] = {10, 200, 90}, yellow[3] = {255, 255, 0};
        const bool second = x >= 30 && x < 33 && y >= 5 && y < 14;
        for (int ch = 0; ch < 3; ++ch) {
          int want = (Channel(d, ch) * (255 - a) + dim[ch] * a + 127) / 255;
          if (second) want = (want * (255 - a) + yellow[ch] * a + 127) / 255;
          if (Channel(o, ch) != want && wrong++ < 5)
            ADD_FAILURE() << "alpha " << alpha << " pixel " << x << "," << y << " channel " << ch << ": "
                          << Channel(o, ch) << " instead of " << want;
        }
      }
    EXPECT_EQ(wrong, 0) << "alpha " << alpha;
  }
}

}  // namespace
}  // namespace engine
