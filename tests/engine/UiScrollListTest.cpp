/*
 * Drives a ScrollList with hand-made pointer and wheel events and reads the result from the
 * content's anchored position and the list's velocity. Frames are ticked by hand at a fixed step,
 * so coasting is repeatable. Tests that expect exact offsets switch inertia off first, as the
 * content would otherwise move on after the release.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollList.h"

namespace engine {
namespace {

// A 200 x 300 viewport at (100, 150) with a 200 x 1000 content child whose top
// starts at the viewport's top.
struct ScrollFixture : ::testing::Test {
  World w;
  Node* view = w.CreateNode("view");
  Node* content = nullptr;
  ScrollList* list = nullptr;
  void SetUp() override {
    view->SetLocalPosition({100, 150, 0});
    view->SetSize({200, 300});
    content = w.CreateNode("content", view);
    // Anchored along the viewport's top edge with a top pivot, so the width follows the viewport
    // and the height is 1000.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 1000});
    content->SetAnchoredPosition({0, 0});
    list = view->AddComponent<ScrollList>();
  }
  // The distance scrolled: 0 at the top, 1000 - 300 = 700 at the end.
  float Top() const { return content->AnchoredPosition().y; }
  // Moves in equal steps with a frame after each, so the list sees a steady speed: 100 units in 5
  // steps is 20 per frame. No frame runs after the release, which leaves coasting to the caller.
  void Drag(Vec2 from, Vec2 to, int steps = 5, float dt = 1 / 60.f) {
    PointerEvent e;
    e.pressPosition = e.position = from;
    list->OnPointerDown(e);
    list->OnBeginDrag(e);
    for (int i = 1; i <= steps; ++i) {
      e.position = from + (to - from) * (float(i) / steps);
      list->OnDrag(e);
      w.Tick(dt);
    }
    list->OnEndDrag(e);
  }
};

TEST_F(ScrollFixture, DragMovesContentWithinBounds) {
  EXPECT_NE(view->GetComponent<Mask>(), nullptr) << "the viewport clips";
  EXPECT_FLOAT_EQ(list->VerticalNormalizedPosition(), 1);
  list->SetInertia(false);
  Drag({100, 100}, {100, 300});  // pull up by 200
  EXPECT_FLOAT_EQ(Top(), 200);
  EXPECT_NEAR(list->VerticalNormalizedPosition(), 1 - 200.f / 700, 1e-4);
  Drag({100, 100}, {100, 2000});  // far past the end
  EXPECT_FLOAT_EQ(Top(), 700) << "the content's bottom stops at the viewport's bottom";
  EXPECT_FLOAT_EQ(list->VerticalNormalizedPosition(), 0);
  Drag({100, 500}, {100, -2000});
  EXPECT_FLOAT_EQ(Top(), 0);
  EXPECT_FLOAT_EQ(content->AnchoredPosition().x, 0) << "a vertical list never moves sideways";
}

TEST_F(ScrollFixture, InertiaCoastsAfterReleaseAndStops) {
  Drag({100, 100}, {100, 200}, 5);
  const float released = Top();
  EXPECT_GT(list->Velocity().y, 0);
  w.Tick(1 / 60.f);
  EXPECT_GT(Top(), released) << "keeps moving after the release";
  // Ten seconds of frames, ample time to come to rest.
  for (int i = 0; i < 600; ++i) w.Tick(1 / 60.f);
  EXPECT_EQ(list->Velocity().y, 0) << "and comes to rest";
  EXPECT_LE(Top(), 700);
  const float rest = Top();
  w.Tick(1 / 60.f);
  EXPECT_FLOAT_EQ(Top(), rest);
  // A press stops a coasting list.
  Drag({100, 100}, {100, 160}, 3);
  PointerEvent e;
  list->OnPointerDown(e);
  EXPECT_EQ(list->Velocity(), Vec2(0, 0));
}

TEST_F(ScrollFixture, ShortContentStaysAtTheTopAndWheelScrolls) {
  // Shorter than the 300 viewport, so there is no room to scroll.
  content->SetSizeDelta({0, 100});
  list->SetInertia(false);
  Drag({100, 100}, {100, 300});
  EXPECT_FLOAT_EQ(Top(), 0);
  content->SetSizeDelta({0, 1000});
  // Two notches move 60 units, 30 for each.
  list->OnScroll({{100, 100}, {0, -2}});  // wheel down: show what is below
  EXPECT_FLOAT_EQ(Top(), 60);
  // The normalized position runs backwards: 1 is the top and 0 the end.
  list->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(Top(), 700);
}

}  // namespace
}  // namespace engine
