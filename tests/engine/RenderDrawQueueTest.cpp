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
#include "engine/render/PixelCopy.h"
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

// A card as the real ones are: opaque straight edges, round corners whose
// outer texels are anti-aliased; or (`rim`) a see-through rim all round as
// well, two texels wide. Colours vary with the texel.
std::vector<std::uint32_t> RoundCard(int w, int h, int radius, bool rim, int seed) {
  std::vector<std::uint32_t> px(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Distance of the texel centre past the corner's circle.
      const double cx = std::clamp(x + 0.5, 1.0 * radius, 1.0 * w - radius);
      const double cy = std::clamp(y + 0.5, 1.0 * radius, 1.0 * h - radius);
      const double out = std::hypot(x + 0.5 - cx, y + 0.5 - cy) - (radius - 0.5);
      std::uint32_t alpha = out <= 0 ? 255 : out >= 1 ? 0 : static_cast<std::uint32_t>(255 * (1 - out));
      if (rim && std::min({x, y, w - 1 - x, h - 1 - y}) < 2) alpha = alpha * 3 / 5;
      px[static_cast<size_t>(y) * w + x] = (alpha << 24) | static_cast<std::uint32_t>(((seed * 70 + x * 9) & 0xFF) << 16 |
                                                                                     ((y * 7 + seed * 40) & 0xFF) << 8 |
                                                                                     ((x * y + seed) & 0xFF));
    }
  return px;
}

// The tightest claims a picture allows (what the renderer works out for its
// pictures): the narrowest border past which every texel is opaque (-1:
// none), and the fewest rows at top and bottom past which whole rows are.
int TightInset(const affine::Picture& p) {
  for (int k = 0; 2 * k < std::min(p.width, p.height); ++k) {
    bool all = true;
    for (int y = k; y < p.height - k && all; ++y)
      for (int x = k; x < p.width - k && all; ++x) all = p.pixels[y * p.stride + x] >> 24 == 255;
    if (all) return k;
  }
  return -1;
}
int TightBand(const affine::Picture& p) {
  for (int band = 0; 2 * band < p.height; ++band) {
    bool all = true;
    for (int y = band; y < p.height - band && all; ++y)
      for (int x = 0; x < p.width && all; ++x) all = p.pixels[y * p.stride + x] >> 24 == 255;
    if (all) return band;
  }
  return -1;
}

// Turned opaque cards over a see-through dim, a lower card and a
// background, under the mask of a won table: what the queue draws, leaving
// out what the turned cards cover, is pixel for pixel what drawing every
// picture whole in order gives. The cards are turned by small and large
// angles and by exact quarter and half turns, magnified up to eight times
// (partly off the target), shrunk, sampled smoothly or to the nearest
// texel, clipped or not; the top two overlap, so that corners and edges lie
// over a card and over the dim.
TEST(DrawQueue, TurnedOpaqueCardsLeaveOutOnlyWhatTheyHide) {
  constexpr int T = 128;
  const std::vector<std::uint32_t> round = RoundCard(23, 33, 5, false, 1), rimmed = RoundCard(26, 18, 4, true, 2);
  std::vector<std::uint32_t> ground(static_cast<size_t>(T) * T);
  for (int i = 0; i < T * T; ++i) ground[static_cast<size_t>(i)] = 0xFF000000u | static_cast<std::uint32_t>((i * 2654435761u) >> 8);
  const affine::Picture pictures[2] = {{round.data(), 23, 23, 33}, {rimmed.data(), 26, 26, 18}};
  const affine::Picture back{ground.data(), T, T, T};
  const int insets[2] = {TightInset(pictures[0]), TightInset(pictures[1])};
  const int bands[2] = {TightBand(pictures[0]), TightBand(pictures[1])};
  ASSERT_GT(insets[0], 0);
  ASSERT_GT(bands[0], insets[0]) << "the round card is opaque from edge to edge between its corners";
  ASSERT_GT(insets[1], 0);
  ASSERT_EQ(bands[1], -1) << "the rimmed card is not";

  struct Placed {
    int picture;
    float cx, cy, scale, degrees;
  };
  // Texel corner (0, 0) where the centre and turn put it (y down).
  auto axes = [&](const Placed& p, float out[6]) {
    const affine::Picture& pic = pictures[p.picture];
    const float r = p.degrees * 3.14159265358979f / 180, c = std::cos(r) * p.scale, s = std::sin(r) * p.scale;
    out[2] = c, out[3] = s, out[4] = -s, out[5] = c;
    out[0] = p.cx - pic.width / 2.f * out[2] - pic.height / 2.f * out[4];
    out[1] = p.cy - pic.width / 2.f * out[3] - pic.height / 2.f * out[5];
  };
  const float angles[] = {0.4f, 7, 33, 90, 180, 270, -121.5f};
  const float scales[] = {0.62f, 1.26f, 3.1f, 8};
  const float places[][2] = {{64.3f, 61.7f}, {100.6f, 20.2f}, {12.5f, 118.25f}};
  const DrawQueue::Clip all{0, 0, T, T}, part{9, 17, 111, 97};
  std::int64_t covered = 0;
  int scene = 0;
  for (float degrees : angles)
    for (float scale : scales)
      for (int smooth = 0; smooth < 2; ++smooth, ++scene) {
        const DrawQueue::Clip clip = scene % 3 == 2 ? part : all;
        const float* at = places[scene % 3];
        const Placed top[2] = {{scene % 2, at[0], at[1], scale, degrees},
                               {(scene + 1) % 2, at[0] + 4.5f * scale, at[1] - 3.25f * scale, scale, degrees + 90}};
        const Placed lower{1, 70.5f, 58.5f, 1.5f, 21};
        std::vector<std::uint32_t> got(ground.size(), 0xFF102030u), want = got;
        const affine::Target target{want.data(), T, 0, 0, T, T}, clipped{want.data(), T, clip.x0, clip.y0, clip.x1, clip.y1};
        DrawQueue q;
        // The background, a dim, a lower card upright and one turned.
        q.AddCopy(all, back, 0, 0, 0);
        for (int y = 0; y < T; ++y) pixels::CopyPart(target, back, 0, 0, 0, y, 0, T);
        q.AddFill(all, 0, 0, T, T, 0x60000010u);
        pixels::Fill(target, 0, 0, T, T, 0x60000010u);
        q.AddCopy(clip, pictures[0], 40, 30, insets[0], bands[0]);
        for (int y = 30; y < 63; ++y) pixels::CopyPart(clipped, pictures[0], 40, 30, -1, y, 40, 63);
        float a[6];
        axes(lower, a);
        q.AddTurned(all, pictures[lower.picture], a[0], a[1], a[2], a[3], a[4], a[5], smooth != 0,
                    insets[lower.picture], bands[lower.picture]);
        affine::Draw(target, pictures[lower.picture], a[0], a[1], a[2], a[3], a[4], a[5], smooth != 0);
        for (const Placed& p : top) {
          axes(p, a);
          q.AddTurned(clip, pictures[p.picture], a[0], a[1], a[2], a[3], a[4], a[5], smooth != 0, insets[p.picture],
                      bands[p.picture]);
          affine::Draw(clipped, pictures[p.picture], a[0], a[1], a[2], a[3], a[4], a[5], smooth != 0);
        }
        // The mask over everything.
        q.AddFill(all, 0, 0, T, T, 0x26000000u);
        pixels::Fill(target, 0, 0, T, T, 0x26000000u);
        q.Draw(got.data(), T, T);
        covered += q.PixelsCovered();
        int wrong = 0;
        for (size_t i = 0; i < got.size(); ++i)
          if (got[i] != want[i] && wrong++ < 3)
            ADD_FAILURE() << degrees << " degrees, scale " << scale << (smooth ? " smooth" : "") << ", pixel " << i % T
                          << "," << i / T << ": " << std::hex << got[i] << " instead of " << want[i];
        EXPECT_EQ(wrong, 0) << degrees << " degrees, scale " << scale << (smooth ? " smooth" : "");
      }
  EXPECT_GT(covered, scene * T * T / 4) << "the turned cards hide much of what lies below them";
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
