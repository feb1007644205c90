/*
 * Drives small visual effects by ticking a world that holds a tween and a timer service, then
 * reads the node's rotation, scale, size or sprite. Nothing sleeps: time passes only through
 * ticks, mostly in steps of a sixtieth of a second.
 */
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/timer/Timers.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/effects/AutoDestroyElement.h"
#include "shell/effects/FrameReverseImage.h"
#include "shell/effects/MotionEffects.h"
#include "shell/effects/ScaleEffectByTween.h"
#include "shell/effects/WobbleEffects.h"

namespace {

class Effects : public ::testing::Test {
 protected:
  void SetUp() override {
    world.EmplaceService<engine::TweenManager>();
    world.EmplaceService<engine::Timers>();
  }
  // Adding a half before the cast rounds to the nearest whole number of ticks, so float error
  // loses none: 0.55 s gives 33.
  void Run(float seconds, float dt = 1.f / 60) {
    for (int i = 0; i < static_cast<int>(seconds / dt + 0.5f); ++i) world.Tick(dt);
  }
  engine::World world;
};

TEST_F(Effects, ShakeWithEqualPausesWobblesEveryThreeSecondsPlusTheWobble) {
  auto* shake = world.CreateNode("Button")->AddComponent<shell::ShakeEffect>();
  // With equal limits the expected pause is 3 s, not the 5 set here, so the first wobble falls
  // between the checks at 2.9 and 3.1 s.
  shake->DelayMin = shake->DelayMax = 5;
  Run(2.9f);
  EXPECT_EQ(shake->Wobbles(), 0);
  Run(0.2f);
  EXPECT_EQ(shake->Wobbles(), 1);
  Run(3.4f);  // 3.1 .. 6.5: the next one is due at 6.6
  EXPECT_EQ(shake->Wobbles(), 1);
  Run(0.2f);
  EXPECT_EQ(shake->Wobbles(), 2);
}

TEST_F(Effects, WobbleTurnsToMinusTwentyAndBack) {
  engine::Node* n = world.CreateNode("Button");
  shell::Wobble(n);
  // The checks fall at 0.2, 0.4 and 0.65 s: turned, still held, and back upright.
  Run(0.2f);
  EXPECT_NEAR(n->Rotation(), -20, 0.5f);
  Run(0.2f);
  EXPECT_NEAR(n->Rotation(), -20, 0.5f);  // the pause
  Run(0.25f);
  EXPECT_NEAR(n->Rotation(), 0, 0.5f);
}

TEST_F(Effects, FrameAnimationWithOneSpriteKeepsStepping) {
  engine::Node* n = world.CreateNode("Frames");
  n->AddComponent<engine::Image>();
  auto* frames = n->AddComponent<shell::FrameReverseImage>();
  frames->SpriteList = {engine::Sprite::FromRgba("one", std::vector<unsigned char>(4, 255).data(), 1, 1)};
  frames->EffectStart();
  Run(1);
  EXPECT_EQ(frames->Index(), 0);
  EXPECT_EQ(n->GetComponent<engine::Image>()->GetSprite(), frames->SpriteList[0]);
}

TEST_F(Effects, FrameAnimationPingPongsAndStopsOnItsEndFrame) {
  engine::Node* n = world.CreateNode("Frames");
  n->AddComponent<engine::Image>();
  auto* frames = n->AddComponent<shell::FrameReverseImage>();
  for (int i = 0; i < 4; ++i)
    frames->SpriteList.push_back(engine::Sprite::FromRgba("f", std::vector<unsigned char>(4, 255).data(), 1, 1));
  world.Tick(0);  // Start
  frames->Intial(0, 1, -1);
  frames->EffectStart();
  std::vector<int> seen;
  std::vector<int> dwell;  // frames spent on each shown index
  for (int i = 0; i < 20; ++i) {
    // Each tick is a hair over 0.04 s, so rounding cannot leave a step's wait just short.
    frames->Tick(0.04f + 1e-4f);
    // A changed index opens a new entry, and every tick counts towards the last one:
    // 1,2,3,2,2,2,2,1 gives seen 1,2,3,2,1 and dwell 1,1,1,4,1.
    if (seen.empty() || seen.back() != frames->Index()) {
      seen.push_back(frames->Index());
      dwell.push_back(0);
    }
    ++dwell.back();
  }
  ASSERT_GE(seen.size(), 7u);
  EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 7), (std::vector<int>{1, 2, 3, 2, 1, 0, 1}));
  EXPECT_EQ(dwell[0], 1);
  EXPECT_EQ(dwell[2], 1);
  EXPECT_GE(dwell[3], 4) << "after the turn the next step waits four frames";
  // The effect may run on after this call until it reaches an end of the list, index 0 or 3, so
  // the test ticks on before it looks.
  frames->EffectEnd();
  for (int i = 0; i < 40; ++i) frames->Tick(0.04f + 1e-4f);
  EXPECT_TRUE(frames->Stopped());
  EXPECT_TRUE(frames->Index() == 0 || frames->Index() == 3);
}

TEST_F(Effects, UnderlineOfAnEmptyTextIsTenWide) {
  engine::Node* text = world.CreateNode("Label");
  text->AddComponent<engine::Text>("");
  engine::Node* line = world.CreateNode("Underline");
  line->AddComponent<shell::TextLineElement>()->ParentTextRectTransform = text;
  world.Tick(0);
  EXPECT_FLOAT_EQ(line->Size().x, 10);
  EXPECT_FLOAT_EQ(line->Size().y, 2);
}

TEST_F(Effects, PanelPopScalesFromInitToTargetOnRealTime) {
  // With the clock's scale at 0, a pop on scaled time would never leave its first size.
  world.GetClock().SetTimeScale(0);
  engine::Node* n = world.CreateNode("Sheet");
  auto* pop = n->AddComponent<shell::ScaleEffectByTween>();
  world.Tick(0);
  EXPECT_FLOAT_EQ(n->LocalScale().x, 0);
  Run(0.55f);
  EXPECT_FLOAT_EQ(n->LocalScale().x, 1);
  pop->InitScale = 0.5f;
  pop->StartEffect();
  // No tick lies between, so StartEffect itself must apply InitScale.
  EXPECT_FLOAT_EQ(n->LocalScale().x, 0.5f);
}

TEST_F(Effects, AutoDestroyRemovesItsObjectAfterItsTime) {
  engine::Node* n = world.CreateNode("Spark");
  n->AddComponent<shell::AutoDestroyElement>()->DestroyTime = 1;
  // The node is destroyed during the run, so the test watches it through a weak handle and not the
  // raw pointer.
  engine::Weak<engine::Node> weak(n);
  Run(0.9f);
  EXPECT_TRUE(weak);
  Run(0.2f);
  EXPECT_FALSE(weak);
}

}  // namespace
