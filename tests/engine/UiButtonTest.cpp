/*
 * Drives a Button through direct pointer calls, with no input system or raycast in between, and
 * watches two outputs: the tint it puts on its graphic and the click count. The fixture's
 * subscriber raises the count, so a blocked click shows as a number that did not change. Clicks
 * are blocked in turn by the button itself, by a parent group and by an inactive node, and a clone
 * is checked for its own target and an empty subscriber list.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

struct ButtonFixture : ::testing::Test {
  World w;
  Node* node = w.CreateNode("btn");
  Image* image = node->AddComponent<Image>();
  Button* button = node->AddComponent<Button>();
  int clicks = 0;
  void SetUp() override {
    button->OnClick.Subscribe([this] { ++clicks; });
    button->SetPressedColor({0.5f, 0.5f, 0.5f, 1});
    button->SetDisabledColor({0.2f, 0.2f, 0.2f, 0.5f});
  }
  // Sends the three events in the order of a real tap. A test that needs the state between press
  // and release calls the handlers itself.
  void PressRelease() {
    PointerEvent e;
    button->OnPointerDown(e);
    button->OnPointerUp(e);
    button->OnPointerClick(e);
  }
};

TEST_F(ButtonFixture, TintsItsGraphicByStateAndClicks) {
  EXPECT_EQ(button->TargetGraphic(), image) << "defaults to the node's own graphic";
  image->SetColor({1, 0, 0, 1});
  PointerEvent e;
  button->OnPointerDown(e);
  EXPECT_EQ(image->StateTint(), Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(image->GetColor(), Color(1, 0, 0, 1)) << "the graphic's own colour stays for tweens";
  button->OnPointerUp(e);
  EXPECT_EQ(image->StateTint(), Color::White());
  button->OnPointerClick(e);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonFixture, DisabledButtonsAndGroupsDoNotClick) {
  button->SetInteractable(false);
  EXPECT_EQ(image->StateTint(), Color(0.2f, 0.2f, 0.2f, 0.5f));
  PressRelease();
  EXPECT_EQ(clicks, 0);
  button->SetInteractable(true);
  PressRelease();
  EXPECT_EQ(clicks, 1);

  Node* panel = w.CreateNode("panel");
  node->SetParent(panel);
  auto* group = panel->AddComponent<CanvasGroup>();
  group->SetInteractable(false);
  // The tint is checked after a frame, since a group change reaches it only then.
  w.Tick(0.016f);
  EXPECT_FALSE(button->IsInteractable());
  EXPECT_EQ(image->StateTint(), Color(0.2f, 0.2f, 0.2f, 0.5f)) << "the group's state shows on the next frame";
  PressRelease();
  EXPECT_EQ(clicks, 1);
  node->SetActive(false);
  // The group is opened again first, so only the inactive node can hold the click back.
  group->SetInteractable(true);
  button->Click();
  EXPECT_EQ(clicks, 1) << "an inactive button does not click";
}

TEST_F(ButtonFixture, CloneFindsItsOwnTargetAndHasNoSubscribers) {
  Node* label = w.CreateNode("label", node);
  Image* labelImage = label->AddComponent<Image>();
  // The target is a child, so the clone must point at its own label and not at the original's.
  button->SetTargetGraphic(labelImage);
  Node* copy = node->Clone(nullptr);
  auto* b2 = copy->GetComponent<Button>();
  ASSERT_NE(b2, nullptr);
  ASSERT_NE(b2->TargetGraphic(), nullptr);
  EXPECT_EQ(b2->TargetGraphic()->GetNode(), copy->Find("label"));
  EXPECT_EQ(b2->PressedColor(), button->PressedColor());
  b2->Click();
  EXPECT_EQ(clicks, 0) << "the original's subscriber is not called by the copy";
}

}  // namespace
}  // namespace engine
