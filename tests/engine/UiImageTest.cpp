/*
 * Checks the geometry an Image builds for its filled, sliced and aspect-preserving modes, then
 * what it sends to a renderer. The mesh tests set up the node and image, call Build and measure
 * the shared vertex and index lists by area, bounds and texture coordinates, so they seldom depend
 * on vertex order. The drawing tests use a recording renderer instead, which lets them count draw
 * calls and loaded files and read the final colours.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "RenderTestSupport.h"

namespace engine {
namespace {

using testing::RecordingRenderer;
using testing::TempDir;

// Sums half the absolute cross product of each index triple. Winding does not matter, and
// triangles that overlap or fold back add to the sum instead of cancelling, so a match with the
// expected area also speaks against overlaps.
float MeshArea(const std::vector<Vertex>& v, const std::vector<int>& idx) {
  float area = 0;
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    const Vec2 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

// Starts inside out, so the first vertex replaces all four limits. With no vertices it stays that
// way.
struct Bounds {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};
// Looks at every vertex, including those no index uses.
Bounds MeshBounds(const std::vector<Vertex>& v) {
  Bounds b;
  for (auto& p : v) {
    b.x0 = std::min(b.x0, p.position.x);
    b.x1 = std::max(b.x1, p.position.x);
    b.y0 = std::min(b.y0, p.position.y);
    b.y1 = std::max(b.y1, p.position.y);
  }
  return b;
}

class ImageTest : public ::testing::Test {
 protected:
  World world;
  Node* node = world.CreateNode("img");
  Image* image = node->AddComponent<Image>();
  std::vector<Vertex> v;
  std::vector<int> idx;
  // Empties both lists first, so that triangles from an earlier case cannot be counted again. Call
  // it after each change to the node or image, as the lists do not follow by themselves.
  void Build() {
    v.clear();
    idx.clear();
    image->BuildMesh(Color::White(), v, idx);
  }
};

TEST_F(ImageTest, HorizontalFillCoversTheAmountFromEitherSide) {
  node->SetSize({200, 100});  // pivot at the centre: x from -100 to 100
  image->SetType(ImageType::Filled);
  image->SetFillMethod(FillMethod::Horizontal);
  struct Case {
    OriginHorizontal origin;
    float amount, x0, x1, u0, u1;
  };
  // The picture is uncovered, not squeezed: a quarter from the right spans x from 100 - 200 * 0.25
  // = 50 to 100 and shows only u from 0.75 to 1.
  const Case cases[] = {
      {OriginHorizontal::Left, 0.25f, -100, -50, 0, 0.25f},  {OriginHorizontal::Left, 0.5f, -100, 0, 0, 0.5f},
      {OriginHorizontal::Left, 1, -100, 100, 0, 1},          {OriginHorizontal::Right, 0.25f, 50, 100, 0.75f, 1},
      {OriginHorizontal::Right, 0.5f, 0, 100, 0.5f, 1},      {OriginHorizontal::Right, 1, -100, 100, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "origin " << int(c.origin) << " amount " << c.amount);
    image->SetFillOrigin(c.origin);
    image->SetFillAmount(c.amount);
    Build();
    // Two triangles, so a partial fill is still a single quad.
    ASSERT_EQ(idx.size(), 6u);
    const Bounds b = MeshBounds(v);
    EXPECT_FLOAT_EQ(b.x0, c.x0);
    EXPECT_FLOAT_EQ(b.x1, c.x1);
    EXPECT_FLOAT_EQ(b.y0, -50);
    EXPECT_FLOAT_EQ(b.y1, 50);
    // Both start outside the 0..1 range, so the first vertex replaces them.
    float u0 = 2, u1 = -1;
    for (auto& p : v) {
      u0 = std::min(u0, p.uv.x);
      u1 = std::max(u1, p.uv.x);
    }
    EXPECT_NEAR(u0, c.u0, 1e-5);
    EXPECT_NEAR(u1, c.u1, 1e-5);
    EXPECT_NEAR(MeshArea(v, idx), 200 * 100 * c.amount, 1e-2);
  }
  image->SetFillAmount(0);
  Build();
  EXPECT_TRUE(idx.empty()) << "an empty fill draws nothing";
}

TEST_F(ImageTest, RadialFillSweepsQuadrantsFromTheOrigin) {
  node->SetSize({200, 100});  // not square: a quarter is still one quadrant
  image->SetType(ImageType::Filled);
  image->SetFillMethod(FillMethod::Radial360);
  struct Case {
    Origin360 origin;
    bool clockwise;
    float amount;
    // Given as x0, y0, x1, y1 with y pointing up.
    Bounds expect;  // bounding box of the filled part
  };
  const Case cases[] = {
      {Origin360::Top, true, 0.25f, {0, 0, 100, 50}},      // top-right quadrant
      {Origin360::Top, false, 0.25f, {-100, 0, 0, 50}},    // top-left quadrant
      {Origin360::Top, true, 0.5f, {0, -50, 100, 50}},     // right half
      {Origin360::Top, false, 0.5f, {-100, -50, 0, 50}},   // left half
      {Origin360::Top, true, 1, {-100, -50, 100, 50}},     // whole
      {Origin360::Bottom, true, 0.25f, {-100, -50, 0, 0}},  // bottom-left
      {Origin360::Right, true, 0.25f, {0, -50, 100, 0}},    // bottom-right
      {Origin360::Left, false, 0.5f, {-100, -50, 100, 0}},  // bottom half
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "origin " << int(c.origin) << " cw " << c.clockwise << " amount "
                                      << c.amount);
    image->SetFillOrigin(c.origin);
    image->SetFillClockwise(c.clockwise);
    image->SetFillAmount(c.amount);
    Build();
    ASSERT_FALSE(idx.empty());
    // The area must follow the amount even though the rectangle is not square: 0.25 of 200x100 is
    // 5000, exactly one quadrant.
    EXPECT_NEAR(MeshArea(v, idx), 200 * 100 * c.amount, 0.5f);
    const Bounds b = MeshBounds(v);
    EXPECT_NEAR(b.x0, c.expect.x0, 1e-3);
    EXPECT_NEAR(b.y0, c.expect.y0, 1e-3);
    EXPECT_NEAR(b.x1, c.expect.x1, 1e-3);
    EXPECT_NEAR(b.y1, c.expect.y1, 1e-3);
    // A fan: every triangle starts at the centre.
    for (size_t i = 0; i < idx.size(); i += 3) EXPECT_EQ(v[idx[i]].position, Vec2(0, 0));
  }
  image->SetFillAmount(0);
  Build();
  EXPECT_TRUE(idx.empty());
  // An eighth from the top, clockwise, ends at the top-right corner (square sweep).
  image->SetFillOrigin(Origin360::Top);
  image->SetFillClockwise(true);
  // The triangle (0, 0), (0, 50), (100, 50) has area 2500, an eighth of 20000. A true 45 degree
  // sweep would stop at (50, 50) and cover only 1250.
  image->SetFillAmount(0.125f);
  Build();
  EXPECT_NEAR(MeshArea(v, idx), 200 * 100 / 8.f, 0.5f);
  // Relies on the vertex where the sweep ends being the last one added.
  EXPECT_NEAR(v.back().position.x, 100, 1e-3);
  EXPECT_NEAR(v.back().position.y, 50, 1e-3);
}

TEST_F(ImageTest, FillUvFollowsPositionWithPictureTopAtVZero) {
  node->SetSize({100, 100});
  image->SetType(ImageType::Filled);
  image->SetFillMethod(FillMethod::Radial360);
  image->SetFillAmount(0.6f);
  Build();
  for (auto& p : v) {
    // The left edge x = -50 gives u 0. For v the direction flips: the top edge y = 50 gives 0 and
    // the bottom edge gives 1.
    EXPECT_NEAR(p.uv.x, (p.position.x + 50) / 100, 1e-5);
    EXPECT_NEAR(p.uv.y, 1 - (p.position.y + 50) / 100, 1e-5);
  }
}

TEST_F(ImageTest, SlicedKeepsCornersAndStretchesTheMiddle) {
  auto sprite = std::make_shared<Sprite>("panel", 40, 40);
  sprite->SetBorder({10, 10, 10, 10});
  image->SetSprite(sprite);
  image->SetType(ImageType::Sliced);
  node->SetPivot({0, 0});
  node->SetSize({300, 100});
  Build();
  // A grid of three by three cells, with two triangles in each.
  ASSERT_EQ(idx.size(), 9u * 6);
  std::set<float> xs, us;
  for (auto& p : v) {
    xs.insert(p.position.x);
    us.insert(p.uv.x);
  }
  // Borders keep their size in the rectangle (10 and 300 - 10) and their share of the picture (10
  // / 40 = 0.25). The sets compare floats exactly, so even a tiny rounding difference between
  // cells would show as an extra entry.
  EXPECT_EQ(xs, (std::set<float>{0, 10, 290, 300}));
  EXPECT_EQ(us, (std::set<float>{0, 0.25f, 0.75f, 1}));
  EXPECT_NEAR(MeshArea(v, idx), 300 * 100, 1e-2);
  // Smaller than its borders: corners shrink to fit, nothing folds over.
  node->SetSize({10, 10});
  Build();
  // Unshrunk borders would put the columns at 0, 10, 0 and 10, and the absolute areas would add up
  // to 30 * 30 = 900 instead of 100.
  EXPECT_NEAR(MeshArea(v, idx), 100, 1e-3);
  image->SetFillCenter(false);
  node->SetSize({300, 100});
  Build();
  // Only the middle cell goes; the eight around it remain.
  EXPECT_EQ(idx.size(), 8u * 6);
  // Borders are picture pixels: at two pixels per unit they take half the units.
  sprite->SetPixelsPerUnit(2);
  Build();
  xs.clear();
  for (auto& p : v) xs.insert(p.position.x);
  // 10 pixels / 2 = 5 units, so the right border starts at 300 - 5 = 295.
  EXPECT_EQ(xs, (std::set<float>{0, 5, 295, 300}));
}

TEST_F(ImageTest, NativeSizeComesFromTheRealPngWithoutDecoding) {
  TempDir dir;
  dir.Png("Textures/GameScreen/Card/card_spade1.png", 66, 95);
  Resources& res = *world.EmplaceService<Resources>(dir.Path());
  SpritePtr s = res.GetSprite("Textures/GameScreen/Card/card_spade1");
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->IsLoaded()) << "not decoded until drawn";
  image->SetSprite(s);
  // The size must be known while the sprite is still not loaded, which the check above has just
  // confirmed.
  image->SetNativeSize();
  EXPECT_EQ(node->Size(), Vec2(66, 95));

  RecordingRenderer r;
  DrawContext ctx{r, node->WorldMatrix(), 1};
  image->Draw(ctx);
  EXPECT_TRUE(s->IsLoaded());
  ASSERT_EQ(r.calls.size(), 1u);
  EXPECT_NE(r.calls[0].texture, nullptr);
  image->Draw(ctx);
  EXPECT_EQ(r.filesLoaded, 1) << "decoded once";

  // Pictures made at two pixels per layout unit take half their pixel size.
  dir.Png("Textures/GameScreen/GamePage_Verandole/bigcard_heart13.png", 184, 264);
  // Set before the second sprite is requested. The node then gets 184 / 2 by 264 / 2 units, while
  // the sprite's own NativeSize stays in pixels.
  res.SetPixelsPerUnit(2);
  image->SetSprite(res.GetSprite("Textures/GameScreen/GamePage_Verandole/bigcard_heart13"));
  image->SetNativeSize();
  EXPECT_EQ(node->Size(), Vec2(92, 132));
  EXPECT_EQ(image->GetSprite()->NativeSize(), Vec2(184, 264));
}

TEST_F(ImageTest, PreserveAspectFitsThePictureInsideTheRect) {
  image->SetSprite(std::make_shared<Sprite>("wide", 200, 100));
  image->SetPreserveAspect(true);
  node->SetSize({100, 100});
  Build();
  // The 200x100 picture is halved to fit the width, giving 100x50 with y from -25 to 25.
  const Bounds b = MeshBounds(v);
  EXPECT_FLOAT_EQ(b.x1 - b.x0, 100);
  EXPECT_FLOAT_EQ(b.y1 - b.y0, 50);
  EXPECT_FLOAT_EQ(b.y0, -25) << "centred by the pivot";
}

TEST_F(ImageTest, DrawAppliesWorldMatrixTintAndGroupAlpha) {
  node->SetSize({10, 10});
  image->SetColor({1, 0.5f, 0.25f, 0.8f});
  image->SetStateTint({0.5f, 1, 1, 1});
  RecordingRenderer r;
  // Scaling applies before the move: local x from -5 to 5 becomes -10 to 10, then 90 to 110.
  DrawContext ctx{r, Affine::Translate(100, 200) * Affine::Scale(2, 2), 0.5f};
  image->Draw(ctx);
  ASSERT_EQ(r.calls.size(), 1u);
  EXPECT_EQ(r.calls[0].texture, nullptr) << "no sprite: a flat colour";
  const Bounds b = MeshBounds(r.calls[0].vertices);
  EXPECT_FLOAT_EQ(b.x0, 90);
  EXPECT_FLOAT_EQ(b.x1, 110);
  EXPECT_FLOAT_EQ(b.y0, 190);
  // Colour, state tint and group alpha multiply: red is 1 * 0.5, green 0.5 * 1 and alpha 0.8 * 1 *
  // 0.5 = 0.4.
  const Color c = r.calls[0].vertices[0].color;
  EXPECT_FLOAT_EQ(c.r, 0.5f);
  EXPECT_FLOAT_EQ(c.g, 0.5f);
  EXPECT_FLOAT_EQ(c.a, 0.4f);
  // A sprite whose picture cannot load draws nothing (and does not crash).
  image->SetSprite(Sprite::FromFile("gone", "/nonexistent/gone.png", 4, 4));
  // Forgets the flat-colour call, so that an empty list proves the second draw sent nothing.
  r.calls.clear();
  image->Draw(ctx);
  EXPECT_TRUE(r.calls.empty());
}

}  // namespace
}  // namespace engine
