/*
 * Renders into an offscreen SdlRenderer and checks the resulting pixels. Some tests build a World,
 * draw it with SceneDrawer, save a PNG screenshot and decode it again; others pass vertices
 * straight to DrawTriangles between the begin and end calls of a frame and fetch the result with
 * ReadPixels. World and vertex coordinates have y pointing up, while pixel rows run from the top
 * down, so At or the test itself has to flip y. Where filtering or rounding may shift a value, the
 * checks allow a tolerance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

#include "engine/core/World.h"
#include "engine/render/ImageFile.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "RenderTestSupport.h"

namespace engine {
namespace {

using testing::TempDir;

// Channels are 0..255, held as int so that a failed check prints numbers rather than characters.
struct Pixel {
  int r, g, b, a;
};

// Predicts the byte for a float channel: out-of-range values are clamped and the rest rounded to
// nearest, so 0.5 becomes 127.5 and then 128.
int ToByteForTest(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// Reads one RGBA pixel with y counted from the bottom row. In a 200 x 100 shot, (5, 5) is row 94
// from the top, so its bytes start at (94 * 200 + 5) * 4 = 75220. Nothing is range checked, so the
// point must lie inside the picture.
Pixel At(const std::vector<unsigned char>& px, int w, int h, int x, int yUp) {
  const size_t i = (static_cast<size_t>(h - 1 - yUp) * w + x) * 4;
  return {px[i], px[i + 1], px[i + 2], px[i + 3]};
}

TEST(SdlRenderer, OffscreenFrameLandsInTheScreenshotTheRightWayUp) {
  TempDir dir;
  dir.Png("Textures/green.png", 20, 20, 0, 255, 0);
  World w;
  // GetSprite below takes names relative to this directory and without the extension.
  Resources& res = *w.EmplaceService<Resources>(dir.Path());
  auto r = SdlRenderer::Offscreen(200, 100);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->IsSoftware());

  // A red square in the lower-left corner, a tinted picture at the top right.
  Node* red = w.CreateNode("red");
  red->SetPivot({0, 0});
  red->SetSize({40, 30});
  red->AddComponent<Image>()->SetColor({1, 0, 0, 1});
  Node* pic = w.CreateNode("pic");
  pic->SetLocalPosition({180, 80, 0});
  auto* img = pic->AddComponent<Image>(res.GetSprite("Textures/green"));
  // The native size of 20 x 20 around (180, 80) puts the picture at x 170..190 and y 70..90, with
  // the probe in its middle.
  img->SetNativeSize();
  img->SetColor({1, 1, 1, 0.5f});
  // A clipped child: only the part inside its parent's mask shows.
  Node* view = w.CreateNode("view");
  view->SetLocalPosition({100, 50, 0});
  view->SetSize({10, 10});
  view->AddComponent<Mask>();
  Node* big = w.CreateNode("big", view);
  // Centred on view, this reaches x 70..130, but the mask leaves 95..105. The probe at x 120 is
  // therefore inside the child and outside the mask, and it is black only if the clip works.
  big->SetSize({60, 60});
  big->AddComponent<Image>()->SetColor({0, 0, 1, 1});

  SceneDrawer d(*r);
  d.DrawFrame(w, {0, 0, 0, 1});
  const std::string shot = dir.File("shot.png");
  ASSERT_TRUE(r->SaveScreenshot(shot));
  std::vector<unsigned char> px;
  int sw = 0, sh = 0;
  ASSERT_TRUE(DecodeImageFile(shot, px, sw, sh));
  ASSERT_EQ(sw, 200);
  ASSERT_EQ(sh, 100);
  Pixel p = At(px, sw, sh, 5, 5);
  EXPECT_GT(p.r, 240);
  EXPECT_LT(p.g, 10);
  p = At(px, sw, sh, 45, 5);
  EXPECT_LT(p.r, 10) << "the square ends at x 40";
  p = At(px, sw, sh, 180, 80);
  EXPECT_NEAR(p.g, 128, 6) << "half-transparent green over black";
  EXPECT_LT(p.r, 10);
  p = At(px, sw, sh, 100, 50);
  EXPECT_GT(p.b, 240) << "inside the mask";
  p = At(px, sw, sh, 120, 50);
  EXPECT_LT(p.b, 10) << "outside the mask";
}

TEST(SdlRenderer, RadialFillDrawsOnlyItsSweep) {
  auto r = SdlRenderer::Offscreen(100, 100);
  ASSERT_TRUE(r);
  World w;
  Node* n = w.CreateNode("timer");
  n->SetLocalPosition({50, 50, 0});
  n->SetSize({80, 80});
  Image* img = n->AddComponent<Image>();
  img->SetType(ImageType::Filled);
  img->SetFillMethod(FillMethod::Radial360);
  img->SetFillOrigin(Origin360::Top);
  // A quarter of 360 degrees starting at the top covers one quadrant. No direction is set, so the
  // test also pins the default sweep as clockwise. The four probes lie 20 units from the centre on
  // both axes, well inside the 80 x 80 square.
  img->SetFillAmount(0.25f);
  SceneDrawer(*r).DrawFrame(w, {0, 0, 0, 1});
  TempDir dir;
  ASSERT_TRUE(r->SaveScreenshot(dir.File("fill.png")));
  std::vector<unsigned char> px;
  int sw, sh;
  ASSERT_TRUE(DecodeImageFile(dir.File("fill.png"), px, sw, sh));
  EXPECT_GT(At(px, sw, sh, 70, 70).r, 240) << "top-right quadrant filled";
  EXPECT_LT(At(px, sw, sh, 30, 70).r, 10);
  EXPECT_LT(At(px, sw, sh, 70, 30).r, 10);
  EXPECT_LT(At(px, sw, sh, 30, 30).r, 10);
}

// Places one two-coloured picture four times, so that a wrong mirror, tint or turn shows up as the
// wrong colour at a probe on either half.
TEST(SdlRenderer, FlipsTintsAndRotationsOfPictures) {
  // A 20 x 10 picture: left half red, right half blue.
  std::vector<unsigned char> px(20 * 10 * 4);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) {
      unsigned char* p = &px[(y * 20 + x) * 4];
      p[0] = x < 10 ? 255 : 0;
      p[2] = x < 10 ? 0 : 255;
      p[1] = 0;
      p[3] = 255;
    }
  auto r = SdlRenderer::Offscreen(200, 200);
  ASSERT_TRUE(r);
  World w;
  auto sprite = Sprite::FromRgba("halves", px.data(), 20, 10);
  auto place = [&](const char* name, Vec2 pos, Vec3 scale, float rot, Color tint) {
    Node* n = w.CreateNode(name);
    n->SetLocalPosition({pos.x, pos.y, 0});
    n->SetLocalScale(scale);
    n->SetRotation(rot);
    Image* img = n->AddComponent<Image>(sprite);
    img->SetNativeSize();
    img->SetColor(tint);
  };
  // At scale 2 the picture is 40 x 20 and spans x 10..50 here; the probes at 20 and 40 fall in the
  // middle of the red and the blue half.
  place("plain", {30, 30}, {2, 2, 1}, 0, Color::White());
  place("flipped", {100, 30}, {-2, 2, 1}, 0, Color::White());    // a card turning over
  place("grey", {170, 30}, {2, 2, 1}, 0, Color::Rgb255(199, 199, 199));
  // After the quarter turn the long side is vertical, spanning y 110..150, so y 120 hits the red
  // half and y 140 the blue one.
  place("turned", {100, 130}, {2, 2, 1}, 90, Color::White());    // left half now at the bottom
  SceneDrawer(*r).DrawFrame(w, {0, 0, 0, 1});
  TempDir dir;
  ASSERT_TRUE(r->SaveScreenshot(dir.File("s.png")));
  std::vector<unsigned char> shot;
  int sw, sh;
  ASSERT_TRUE(DecodeImageFile(dir.File("s.png"), shot, sw, sh));
  EXPECT_GT(At(shot, sw, sh, 20, 30).r, 240);
  EXPECT_GT(At(shot, sw, sh, 40, 30).b, 240);
  EXPECT_GT(At(shot, sw, sh, 90, 30).b, 240) << "mirrored: blue on the left";
  EXPECT_GT(At(shot, sw, sh, 110, 30).r, 240);
  EXPECT_NEAR(At(shot, sw, sh, 160, 30).r, 199, 3) << "tinted grey";
  EXPECT_NEAR(At(shot, sw, sh, 180, 30).b, 199, 3);
  EXPECT_GT(At(shot, sw, sh, 100, 120).r, 200) << "rotated a quarter turn";
  EXPECT_GT(At(shot, sw, sh, 100, 140).b, 200);
}

TEST(SdlRenderer, TranslucentFillsBlendOverWhatIsBelowInsideTheClip) {
  // The three roots overlap and blend in creation order, so the expected values below depend on
  // red, dim and view being made in this sequence.
  auto r = SdlRenderer::Offscreen(100, 100);
  ASSERT_TRUE(r);
  World w;
  Node* red = w.CreateNode("red");
  red->SetLocalPosition({50, 50, 0});
  red->SetSize({100, 100});
  red->AddComponent<Image>()->SetColor({1, 0, 0, 1});
  Node* dim = w.CreateNode("dim");  // a popup's dimmer over the table
  dim->SetLocalPosition({50, 50, 0});
  dim->SetSize({100, 100});
  dim->AddComponent<Image>()->SetColor({0, 0, 1, 0.5f});
  Node* view = w.CreateNode("view");  // only its lower-left quarter shows its child
  view->SetPivot({0, 0});
  view->SetSize({50, 50});
  view->AddComponent<Mask>();
  Node* shade = w.CreateNode("shade", view);
  // The position counts from view's pivot at the origin, so the shade would cover the whole 100 x
  // 100 screen. The mask is what keeps it to the lower-left quarter.
  shade->SetLocalPosition({50, 50, 0});
  shade->SetSize({100, 100});
  shade->AddComponent<Image>()->SetColor({0, 0, 0, 0.75f});
  SceneDrawer(*r).DrawFrame(w, {0, 0, 0, 1});
  TempDir dir;
  ASSERT_TRUE(r->SaveScreenshot(dir.File("b.png")));
  std::vector<unsigned char> shot;
  int sw, sh;
  ASSERT_TRUE(DecodeImageFile(dir.File("b.png"), shot, sw, sh));
  const Pixel top = At(shot, sw, sh, 75, 75);
  // Half blue over full red leaves about 255 / 2 = 128 of both.
  EXPECT_NEAR(top.r, 128, 2);
  EXPECT_NEAR(top.b, 128, 2);
  EXPECT_EQ(top.a, 255) << "the frame stays opaque";
  const Pixel shaded = At(shot, sw, sh, 25, 25);
  // The shade lets a quarter of what is below through: 128 * 0.25 = 32.
  EXPECT_NEAR(shaded.r, 32, 2);
  EXPECT_NEAR(shaded.b, 32, 2);
  EXPECT_NEAR(At(shot, sw, sh, 75, 25).r, 128, 2) << "outside the clip the shade leaves it";
}

TEST(SdlRenderer, SlicedPanelKeepsItsFrame) {
  // 12 x 12: a 4-pixel red frame around a green centre.
  std::vector<unsigned char> px(12 * 12 * 4);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      // The centre is x and y 4..7, so the frame is 4 pixels wide on each side and matches the
      // border set on the sprite.
      const bool frame = x < 4 || y < 4 || x >= 8 || y >= 8;
      unsigned char* p = &px[(y * 12 + x) * 4];
      p[0] = frame ? 255 : 0;
      p[1] = frame ? 0 : 255;
      p[2] = 0;
      p[3] = 255;
    }
  auto sprite = Sprite::FromRgba("frame", px.data(), 12, 12);
  sprite->SetBorder({4, 4, 4, 4});
  auto r = SdlRenderer::Offscreen(200, 100);
  ASSERT_TRUE(r);
  World w;
  Node* n = w.CreateNode("panel");
  n->SetPivot({0, 0});
  n->SetLocalPosition({20, 20, 0});
  // The panel covers x 20..180 and y 20..80, far larger than the 12 x 12 sprite. Plain stretching
  // would make the bottom frame 60 / 12 * 4 = 20 pixels tall and colour (100, 30) red; slicing
  // keeps it at 4, so that point must be green.
  n->SetSize({160, 60});
  Image* img = n->AddComponent<Image>(sprite);
  img->SetType(ImageType::Sliced);
  SceneDrawer(*r).DrawFrame(w, {0, 0, 0, 1});
  TempDir dir;
  ASSERT_TRUE(r->SaveScreenshot(dir.File("p.png")));
  std::vector<unsigned char> shot;
  int sw, sh;
  ASSERT_TRUE(DecodeImageFile(dir.File("p.png"), shot, sw, sh));
  EXPECT_GT(At(shot, sw, sh, 21, 21).r, 200) << "corner";
  EXPECT_GT(At(shot, sw, sh, 100, 21).r, 200) << "bottom edge keeps its 4 pixels";
  EXPECT_LT(At(shot, sw, sh, 100, 30).r, 60) << "above it the centre";
  EXPECT_GT(At(shot, sw, sh, 100, 50).g, 200);
  // The right frame strip is x 176..180, so 178 lies in it.
  EXPECT_GT(At(shot, sw, sh, 178, 50).r, 200) << "right edge";
  EXPECT_LT(At(shot, sw, sh, 190, 50).r + At(shot, sw, sh, 190, 50).g, 10) << "nothing outside";
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A remade offscreen target (the screen turned) destroys every texture of the
// old one: pictures, tinted copies and text lines must be made afresh.
TEST(SdlRenderer, ResizedOffscreenTargetDrawsFreshTexturesForPicturesAndText) {
  // May be empty, in which case no font is copied and the ink comparison at the end is left out.
  // The picture checks run either way.
  const std::string latin = testing::LatinFontFile();
  TempDir dir;
  dir.Png("Textures/green.png", 20, 20, 0, 255, 0);
  if (!latin.empty()) dir.Copy(latin, "Fonts/arialbd.ttf");
  World w;
  Resources& res = *w.EmplaceService<Resources>(dir.Path());
  std::vector<unsigned char> red(16 * 16 * 4);
  // Sets red and alpha of each pixel; green and blue stay 0 from the vector's initial fill.
  for (size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
  auto place = [&](const char* name, Vec2 pos, SpritePtr sprite, Color tint) {
    Node* n = w.CreateNode(name);
    n->SetLocalPosition({pos.x, pos.y, 0});
    Image* img = n->AddComponent<Image>(std::move(sprite));
    img->SetNativeSize();
    img->SetColor(tint);
  };
  place("red", {20, 20}, Sprite::FromRgba("red", red.data(), 16, 16), Color::White());
  place("file", {60, 20}, res.GetSprite("Textures/green"), Color::White());
  // The same file as the untinted picture, now at half alpha, so both the plain and the tinted
  // path are checked before and after the resize.
  place("tinted", {100, 20}, res.GetSprite("Textures/green"), {1, 1, 1, 0.5f});
  Node* label = w.CreateNode("label");
  label->SetLocalPosition({60, 70, 0});
  // The label spans x 5..115 and y 50..90. That is above the pictures, whose tops are at y 30 or
  // lower, so whiteIn below finds no picture pixels in its area.
  label->SetSize({110, 40});
  Text* text = label->AddComponent<Text>("MMMM");
  text->SetFont("Fonts/arialbd");
  text->SetFontSize(30);
  text->SetAlignment(TextAnchor::MiddleCenter);

  // Returns nothing because the ASSERT macros need a void function. The results come back through
  // the reference parameters.
  auto shoot = [&](SdlRenderer& r, std::vector<unsigned char>& px, int& sw, int& sh) {
    SceneDrawer(r).DrawFrame(w, {0, 0, 0, 1});
    ASSERT_TRUE(r.SaveScreenshot(dir.File("s.png")));
    ASSERT_TRUE(DecodeImageFile(dir.File("s.png"), px, sw, sh));
  };
  // Counts strongly lit pixels in the label's area as a measure of ink. The threshold of 200
  // leaves out the fainter edge pixels of the glyphs.
  auto whiteIn = [](const std::vector<unsigned char>& px, int sw, int sh) {
    int n = 0;
    for (int y = 55; y < 85; ++y)
      for (int x = 10; x < 110; ++x) n += At(px, sw, sh, x, y).r > 200 ? 1 : 0;
    return n;
  };
  auto r = SdlRenderer::Offscreen(200, 100);
  ASSERT_TRUE(r);
  std::vector<unsigned char> before, after;
  int bw, bh, aw, ah;
  shoot(*r, before, bw, bh);
  // Read before the resize, because the same renderer object must report a different id
  // afterwards.
  const std::uint64_t oldId = r->Id();
  // Both sides change, so the screenshot's size shows that the new target is in use. The smaller
  // width and height, 160 and 100, still hold all the probes, and since y counts from the bottom,
  // the same coordinates serve both shots.
  r->Resize(160, 120);
  EXPECT_NE(r->Id(), oldId);
  shoot(*r, after, aw, ah);
  ASSERT_EQ(aw, 160);
  ASSERT_EQ(ah, 120);
  for (auto* shot : {&before, &after}) {
    const int sw = shot == &before ? bw : aw, sh = shot == &before ? bh : ah;
    SCOPED_TRACE(shot == &before ? "before the resize" : "after the resize");
    EXPECT_GT(At(*shot, sw, sh, 20, 20).r, 240);
    EXPECT_GT(At(*shot, sw, sh, 60, 20).g, 240);
    EXPECT_LT(At(*shot, sw, sh, 60, 20).r, 10);
    EXPECT_NEAR(At(*shot, sw, sh, 100, 20).g, 128, 6);
  }
  if (!latin.empty()) {
    // The lower bound of 200 matters: without it, two shots with no text would agree with each
    // other. The allowed difference is a tenth of the first count, so 300 lit pixels may become
    // 270..330.
    const int inkBefore = whiteIn(before, bw, bh), inkAfter = whiteIn(after, aw, ah);
    EXPECT_GT(inkBefore, 200);
    EXPECT_NEAR(inkAfter, inkBefore, inkBefore / 10) << "the same line, drawn the same";
  }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Fine detail drawn at a quarter of its size averages out instead of vanishing
// between samples: hairlines every 4 pixels become an even grey, for a plain
// and a tinted picture alike.
TEST(SdlRenderer, PicturesDrawnFarBelowTheirSizeAreFilteredNotSkipped) {
  // Starts opaque white; the loop then blackens every fourth column, a quarter of the area.
  std::vector<unsigned char> px(64 * 64 * 4, 255);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; x += 4) {
      unsigned char* p = &px[(y * 64 + x) * 4];
      p[0] = p[1] = p[2] = 0;
    }
  auto sprite = Sprite::FromRgba("lines", px.data(), 64, 64);
  World w;
  for (const auto& [name, x, tint] : {std::tuple{"plain", 20.f, Color::White()},
                                      std::tuple{"tinted", 60.f, Color::Rgb255(199, 199, 199)}}) {
    Node* n = w.CreateNode(name);
    n->SetLocalPosition({x, 20, 0});
    // Going from 64 to 16 pixels, one drawn pixel covers 4 x 4 source pixels, one black column in
    // four. The average is 255 * 3 / 4 = 191. Picking single samples would hit the same column of
    // each group and give all white or all black.
    n->SetSize({16, 16});
    n->AddComponent<Image>(sprite)->SetColor(tint);
  }
  auto r = SdlRenderer::Offscreen(100, 40);
  ASSERT_TRUE(r);
  SceneDrawer(*r).DrawFrame(w, {0, 0, 0, 1});
  TempDir dir;
  ASSERT_TRUE(r->SaveScreenshot(dir.File("s.png")));
  std::vector<unsigned char> shot;
  int sw, sh;
  ASSERT_TRUE(DecodeImageFile(dir.File("s.png"), shot, sw, sh));
  for (const auto& [cx, white] : {std::pair{20, 255}, std::pair{60, 199}}) {
    int lo = 255, hi = 0;
    // Takes the middle 12 of the 16 drawn columns, keeping the picture's outer edges out of the
    // range.
    for (int x = cx - 6; x < cx + 6; ++x) {
      const int g = At(shot, sw, sh, x, 20).g;
      lo = std::min(lo, g);
      hi = std::max(hi, g);
    }
    // For white the values must stay between 127 and 230, around the ideal 191. For the grey tint
    // the limits are 99 and 174, around 199 * 3 / 4 = 149.
    EXPECT_LT(hi, white - 25) << "at " << cx << ": the lines must not drop out";
    EXPECT_GT(lo, white / 2) << "at " << cx << ": a quarter of the area is dark";
  }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A mostly opaque picture (transparent corners, a half-transparent rim) drawn
// one to one, at its own size and scaled, over a patterned background: every
// pixel is the straight blend of the picture over what was below.
TEST(SdlRenderer, MostlyOpaquePicturesBlendOnlyWhereTheyAreSeeThrough) {
  constexpr int W = 48, H = 40, SW = 120, SH = 100;
  std::vector<unsigned char> pic(static_cast<size_t>(W) * H * 4);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      unsigned char* p = &pic[(static_cast<size_t>(y) * W + x) * 4];
      // Distance to the nearest side, so 0 marks the outermost ring of pixels.
      const int edge = std::min({x, y, W - 1 - x, H - 1 - y});
      const bool corner = (x < 3 || x > W - 4) && (y < 3 || y > H - 4);
      // Colour changes with position, so a picture shifted by some pixels would not match. The red
      // and green ramps stay within a byte (at most 40 + 47 * 4 = 228, at least 200 - 39 * 3 =
      // 83); the blue product is masked because it can exceed 255.
      p[0] = static_cast<unsigned char>(40 + x * 4);
      p[1] = static_cast<unsigned char>(200 - y * 3);
      p[2] = static_cast<unsigned char>((x * y) & 0xFF);
      // Three alpha levels: the 3 x 3 corners are clear, the rest of the outer ring is half
      // transparent and the remainder is opaque.
      p[3] = corner ? 0 : (edge == 0 ? 128 : 255);
    }
  for (int scaled = 0; scaled < 2; ++scaled) {
    auto r = SdlRenderer::Offscreen(SW, SH);
    ASSERT_TRUE(r);
    auto tex = r->TextureFromRgba(pic.data(), W, H);
    ASSERT_TRUE(tex);
    r->BeginFrame({0, 0, 0, 1});
    // Stripes below, so that a copy where a blend belongs shows.
    for (int i = 0; i < SW; i += 6) {
      Vertex s[4];
      const Vec2 c[4] = {{float(i), 0}, {float(i + 3), 0}, {float(i + 3), float(SH)}, {float(i), float(SH)}};
      for (int k = 0; k < 4; ++k) s[k] = {c[k], Color::Rgb255(250, 30, 90), {0, 0}};
      static const int idx[6] = {0, 1, 2, 0, 2, 3};
      r->DrawTriangles(nullptr, s, 4, idx, 6);
    }
    std::vector<std::uint32_t> below;
    // The frame is ended before its pixels are read. This copy, taken without the picture, is the
    // background that the expected blend is computed from.
    r->EndFrame();
    ASSERT_TRUE(r->ReadPixels(below));
    const int dw = scaled ? W * 2 : W, dh = scaled ? H * 2 : H, x0 = 10, yTop = 12;
    Vertex v[4];
    // yTop counts rows from the top while vertices count up from the bottom. With 100 rows, the
    // top edge is 88 and the bottom edge 48, or 8 when scaled.
    const float l = x0, rgt = x0 + dw, top = SH - yTop, bot = SH - yTop - dh;
    const Vec2 c[4] = {{l, bot}, {rgt, bot}, {rgt, top}, {l, top}};
    // Texture v is 0 at the picture's top row, so the two lower vertices get v 1.
    const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int k = 0; k < 4; ++k) v[k] = {c[k], Color::White(), uv[k]};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    // A partial frame keeps what is already on the target. BeginFrame would clear the stripes that
    // the picture has to blend over.
    r->BeginPartialFrame();
    r->DrawTriangles(tex.get(), v, 4, idx, 6);
    r->EndPartialFrame(nullptr, 0);
    std::vector<std::uint32_t> out;
    ASSERT_TRUE(r->ReadPixels(out));
    int wrong = 0;
    for (int y = 0; y < dh; ++y)
      for (int x = 0; x < dw; ++x) {
        // Scaled, the filter mixes neighbours: only the corners are checked,
        // where every neighbour is see-through and the stripes must show.
        const int px = scaled ? x / 2 : x, py = scaled ? y / 2 : y;
        // Four drawn pixels at scale 2 are source pixels 0 and 1, whose filter neighbours reach no
        // further than 2 and so stay within the clear 3 x 3 corner.
        if (scaled && !((x < 4 || x >= dw - 4) && (y < 4 || y >= dh - 4))) continue;
        const unsigned char* p = &pic[(static_cast<size_t>(py) * W + px) * 4];
        const std::uint32_t d = below[static_cast<size_t>(yTop + y) * SW + x0 + x];
        const std::uint32_t o = out[static_cast<size_t>(yTop + y) * SW + x0 + x];
        const int a = p[3];
        // Straight alpha blend in integers. At x 4, y 0 the red is 56 with alpha 128, over a
        // stripe of 250: (56 * 128 + 250 * 127) / 255 = 152. ReadPixels packs alpha, red, green
        // and blue from the high byte down.
        const int want[3] = {(p[0] * a + int((d >> 16) & 0xFF) * (255 - a)) / 255,
                             (p[1] * a + int((d >> 8) & 0xFF) * (255 - a)) / 255,
                             (p[2] * a + int(d & 0xFF) * (255 - a)) / 255};
        const int got[3] = {int((o >> 16) & 0xFF), int((o >> 8) & 0xFF), int(o & 0xFF)};
        const int slack = 2;
        // The counter goes up for each mismatch, but only the first five are printed, so a broken
        // blend does not flood the log.
        for (int ch = 0; ch < 3; ++ch)
          if (std::abs(got[ch] - want[ch]) > slack && wrong++ < 5)
            ADD_FAILURE() << (scaled ? "scaled" : "one to one") << " x " << x << " y " << y << " channel " << ch
                          << ": " << got[ch] << " instead of " << want[ch];
      }
    EXPECT_EQ(wrong, 0);
  }
}

// Turned pictures (cards flying in a circle) are drawn by the software
// renderer's own rasteriser: every pixel is checked against the picture
// mapped back through the turn, at its own size and scaled, plain and tinted,
// with a see-through strip that must blend and a clip that must cut.
TEST(SdlRenderer, TurnedPicturesMatchTheirMappedPixelsInsideTheClip) {
  constexpr int W = 40, H = 24, S = 160;
  std::vector<unsigned char> pic(static_cast<size_t>(W) * H * 4);
  auto texel = [](int x, int y) {
    // Four coloured quarters; the strip x >= 30 is mostly see-through.
    const unsigned char colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {200, 200, 40}};
    // Picks the quarter: being right adds 1, being low adds 2. Texel (35, 5) gets index 1, green,
    // and alpha 64 because it is in the strip.
    const unsigned char* c = colours[(x >= 20 ? 1 : 0) + (y >= 12 ? 2 : 0)];
    return std::array<int, 4>{c[0], c[1], c[2], x >= 30 ? 64 : 255};
  };
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const auto t = texel(x, y);
      for (int k = 0; k < 4; ++k) pic[(static_cast<size_t>(y) * W + x) * 4 + k] = static_cast<unsigned char>(t[k]);
    }
  struct Case {
    float scale, degrees;
    Color tint;
  };
  // Covers a turn at native size, turns in both directions with scaling, a tinted picture and a
  // turn past 180 degrees.
  const Case cases[] = {{1, 30, Color::White()},
                        {2.5f, -50, Color::White()},
                        {2.5f, 120, Color::Rgb255(255, 128, 64)},
                        {1.7f, 200, Color::White()}};
  for (const Case& cs : cases) {
    auto r = SdlRenderer::Offscreen(S, S);
    ASSERT_TRUE(r);
    auto tex = r->TextureFromRgba(pic.data(), W, H);
    ASSERT_TRUE(tex);
    const float rad = cs.degrees * 3.14159265f / 180, cx = 80, cy = 80;
    const float co = std::cos(rad), si = std::sin(rad);
    // Picture point (px, py), y down, to the screen (y down).
    auto toScreen = [&](float px, float py) {
      // Scales and turns about the picture's centre, then moves it to (80, 80). The per-pixel loop
      // further down applies the exact inverse, so the two must change together.
      const float dx = (px - W / 2.f) * cs.scale, dy = (py - H / 2.f) * cs.scale;
      return Vec2{cx + dx * co - dy * si, cy + dx * si + dy * co};
    };
    Vertex v[4];
    const Vec2 corners[4] = {{0, H}, {W, H}, {W, 0}, {0, 0}};
    for (int k = 0; k < 4; ++k) {
      const Vec2 at = toScreen(corners[k].x, corners[k].y);
      // DrawTriangles takes y upwards, hence S - at.y; the texture coordinates are the corner
      // divided by the picture's size.
      v[k] = {{at.x, S - at.y}, cs.tint, {corners[k].x / W, corners[k].y / H}};
    }
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    // At scale 2.5 and -50 degrees the picture reaches about x 135, so the clip really cuts it. At
    // native size it ends near x 103 and is untouched.
    const Rect clip{0, 0, 110, S};  // the columns from 110 on stay untouched
    const Color background = Color::Rgb255(40, 90, 160);
    const int bg[3] = {40, 90, 160};
    // The first frame of a new untinted size mixes the four texels around
    // each point (premultiplied, edges repeated): the reference does the same.
    auto smooth = [&](float px, float py, int* want) {
      // Texel centres lie at half positions. For px 20 this gives 19.5, so columns 19 and 20 weigh
      // one half each.
      const float sx = px - 0.5f, sy = py - 0.5f;
      const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
      const float fx = sx - x0, fy = sy - y0;
      float sum[4] = {0, 0, 0, 0};
      for (int k = 0; k < 4; ++k) {
        const auto t = texel(std::clamp(x0 + (k & 1), 0, W - 1), std::clamp(y0 + (k >> 1), 0, H - 1));
        const float wgt = ((k & 1) ? fx : 1 - fx) * ((k >> 1) ? fy : 1 - fy);
        // Colour is weighted by alpha before summing, so a see-through texel adds little of its
        // colour next to an opaque one.
        for (int ch = 0; ch < 3; ++ch) sum[ch] += wgt * t[ch] * t[3] / 255.f;
        sum[3] += wgt * t[3];
      }
      for (int ch = 0; ch < 3; ++ch) want[ch] = static_cast<int>(std::lround(sum[ch] + bg[ch] * (1 - sum[3] / 255.f)));
    };
    // Twice: a size seen for the first time is sampled from the picture
    // itself, the second frame draws from a copy at the drawn size.
    std::vector<std::uint32_t> out;
    for (int frame = 0; frame < 2; ++frame) {
      r->BeginFrame(background);
      // Set after BeginFrame and taken off again before EndFrame in both rounds, so neither frame
      // relies on a clip left by the other.
      r->SetClipRect(&clip);
      r->DrawTriangles(tex.get(), v, 4, idx, 6);
      r->SetClipRect(nullptr);
      r->EndFrame();
      ASSERT_TRUE(r->ReadPixels(out));
    const int tint[3] = {ToByteForTest(cs.tint.r), ToByteForTest(cs.tint.g), ToByteForTest(cs.tint.b)};
    int wrong = 0, inside = 0;
    for (int y = 0; y < S; ++y)
      for (int x = 0; x < S; ++x) {
        // Back through the turn from the pixel centre.
        const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
        // The inverse of toScreen: turn back, divide by the scale and add half the picture's size.
        // The result is in texels, with y down.
        const float px = (dx * co + dy * si) / cs.scale + W / 2.f, py = (-dx * si + dy * co) / cs.scale + H / 2.f;
        // Pixel centres a hair from a texel edge may round either way; scaled,
        // the picture is filtered across a texel either side of an edge.
        const float m = cs.scale == 1 ? 0.05f : 1.0f, edge = 1.5f / cs.scale;
        auto near = [&](float p, float line) { return std::fabs(p - line) < m; };
        const bool out0 = px < -edge || py < -edge || px > W + edge || py > H + edge;
        // Leaves out the neighbourhood of x 20 and y 12, where the quarters meet, and of x 30,
        // where the alpha changes.
        const bool in = px > m && py > m && px < W - m && py < H - m && !near(px, 20) && !near(px, 30) &&
                        !near(py, 12);
        int want[3] = {0, 0, 0};
        const bool firstSmooth = frame == 0 && cs.scale != 1 && cs.tint.r == 1 && cs.tint.g == 1 && cs.tint.b == 1;
        // The clip is tested first because it wins over the picture: a clipped pixel must be
        // background even where the picture would cover it.
        if (x >= 110) {
          for (int ch = 0; ch < 3; ++ch) want[ch] = bg[ch];  // clipped
        } else if (firstSmooth && px > 0.05f && py > 0.05f && px < W - 0.05f && py < H - 0.05f) {
          ++inside;
          smooth(px, py, want);
        } else if (in) {
          ++inside;
          const auto t = texel(static_cast<int>(px), static_cast<int>(py));
          // The tint is applied before the blend. Green 200 with tint 128 becomes 100; with alpha
          // 64 over background 90 that gives (100 * 64 + 90 * 191) / 255 = 92.
          for (int ch = 0; ch < 3; ++ch) want[ch] = ((t[ch] * tint[ch] / 255) * t[3] + bg[ch] * (255 - t[3])) / 255;
        } else if (!out0) {
          continue;  // an edge pixel: either side will do
        } else {
          for (int ch = 0; ch < 3; ++ch) want[ch] = bg[ch];
        }
        const std::uint32_t o = out[static_cast<size_t>(y) * S + x];
        const int got[3] = {int((o >> 16) & 0xFF), int((o >> 8) & 0xFF), int(o & 0xFF)};
        for (int ch = 0; ch < 3; ++ch)
          if (std::abs(got[ch] - want[ch]) > 3 && wrong++ < 5)
            ADD_FAILURE() << "scale " << cs.scale << " turn " << cs.degrees << " x " << x << " y " << y
                          << " channel " << ch << ": " << got[ch] << " instead of " << want[ch];
      }
    EXPECT_EQ(wrong, 0) << "scale " << cs.scale << " turn " << cs.degrees << " frame " << frame;
    // Guards against an empty pass: with too few pixels compared to the picture, zero mismatches
    // would mean nothing.
    EXPECT_GT(inside, W * H / 2) << "the picture lies on the screen";
    }
  }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A flat rectangle and a picture that meet at a fractional position (a panel's
// body and its corner picture in a window smaller than the layout) share the
// rounded edge: no column between them stays unpainted, none is painted twice
// over the outside.
TEST(SdlRenderer, FlatRectanglesAndPicturesMeetWithoutASeamAtFractionalEdges) {
  TempDir dir;
  dir.Png("Textures/white.png", 16, 16, 255, 255, 255);
  World w;
  Resources& res = *w.EmplaceService<Resources>(dir.Path());
  auto r = SdlRenderer::Offscreen(60, 20);
  ASSERT_TRUE(r);
  // The fractions round up, down and from exactly halfway. lround takes halves away from zero, so
  // 10.5 is expected to start at column 11, like 10.6.
  for (float start : {10.6f, 10.4f, 10.5f}) {
    Node* flat = w.CreateNode("flat");
    flat->SetPivot({0, 0});
    flat->SetLocalPosition({start, 5, 0});
    flat->SetSize({10, 10});
    flat->AddComponent<Image>()->SetColor({1, 0, 0, 1});
    Node* pic = w.CreateNode("pic");
    pic->SetPivot({0, 0});
    pic->SetLocalPosition({start + 10, 5, 0});
    pic->SetSize({10, 10});
    pic->AddComponent<Image>(res.GetSprite("Textures/white"));
    SceneDrawer d(*r);
    d.DrawFrame(w, {0, 0, 0, 1});
    const std::string shot = dir.File("seam.png");
    ASSERT_TRUE(r->SaveScreenshot(shot));
    std::vector<unsigned char> px;
    int sw = 0, sh = 0;
    ASSERT_TRUE(DecodeImageFile(shot, px, sw, sh));
    // For 10.6 the pair runs from column 11 to 30, as 30.6 rounds to 31 and that column is already
    // outside. The seam is at 20.6, rounded to 21, which is first + 10.
    const int first = static_cast<int>(std::lround(start)), last = static_cast<int>(std::lround(start + 20)) - 1;
    // Both shapes have full red, so an unpainted column between them shows as dark. Green tells
    // them apart further down: 0 in the flat part and 255 in the picture.
    for (int x = first; x <= last; ++x) EXPECT_GT(At(px, sw, sh, x, 10).r, 240) << "column " << x << " from " << start;
    EXPECT_LT(At(px, sw, sh, first - 1, 10).r, 10) << start;
    EXPECT_LT(At(px, sw, sh, last + 1, 10).r, 10) << start;
    EXPECT_LT(At(px, sw, sh, first + 9, 10).g, 10) << "the flat part ends where the picture starts, " << start;
    EXPECT_GT(At(px, sw, sh, first + 10, 10).g, 240) << start;
    // The pair must be gone before the next start. The picture from 10.6 paints column 30, which
    // the 10.4 round expects to be black.
    flat->Destroy();
    pic->Destroy();
    w.Tick(0);
  }
}

// The clear colour and opaque flat rectangles are set, not blended: the
// stored pixel is the colour with its own alpha, as SDL's clear and fill
// store it, and a clip rectangle keeps a fill inside it.
TEST(SdlRenderer, ClearsAndOpaqueFillsStoreTheirColourAsItIs) {
  auto r = SdlRenderer::Offscreen(40, 20);
  ASSERT_TRUE(r);
  const int quad[6] = {0, 1, 2, 0, 2, 3};
  auto fill = [&](float x, float y, float w, float h, Color c) {
    const Vertex v[4] = {{{x, y}, c, {0, 0}}, {{x + w, y}, c, {0, 0}}, {{x + w, y + h}, c, {0, 0}},
                         {{x, y + h}, c, {0, 0}}};
    r->DrawTriangles(nullptr, v, 4, quad, 6);
  };
  // With a half-transparent clear, 127.5 rounds to 128. A fill that blended its alpha with the
  // clear, or a clear that forced alpha to 255, would then show in the stored pixel.
  for (const float clearAlpha : {1.f, 0.5f}) {
    r->BeginFrame(Color::Rgb255(10, 20, 30, static_cast<int>(std::lround(clearAlpha * 255))));
    fill(0, 0, 20, 20, Color::Rgb255(200, 100, 50));
    const Rect clip{20, 0, 10, 20};
    r->SetClipRect(&clip);
    // Unclipped this would span x 15..34, overlapping the first fill on the left and the bare
    // clear on the right, so both clip edges are tested.
    fill(15, 5, 20, 10, Color::Rgb255(1, 2, 3));  // only x 20..29 shows
    r->SetClipRect(nullptr);
    r->EndFrame();
    std::vector<std::uint32_t> px;
    ASSERT_TRUE(r->ReadPixels(px));
    // Alpha goes in the top byte and the low three bytes are 10, 20 and 30 in hex, so the
    // half-transparent case expects 0x800A141E.
    const std::uint32_t clear = (static_cast<std::uint32_t>(ToByteForTest(clearAlpha)) << 24) | 0x0A141Eu;
    auto at = [&](int x, int yDown) { return px[static_cast<size_t>(yDown) * 40 + x]; };
    EXPECT_EQ(at(5, 5), 0xFFC86432u) << clearAlpha;
    EXPECT_EQ(at(19, 10), 0xFFC86432u) << "left of the clip the first fill stays, " << clearAlpha;
    EXPECT_EQ(at(20, 10), 0xFF010203u) << clearAlpha;
    EXPECT_EQ(at(29, 10), 0xFF010203u) << clearAlpha;
    EXPECT_EQ(at(30, 10), clear) << "right of the clip the clear stays, " << clearAlpha;
    // The second fill covers y 5..15, which is rows 5..14 from the top, so row 2 lies inside the
    // clip's columns but above the fill.
    EXPECT_EQ(at(25, 2), clear) << "above the second fill, " << clearAlpha;
    EXPECT_EQ(at(35, 18), clear) << clearAlpha;
  }
}

}  // namespace
}  // namespace engine
