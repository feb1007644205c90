/*
 * Checks how a CanvasScaler turns a reference layout and a screen size into a scale factor, a root
 * size and a world placement. Each step sets the reference, the match value or the screen size and
 * reads the result at once, with no frame ticked in between. The first test runs a table of sizes
 * on one shared scaler; the second follows a single canvas through resizing, disabling and
 * enabling.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/screen/Screen.h"
#include "engine/ui/CanvasScaler.h"

namespace engine {
namespace {

TEST(CanvasScaler, MapsReferenceLayoutToScreenSizes) {
  struct Case {
    float refW, refH, match;
    int w, h;
    float scale;
  };
  // The expected scale is (w / refW)^(1 - match) * (h / refH)^match. For 900x1280 on 720x1280 the
  // ratios are 1.25 and 1, so match 0 gives 1.25, match 1 gives 1, and 0.5 gives sqrt(1.25).
  const Case cases[] = {
      {720, 1280, 0.5f, 720, 1280, 1},
      {720, 1280, 0.5f, 1080, 1920, 1.5f},
      {720, 1280, 0.5f, 360, 640, 0.5f},
      {720, 1280, 0, 900, 1280, 1.25f},                          // width only
      {720, 1280, 1, 900, 1280, 1},                              // height only
      {720, 1280, 0.5f, 900, 1280, std::sqrt(1.25f)},            // geometric blend
      {1280, 720, 0.5f, 1280, 720, 1},
      {1280, 720, 0.5f, 1920, 1080, 1.5f},
      {1280, 720, 0.5f, 2560, 1080, std::sqrt(2.f * 1.5f)},     // wide screen
  };
  World w;
  Screen* screen = w.EmplaceService<Screen>();
  Node* root = w.CreateNode("Canvas");
  CanvasScaler* cs = root->AddComponent<CanvasScaler>();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.refW << "x" << c.refH << " m" << c.match << " on " << c.w << "x" << c.h);
    cs->SetReferenceResolution({c.refW, c.refH});
    cs->SetMatchWidthOrHeight(c.match);
    screen->SetSize(c.w, c.h);
    EXPECT_NEAR(cs->ScaleFactor(), c.scale, 1e-4);
    // Size times scale gives back the screen: 900x1280 at scale 1.25 makes a root of 720x1024
    // units.
    EXPECT_NEAR(root->Size().x, c.w / c.scale, 1e-2);
    EXPECT_NEAR(root->Size().y, c.h / c.scale, 1e-2);
    // The root's rectangle covers the screen exactly.
    const Vec2 bl = root->LocalToWorld({root->LocalRect().x, root->LocalRect().y});
    const Vec2 tr = root->LocalToWorld({root->LocalRect().x + root->LocalRect().w, root->LocalRect().y + root->LocalRect().h});
    EXPECT_NEAR(bl.x, 0, 1e-2);
    EXPECT_NEAR(bl.y, 0, 1e-2);
    EXPECT_NEAR(tr.x, c.w, 1e-2);
    EXPECT_NEAR(tr.y, c.h, 1e-2);
  }
}

TEST(CanvasScaler, FollowsScreenResizeAndStopsWhenDisabled) {
  World w;
  Screen* screen = w.EmplaceService<Screen>();
  screen->SetSize(720, 1280);
  Node* root = w.CreateNode("Canvas");
  CanvasScaler* cs = root->AddComponent<CanvasScaler>();
  EXPECT_FLOAT_EQ(cs->ScaleFactor(), 1);
  // Turning the device: a landscape window with the landscape reference.
  cs->SetReferenceResolution({1280, 720});
  screen->SetSize(1280, 720);
  EXPECT_FLOAT_EQ(cs->ScaleFactor(), 1);
  EXPECT_EQ(root->Size(), Vec2(1280, 720));
  // The root's position is the middle of the 1280x720 screen, not its corner.
  EXPECT_EQ(root->WorldPosition(), Vec3(640, 360, 0));
  // A child anchored to the top-right corner lands in the screen's corner.
  Node* corner = w.CreateNode("corner", root);
  corner->SetAnchors({1, 1}, {1, 1});
  corner->SetAnchoredPosition({0, 0});
  // The scale is now 1.5, so the corner at 1280x720 layout units lands on 1920x1080.
  screen->SetSize(1920, 1080);
  EXPECT_NEAR(corner->WorldPosition().x, 1920, 1e-2);
  EXPECT_NEAR(corner->WorldPosition().y, 1080, 1e-2);
  root->SetActive(false);
  // 640 / 1280 would give 0.5, yet the old 1.5 must hold until the root is active again.
  screen->SetSize(640, 360);
  EXPECT_FLOAT_EQ(cs->ScaleFactor(), 1.5f) << "a disabled scaler does not follow";
  root->SetActive(true);
  EXPECT_FLOAT_EQ(cs->ScaleFactor(), 0.5f) << "and catches up when enabled";
}

}  // namespace
}  // namespace engine
