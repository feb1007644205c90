/*
 * Builds small scenes of image boxes and asks which node lies under a point. UiRaycast gives the
 * top hit or null, and UiRaycastAll lists the hits from the top down. The scenes vary what decides
 * the answer: tree and sorting order, raycast and group flags, masks, rotation and scales that
 * leave a node without area. No frame is ticked, so each change must count for the very next
 * query.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UiRaycast.h"

namespace engine {
namespace {

// The Image makes the box a touch target. With the default pivot, pos is the centre, and it is
// relative to the parent if one is given.
Node* Box(World& w, const char* name, Vec2 pos, Vec2 size, Node* parent = nullptr) {
  Node* n = w.CreateNode(name, parent);
  n->SetLocalPosition({pos.x, pos.y, 0});
  n->SetSize(size);
  n->AddComponent<Image>();
  return n;
}

TEST(UiRaycast, FindsTheTopMostTouchTarget) {
  World w;
  Node* back = Box(w, "back", {100, 100}, {200, 200});
  Node* card = Box(w, "card", {0, 0}, {50, 50}, back);
  Node* later = Box(w, "later", {150, 100}, {50, 50});  // 125..175
  // The card covers 75..125 on both axes and is drawn over its parent. At x = 130 only later and
  // back remain.
  EXPECT_EQ(UiRaycast(w, {100, 100}), card);
  EXPECT_EQ(UiRaycast(w, {130, 100}), later) << "a later root is on top";
  EXPECT_EQ(UiRaycast(w, {20, 20}), back);
  EXPECT_EQ(UiRaycast(w, {500, 500}), nullptr);
  std::vector<Node*> all;
  UiRaycastAll(w, {130, 100}, all);
  EXPECT_EQ(all, (std::vector<Node*>{later, back}));

  later->GetComponent<Image>()->SetRaycastTarget(false);
  EXPECT_EQ(UiRaycast(w, {130, 100}), back);
  card->SetActive(false);
  EXPECT_EQ(UiRaycast(w, {100, 100}), back);
  later->GetComponent<Image>()->SetRaycastTarget(true);
  later->SetLocalScale({0, 1, 1});  // a card squashed flat mid-flip
  EXPECT_EQ(UiRaycast(w, {150, 100}), back);
  back->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
  EXPECT_EQ(UiRaycast(w, {100, 100}), nullptr);
}

TEST(UiRaycast, RotatedAndMaskedElements) {
  World w;
  Node* view = Box(w, "view", {100, 100}, {40, 40});
  view->AddComponent<Mask>();
  Node* item = Box(w, "item", {30, 0}, {40, 40}, view);  // half outside the view
  EXPECT_EQ(UiRaycast(w, {115, 100}), item);  // item 110..150, view 80..120
  EXPECT_EQ(UiRaycast(w, {140, 100}), nullptr) << "outside the mask nothing of the content is hit";
  Node* bar = Box(w, "bar", {400, 400}, {100, 10});
  bar->SetRotation(90);
  // Turned by 90 degrees the bar covers x 395..405 and y 350..450, so 440 is a hit upwards but not
  // sideways.
  EXPECT_EQ(UiRaycast(w, {400, 440}), bar);
  EXPECT_EQ(UiRaycast(w, {440, 400}), nullptr);
  // Sorting order beats root order.
  Node* popup = Box(w, "popup", {400, 400}, {20, 20});
  // As the later root the popup would win; the order of -1 puts it below the bar.
  popup->AddComponent<Canvas>()->SetSortingOrder(-1);
  EXPECT_EQ(UiRaycast(w, {400, 400}), bar);
}

// A node squashed flat covers no area: neither it nor its children are hit,
// even at its pivot (where a degenerate inverse would put every point), while a
// narrow but real node still is.
TEST(UiRaycast, SkipsNodesFlattenedByTheirWorldMatrix) {
  struct Case {
    const char* what;
    Vec3 parentScale;
    Vec3 scale;
    float rotation;
    bool hit;
  };
  // What counts is the combined scale: 0.01 * 0.001 leaves nothing to hit, while 0.01 * 100 is
  // full size again. The narrow card is still 50 * 0.05 = 2.5 units wide.
  const Case cases[] = {
      {"zero width", {1, 1, 1}, {0, 1, 1}, 0, false},
      {"zero height", {1, 1, 1}, {1, 0, 1}, 0, false},
      {"a tween a hair short of zero", {1, 1, 1}, {1e-6f, 1, 1}, 0, false},
      {"flat and turned", {1, 1, 1}, {1e-6f, 1, 1}, 90, false},
      {"flat parent", {0, 1, 1}, {1, 1, 1}, 0, false},
      {"flattened by parent and child together", {0.01f, 1, 1}, {0.001f, 1, 1}, 0, false},
      {"narrow mid-flip", {1, 1, 1}, {0.05f, 1, 1}, 0, true},
      {"tiny parent, large child", {0.01f, 0.01f, 1}, {100, 100, 1}, 0, true},
      {"mirrored", {1, 1, 1}, {-1, 1, 1}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    Node* table = Box(w, "table", {100, 100}, {400, 400});
    // Has no Image, so it carries the parent scale without being a hit itself.
    Node* holder = w.CreateNode("holder");
    holder->SetLocalPosition({150, 100, 0});
    holder->SetLocalScale(c.parentScale);
    Node* card = Box(w, "card", {0, 0}, {50, 70}, holder);
    card->SetLocalScale(c.scale);
    card->SetRotation(c.rotation);
    Node* face = Box(w, "face", {0, 0}, {40, 60}, card);
    Node* expected = c.hit ? face : table;
    EXPECT_EQ(UiRaycast(w, {150, 100}), expected) << "at the pivot";
    std::vector<Node*> all;
    UiRaycastAll(w, {150, 100}, all);
    // Face, card and table when the card has area, otherwise only the table.
    EXPECT_EQ(all.size(), c.hit ? 3u : 1u);
  }
}

}  // namespace
}  // namespace engine
