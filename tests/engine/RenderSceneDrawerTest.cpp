/*
 * Draws small worlds of nodes through SceneDrawer into a RecordingRenderer and checks the recorded
 * calls for order, position, alpha and clip. Tagged stores a number in an image's colour, and Tags
 * turns the recorded calls back into those numbers. Several tests change the world and draw again
 * with the same drawer and recorder, and they expect the call list to hold just the latest frame.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/SceneDrawer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "RenderTestSupport.h"

namespace engine {
namespace {

using testing::DrawCall;
using testing::RecordingRenderer;

// Each image is tagged by its red channel, so the call order reads back as tags.
Image* Tagged(World& w, const char* name, int tag, Node* parent = nullptr) {
  Node* n = w.CreateNode(name, parent);
  n->SetSize({10, 10});
  Image* img = n->AddComponent<Image>();
  img->SetColor({tag / 100.f, 1, 1, 1});
  return img;
}

// Adding 0.5 before the cast rounds to the nearest tag: 3 stored as 0.03f may come back slightly
// under 3 and would be cut to 2. A recorded call must have at least one vertex.
std::vector<int> Tags(const RecordingRenderer& r) {
  std::vector<int> out;
  for (auto& c : r.calls) out.push_back(static_cast<int>(c.vertices[0].color.r * 100 + 0.5f));
  return out;
}

TEST(SceneDrawer, DrawsDepthFirstInSiblingOrderAndSkipsInactive) {
  World w;
  Image* a = Tagged(w, "a", 1);
  Tagged(w, "a1", 2, a->GetNode());
  Image* a2 = Tagged(w, "a2", 3, a->GetNode());
  Tagged(w, "a2x", 4, a2->GetNode());
  Tagged(w, "b", 5);
  RecordingRenderer r;
  SceneDrawer d(r);
  d.DrawFrame(w, Color{0, 0, 0, 1});
  EXPECT_EQ(Tags(r), (std::vector<int>{1, 2, 3, 4, 5}));

  // a2 takes its child along, so 3 and 4 both move ahead of 2.
  a2->GetNode()->SetAsFirstSibling();  // later siblings draw on top
  d.DrawFrame(w, {});
  EXPECT_EQ(Tags(r), (std::vector<int>{1, 3, 4, 2, 5}));

  a2->GetNode()->SetActive(false);  // the whole subtree goes
  d.DrawFrame(w, {});
  EXPECT_EQ(Tags(r), (std::vector<int>{1, 2, 5}));

  a->SetEnabled(false);  // a disabled graphic hides only itself
  d.DrawFrame(w, {});
  EXPECT_EQ(Tags(r), (std::vector<int>{2, 5}));
}

TEST(SceneDrawer, UsesTheWorldMatrixOfEveryNode) {
  World w;
  Image* parent = Tagged(w, "p", 1);
  parent->GetNode()->SetLocalPosition({100, 200, 0});
  parent->GetNode()->SetLocalScale({2, 2, 1});
  Image* child = Tagged(w, "c", 2, parent->GetNode());
  child->GetNode()->SetLocalPosition({10, 0, 0});
  child->GetNode()->SetRotation(90);
  RecordingRenderer r;
  SceneDrawer(r).DrawFrame(w, {});
  ASSERT_EQ(r.calls.size(), 2u);
  // The corner (-5, -5) belongs to a 10 x 10 node with a centred pivot. By hand, the child's
  // origin is at (100 + 2 * 10, 200) = (120, 200); the quarter turn and the doubling take the
  // corner to (10, -10), so it lands on (130, 190).
  const Affine expect = child->GetNode()->WorldMatrix();
  const Vec2 want = expect.Apply({-5, -5});
  EXPECT_NEAR(r.calls[1].vertices[0].position.x, want.x, 1e-3);
  EXPECT_NEAR(r.calls[1].vertices[0].position.y, want.y, 1e-3);
}

TEST(SceneDrawer, MultipliesGroupAlphasDownTheTree) {
  World w;
  Image* a = Tagged(w, "a", 1);
  a->GetNode()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  Image* b = Tagged(w, "b", 2, a->GetNode());
  b->GetNode()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  b->SetAlpha(0.8f);
  Image* c = Tagged(w, "c", 3, b->GetNode());
  auto* own = c->GetNode()->AddComponent<CanvasGroup>();
  own->SetAlpha(0.9f);
  own->SetIgnoreParentGroups(true);
  RecordingRenderer r;
  SceneDrawer d(r);
  d.DrawFrame(w, {});
  ASSERT_EQ(r.calls.size(), 3u);
  EXPECT_FLOAT_EQ(r.calls[0].vertices[0].color.a, 0.5f);
  EXPECT_FLOAT_EQ(r.calls[1].vertices[0].color.a, 0.5f * 0.5f * 0.8f);
  EXPECT_FLOAT_EQ(r.calls[2].vertices[0].color.a, 0.9f);
  // A fully transparent group hides its subtree without drawing it.
  a->GetNode()->GetComponent<CanvasGroup>()->SetAlpha(0);
  // c must vanish as well, although its own group ignores its parents.
  d.DrawFrame(w, {});
  EXPECT_TRUE(r.calls.empty());
}

TEST(SceneDrawer, RootsFollowCanvasSortingOrder) {
  World w;
  Image* top = Tagged(w, "popup", 1);
  top->GetNode()->AddComponent<Canvas>()->SetSortingOrder(5);
  Tagged(w, "table", 2);
  Image* under = Tagged(w, "under", 3);
  // The table has no Canvas and sorts between -1 and 5, so the expected order is the reverse of
  // creation.
  under->GetNode()->AddComponent<Canvas>()->SetSortingOrder(-1);
  RecordingRenderer r;
  SceneDrawer(r).DrawFrame(w, {});
  EXPECT_EQ(Tags(r), (std::vector<int>{3, 2, 1}));
}

TEST(SceneDrawer, MasksClipChildrenAndCullWhatLiesOutside) {
  World w;
  Node* view = w.CreateNode("view");
  view->SetLocalPosition({100, 100, 0});
  view->SetSize({50, 50});  // 75..125
  view->AddComponent<Mask>();
  Image* bg = view->AddComponent<Image>();
  bg->SetColor({0.09f, 1, 1, 1});
  Image* inside = Tagged(w, "in", 1, view);
  Image* outside = Tagged(w, "out", 2, view);
  // The offset is relative to view, so this image spans x 595..605 in the world, far right of the
  // mask's edge at 125.
  outside->GetNode()->SetLocalPosition({500, 0, 0});
  Image* after = Tagged(w, "after", 3);
  RecordingRenderer r;
  SceneDrawer d(r);
  d.DrawFrame(w, {});
  EXPECT_EQ(Tags(r), (std::vector<int>{9, 1, 3}));
  EXPECT_EQ(d.GraphicsCulled(), 1);
  EXPECT_FALSE(r.calls[0].clipped) << "a mask does not clip its own graphic";
  ASSERT_TRUE(r.calls[1].clipped);
  EXPECT_FLOAT_EQ(r.calls[1].clip.x, 75);
  EXPECT_FLOAT_EQ(r.calls[1].clip.w, 50);
  EXPECT_FALSE(r.calls[2].clipped) << "the clip ends with the subtree";
  (void)inside;
  (void)after;
  // Nested masks intersect.
  Node* inner = w.CreateNode("inner", view);
  // Its centre is at world x 120, so it spans 100..140; cut by the outer 75..125 that leaves
  // 100..125.
  inner->SetLocalPosition({20, 0, 0});
  inner->SetSize({40, 10});
  inner->AddComponent<Mask>();
  Tagged(w, "deep", 4, inner);
  d.DrawFrame(w, {});
  const std::vector<int> tags = Tags(r);
  // A missing tag yields tags.size(), which the assertion below catches before the value is used
  // as an index into r.calls.
  const auto deep = std::find(tags.begin(), tags.end(), 4) - tags.begin();
  ASSERT_LT(deep, static_cast<long>(tags.size()));
  const DrawCall& call = r.calls[deep];
  EXPECT_TRUE(call.clipped);
  EXPECT_FLOAT_EQ(call.clip.x, 100);
  EXPECT_FLOAT_EQ(call.clip.x + call.clip.w, 125);
}

}  // namespace
}  // namespace engine
