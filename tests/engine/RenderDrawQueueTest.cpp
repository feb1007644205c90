// The software renderer holds the pictures it draws itself and draws each
// only where no later opaque picture covers it. A pile of overlapping
// pictures (upright at their size, scaled, turned, mostly opaque cards, see-
// through ones, dimmers, clipped ones) must come out exactly as when every
// picture is drawn on its own, and the hidden parts must really be left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/DrawQueue.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SoftwareCopy.h"

namespace engine {
namespace {

constexpr int S = 96;

// A card: opaque inside, a two-texel rim at alpha 160, transparent corners;
// colours vary with the texel so that a wrong sample shows.
std::vector<unsigned char> Card(int w, int h, int seed) {
  std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
      const bool corner = (x < 3 || x >= w - 3) && (y < 3 || y >= h - 3);
      p[0] = static_cast<unsigned char>(seed * 50 + x * 7);
      p[1] = static_cast<unsigned char>(200 - y * 5 + seed * 13);
      p[2] = static_cast<unsigned char>((x * y + seed * 31) & 0xFF);
      p[3] = corner ? 0 : edge < 2 ? 160 : 255;
    }
  return px;
}

struct Piece {
  int picture;  // index into the textures
  float cx, cy, scale, degrees;  // centre (screen, y down), size factor, turn
  Color tint;
  bool clipped;
};

void DrawPiece(SdlRenderer& r, const Texture& tex, const Piece& p) {
  const float w = tex.Width() * p.scale, h = tex.Height() * p.scale;
  const float rad = p.degrees * 3.14159265f / 180, co = std::cos(rad), si = std::sin(rad);
  const Vec2 corners[4] = {{-w / 2, h / 2}, {w / 2, h / 2}, {w / 2, -h / 2}, {-w / 2, -h / 2}};
  const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  Vertex v[4];
  for (int k = 0; k < 4; ++k) {
    // Screen y down; world y up.
    const float x = p.cx + corners[k].x * co - corners[k].y * si, y = p.cy + corners[k].x * si + corners[k].y * co;
    v[k] = {{x, S - y}, p.tint, uv[k]};
  }
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  const Rect clip{10, 14, 60, 50};
  if (p.clipped) r.SetClipRect(&clip);
  r.DrawTriangles(&tex, v, 4, idx, 6);
  if (p.clipped) r.SetClipRect(nullptr);
}

void Dim(SdlRenderer& r, int alpha) {
  const Vertex v[4] = {{{-2, -2}, Color::Rgb255(0, 0, 30, alpha), {0, 0}},
                       {{S + 2.f, -2}, Color::Rgb255(0, 0, 30, alpha), {0, 0}},
                       {{S + 2.f, S + 2.f}, Color::Rgb255(0, 0, 30, alpha), {0, 0}},
                       {{-2, S + 2.f}, Color::Rgb255(0, 0, 30, alpha), {0, 0}}};
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  r.DrawTriangles(nullptr, v, 4, idx, 6);
}

TEST(DrawQueue, APileDrawnTogetherMatchesEachPictureDrawnOnItsOwn) {
  const Piece pile[] = {
      {0, 30, 40, 1, 0, Color::White(), false},          // upright, its own size
      {1, 50, 45, 1.6f, 0, Color::White(), false},       // upright, scaled
      {0, 48, 52, 1, 33, Color::White(), false},         // turned
      {2, 40, 50, 2.2f, -70, Color::White(), false},     // turned, scaled
      {1, 60, 40, 1, 0, Color::Rgb255(255, 180, 90), false},  // tinted
      {3, 45, 48, 1, 0, Color::White(), false},          // see-through all over
      {0, 52, 47, 1.3f, 150, Color::White(), true},      // turned, clipped
      {2, 35, 60, 1, 0, Color::White(), true},           // upright, clipped
      {1, 47, 50, 3.0f, 12, Color::White(), false},      // a big one on top
      {0, 44, 46, 1, 0, Color::White(), false},
      {2, 42, 44, 1.5f, 90, Color::White(), false},      // a quarter turn
      {1, 50, 52, 1, 180, Color::White(), false},        // upside down (mirrored both ways)
  };
  // The same pictures twice (a first frame of new sizes, then with copies made).
  for (int frame = 0; frame < 2; ++frame) {
    std::vector<std::uint32_t> together, apart;
    for (int way = 0; way < 2; ++way) {
      auto r = SdlRenderer::Offscreen(S, S);
      ASSERT_TRUE(r);
      std::vector<std::shared_ptr<Texture>> tex;
      const int sizes[4][2] = {{22, 30}, {18, 26}, {26, 20}, {16, 16}};
      for (int i = 0; i < 4; ++i) {
        auto px = Card(sizes[i][0], sizes[i][1], i);
        if (i == 3)
          for (size_t k = 3; k < px.size(); k += 4) px[k] = static_cast<unsigned char>(px[k] / 2);
        tex.push_back(r->TextureFromRgba(px.data(), sizes[i][0], sizes[i][1]));
        ASSERT_TRUE(tex.back());
      }
      std::vector<std::uint32_t> scratch;
      for (int f = 0; f <= frame; ++f) {
        r->BeginFrame(Color::Rgb255(30, 110, 60));
        Dim(*r, 60);
        for (const Piece& p : pile) {
          DrawPiece(*r, *tex[static_cast<size_t>(p.picture)], p);
          // Reading the pixels draws what is held: one picture at a time.
          if (way == 1) ASSERT_TRUE(r->ReadPixels(scratch));
        }
        Dim(*r, 90);
        r->EndFrame();
      }
      ASSERT_TRUE(r->ReadPixels(way == 0 ? together : apart));
    }
    int wrong = 0;
    for (size_t i = 0; i < together.size(); ++i)
      if (together[i] != apart[i] && wrong++ < 5)
        ADD_FAILURE() << "frame " << frame << " pixel " << i % S << "," << i / S << ": " << std::hex << together[i]
                      << " instead of " << apart[i];
    EXPECT_EQ(wrong, 0) << "frame " << frame;
  }
}

// Opaque parts hide what lies below them: of a stack of cards only the top
// one and the rims around it are drawn, and a card wholly below an opaque
// one is not drawn at all.
TEST(DrawQueue, CoveredPartsAreLeftOut) {
  std::vector<std::uint32_t> px(static_cast<size_t>(S) * S, 0xFF000000u);
  DrawQueue q;
  const DrawQueue::Clip all{0, 0, S, S};
  std::vector<std::uint32_t> card(40 * 30, 0xFFFFFFFFu), small(10 * 10, 0xFF00FF00u);
  for (int x = 0; x < 40; ++x) card[x] = card[29 * 40 + x] = 0x80FFFFFFu;  // see-through top and bottom rows
  const affine::Picture big{card.data(), 40, 40, 30}, little{small.data(), 10, 10, 10};
  q.AddCopy(all, little, 20, 20, 0);  // under the card's opaque middle
  q.AddFill(all, 0, 0, S, S, 0x40000000u);
  q.AddCopy(all, big, 10, 10, 1);
  q.Draw(px.data(), S, S);
  // The card: 40 x 30, opaque a texel in from its edges; the fill shows
  // everywhere else, the small picture nowhere.
  EXPECT_EQ(q.PixelsDrawn(), 40 * 30 + (S * S - 38 * 28));
  EXPECT_EQ(px[static_cast<size_t>(25) * S + 25], 0xFFFFFFFFu) << "the card's middle";
  EXPECT_NE(px[static_cast<size_t>(10) * S + 25] & 0xFF, 0xFFu) << "its see-through top row blends";

  // Turned: a card turned a quarter and a little hides what its middle covers.
  std::fill(px.begin(), px.end(), 0xFF000000u);
  q.AddCopy(all, little, 40, 40, 0);
  const float c = std::cos(0.3f), s = std::sin(0.3f);
  q.AddTurned(all, big, 30, 20, c * 1.5f, s * 1.5f, -s * 1.5f, c * 1.5f, true, 1);
  q.Draw(px.data(), S, S);
  EXPECT_GT(q.PixelsCovered(), 60) << "most of the small picture lies under the turned card";

  // Three opaque squares in a row, three pixels apart, the last one a pixel
  // short of the edge: what lies below shows in the gaps and the last column.
  std::fill(px.begin(), px.end(), 0xFF000000u);
  std::vector<std::uint32_t> blue(20 * 20, 0xFF0000FFu);
  const affine::Picture square{blue.data(), 20, 20, 20};
  q.AddFill(all, 0, 0, S, S, 0x80FFFFFFu);
  q.AddCopy(all, square, 10, 10, 0);
  q.AddCopy(all, square, 33, 10, 0);
  q.AddCopy(all, square, S - 21, 10, 0);
  q.Draw(px.data(), S, S);
  for (int y = 10; y < 30; ++y) {
    for (int x : {30, 32, 53, S - 22, S - 1}) EXPECT_EQ(px[static_cast<size_t>(y) * S + x], 0xFF808080u) << x << "," << y;
    for (int x : {10, 29, 33, S - 2}) EXPECT_EQ(px[static_cast<size_t>(y) * S + x], 0xFF0000FFu) << x << "," << y;
  }
  // A card with round corners: opaque from edge to edge between rows 5 and
  // 25 (its band), opaque two texels in from its edges above and below.
  // Pictures under its top and bottom rows are hidden where it is opaque.
  {
    std::fill(px.begin(), px.end(), 0xFF000000u);
    std::vector<std::uint32_t> round(40 * 30, 0xFFFFFFFFu);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) {
        const int ey = std::min(y, 29 - y), ex = std::min(x, 39 - x);
        if ((ey < 2 && ex < 4) || (ey < 5 && ex < 1)) round[static_cast<size_t>(y) * 40 + x] = 0;
      }
    const affine::Picture rounded{round.data(), 40, 40, 30};
    q.AddCopy(all, little, 20, 13, 0);  // rows 13..22 of the target: the card's rows 3..12
    q.AddCopy(all, little, 40, 33, 0);  // the card's rows 23..32: 23..27 hidden, 28..32 below it
    q.AddCopy(all, rounded, 10, 10, 2, 5);
    q.Draw(px.data(), S, S);
    // The first is hidden; of the second, two columns beside the opaque
    // middle of rows 35..37, the card's last two rows (see-through at their
    // ends only) and the three rows below the card.
    EXPECT_EQ(q.PixelsDrawn(), 40 * 30 + 2 * 3 + 10 * 2 + 10 * 3);
    EXPECT_EQ(px[static_cast<size_t>(36) * S + 49], 0xFF00FF00u) << "through the card's round corner";
    EXPECT_EQ(px[static_cast<size_t>(41) * S + 45], 0xFF00FF00u);
    EXPECT_EQ(px[static_cast<size_t>(17) * S + 25], 0xFFFFFFFFu);
  }
  std::fill(px.begin(), px.end(), 0xFF000000u);
  q.AddFill(all, 0, 0, S, S, 0x80FFFFFFu);
  q.AddCopy(all, square, 10, 10, 0);
  q.AddCopy(all, square, 33, 10, 0);
  q.AddCopy(all, square, S - 21, 10, 0);
  q.Draw(px.data(), S, S);
  // Below the squares the fill shows across the whole row again.
  for (int x = 0; x < S; x += 5) EXPECT_EQ(px[static_cast<size_t>(30) * S + x], 0xFF808080u) << x << ",30";
}

// Every pixel of a card copied through the queue (alone, and partly under
// another card, in blocks cut by a clip) is its texel blended over what was
// there, whether the queue copies the row as it is (the card's opaque band
// and middle) or blends it (its round corners, its see-through rim).
TEST(DrawQueue, CopiedCardsBlendEveryTexelAsItIs) {
  constexpr int W = 40, H = 30;
  std::vector<std::uint32_t> card(W * H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const int ey = std::min(y, H - 1 - y), ex = std::min(x, W - 1 - x);
      std::uint32_t alpha = 255;
      if (ey < 2 && ex < 4) alpha = ex < 2 ? 0 : 90;
      else if (ey < 5 && ex < 1) alpha = 170;
      card[static_cast<size_t>(y) * W + x] = (alpha << 24) | static_cast<std::uint32_t>((x * 6) << 16 | (y * 8) << 8 | (x + y));
    }
  const affine::Picture pic{card.data(), W, W, H};
  auto ground = [](int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>((y * 3) << 8 | (x * 2)); };
  std::vector<std::uint32_t> px(static_cast<size_t>(S) * S), want(px.size());
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) px[static_cast<size_t>(y) * S + x] = want[static_cast<size_t>(y) * S + x] = ground(x, y);
  // The reference: each card blended texel by texel, the lower one first.
  const int at[2][2] = {{10, 12}, {25, 30}};
  const DrawQueue::Clip clip{5, 15, 80, 70};
  for (const auto& p : at)
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const int tx = p[0] + x, ty = p[1] + y;
        if (tx < clip.x0 || tx >= clip.x1 || ty < clip.y0 || ty >= clip.y1) continue;
        std::uint32_t& d = want[static_cast<size_t>(ty) * S + tx];
        d = software::BlendPixel(card[static_cast<size_t>(y) * W + x], d);
      }
  DrawQueue q;
  for (const auto& p : at) q.AddCopy(clip, pic, p[0], p[1], 2, 5);
  q.Draw(px.data(), S, S);
  // Under the upper card: three rows of its opaque middle, seven of its band.
  EXPECT_EQ(q.PixelsCovered(), 3 * 23 + 7 * 25) << "the lower card is partly hidden";
  int wrong = 0;
  for (size_t i = 0; i < px.size(); ++i)
    if (px[i] != want[i] && wrong++ < 5)
      ADD_FAILURE() << "pixel " << i % S << "," << i / S << ": " << std::hex << px[i] << " instead of " << want[i];
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace engine
