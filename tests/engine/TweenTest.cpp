/*
 * Checks single tweens from creation to completion, kill or loss of their target. TweenManager
 * creates them and hands back a TweenHandle for settings, and World::Tick advances them by scaled
 * or unscaled time. A tween waits out its delay, reads its start value, writes its property each
 * frame and then completes. Callbacks may kill, complete or start other tweens while the manager
 * is in the middle of an update. Most expected positions follow from linear easing, where the
 * share of time equals the share of distance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// A Graphic that draws nothing, used as a component target for colour and value tweens.
struct Swatch : Graphic {
  void Draw(DrawContext&) override {}
};

class TweenTest : public ::testing::Test {
 protected:
  World world;
  TweenManager& tweens = *world.EmplaceService<TweenManager>();
  Node* card = world.CreateNode("card");
  float X() const { return card->LocalPosition().x; }
};

TEST_F(TweenTest, DelayAndDurationAreExactWithUnevenFrames) {
  int starts = 0, completes = 0;
  tweens.MoveLocalX(card, 100, 1.f)
      .SetDelay(0.5f)
      .SetEase(Ease::Linear)
      .OnStart([&] { ++starts; })
      .OnComplete([&] { ++completes; });
  world.Tick(0.3f);
  EXPECT_FLOAT_EQ(X(), 0);
  EXPECT_EQ(starts, 0);
  card->SetLocalPosition({50, 0, 0});  // moved while the tween waits
  world.Tick(0.3f);                    // 0.1 s into the move
  EXPECT_EQ(starts, 1);
  // At 0.6 s the delay of 0.5 s has been over for 0.1 s, so x is 50 + 0.1 * (100 - 50) = 55. A
  // start read at creation would give 10.
  EXPECT_NEAR(X(), 55, 1e-3f) << "start value is read when the delay ends";
  world.Tick(0.7f);  // 0.8 s in
  EXPECT_NEAR(X(), 90, 1e-3f);
  EXPECT_EQ(completes, 0);
  world.Tick(0.25f);  // past the end
  EXPECT_FLOAT_EQ(X(), 100);
  EXPECT_EQ(completes, 1);
  world.Tick(0.5f);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(starts, 1);
  // A finished tween leaves the manager, so later frames cannot fire it again.
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, FloatFramesReachDecimalBoundaries) {
  int completes = 0;
  tweens.DelayedCall(0.3f, [&] { ++completes; });
  tweens.MoveLocalX(card, 10, 0.4f).SetDelay(0.3f).OnComplete([&] { ++completes; });
  for (int i = 0; i < 3; ++i) world.Tick(0.1f);  // 0.1f * 3 falls just short of 0.3f
  // Only the delayed call is done; the move has just finished its delay.
  EXPECT_EQ(completes, 1);
  for (int i = 0; i < 4; ++i) world.Tick(0.1f);
  // Seven frames of 0.1 s have to cover 0.3 s of delay and 0.4 s of movement in spite of rounding.
  EXPECT_EQ(completes, 2);
}

TEST_F(TweenTest, FirstUpdateAdvancesByThatFramesDeltaAndDefaultEaseIsOutQuad) {
  tweens.MoveLocalX(card, 100, 1.f);
  world.Tick(0.5f);
  // Quadratic ease-out at half time gives 1 - 0.5 * 0.5 = 0.75. It also shows that the first tick
  // counts in full.
  EXPECT_NEAR(X(), 75, 1e-3f);
}

// One row of the loop table: the settings, the time to run and the position expected then. A loop
// count of -1 repeats without end.
struct LoopCase {
  int loops;
  LoopType type;
  float afterSeconds;
  float expectedX;
};

TEST_F(TweenTest, LoopsEndWhereTheyShould) {
  // Each pass moves 10 in 1 s. Yoyo at 1.25 s is a quarter of the way back, 7.5; Restart is a
  // quarter of the way out again, 2.5; Incremental adds 10 per pass, so 1.5 s gives 15. At 3.25 s
  // the endless Yoyo is in its fourth pass, going back.
  const LoopCase cases[] = {
      {2, LoopType::Yoyo, 5, 0},           {3, LoopType::Yoyo, 5, 10},
      {2, LoopType::Yoyo, 1.25f, 7.5f},    {3, LoopType::Restart, 5, 10},
      {3, LoopType::Restart, 1.25f, 2.5f}, {3, LoopType::Incremental, 5, 30},
      {3, LoopType::Incremental, 1.5f, 15}, {-1, LoopType::Yoyo, 3.25f, 7.5f},
  };
  for (const LoopCase& c : cases) {
    card->SetLocalPosition({0, 0, 0});
    int completes = 0;
    tweens.MoveLocalX(card, 10, 1.f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] { ++completes; });
    // The small margin keeps rounding in t from adding a frame; 1.25 s gives five ticks.
    for (float t = 0; t < c.afterSeconds - 1e-4f; t += 0.25f) world.Tick(0.25f);
    EXPECT_NEAR(X(), c.expectedX, 1e-3f) << c.loops << " loops of type " << static_cast<int>(c.type) << " after "
                                         << c.afterSeconds;
    // Endless loops and cases stopped before their last pass must not report completion.
    const bool ends = c.loops > 0 && c.afterSeconds >= c.loops;
    EXPECT_EQ(completes, ends ? 1 : 0);
    // Unfinished and endless tweens would otherwise go on moving the card during the next case.
    tweens.KillAll();
    world.Tick(0);
  }
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeIsStopped) {
  Node* other = world.CreateNode("other");
  // SetUpdate(true) makes the tween follow unscaled time.
  tweens.MoveLocalX(card, 100, 1.f).SetEase(Ease::Linear).SetUpdate(true);
  tweens.MoveLocalX(other, 100, 1.f).SetEase(Ease::Linear);
  world.GetClock().SetTimeScale(0);
  world.Tick(0.5f);
  EXPECT_NEAR(X(), 50, 1e-3f);
  EXPECT_FLOAT_EQ(other->LocalPosition().x, 0);
  world.GetClock().SetTimeScale(2);
  world.Tick(0.25f);
  EXPECT_NEAR(X(), 75, 1e-3f);
  // At time scale 2 a frame of 0.25 s counts as 0.5 s here, while the unscaled tween gains 0.25 s
  // and stands at 0.75 s.
  EXPECT_NEAR(other->LocalPosition().x, 50, 1e-3f);
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndFiresOnce) {
  std::vector<std::string> log;
  auto h = tweens.MoveLocal(card, {10, 20, 0}, 1.f)
               .SetDelay(2)
               .OnStart([&] { log.push_back("start"); })
               .OnComplete([&] {
                 log.push_back("complete");
                 EXPECT_EQ(card->LocalPosition(), (Vec3{10, 20, 0})) << "end values are set before the callback";
               });
  world.Tick(0.1f);  // still waiting in its delay
  // Completing during the delay still reports the start first, so callbacks see the same order as
  // in a normal run.
  h.Complete();
  // The second call finds the tween already finished and must not fire the callback again.
  h.Complete();
  EXPECT_EQ(card->LocalPosition(), (Vec3{10, 20, 0}));
  world.Tick(3);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "complete"}));
  EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, KillStopsWithoutCompletion) {
  int completes = 0;
  auto h = tweens.MoveLocalX(card, 100, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
  world.Tick(0.5f);
  h.Kill();
  world.Tick(1);
  // Killing leaves the value where it was at 0.5 s; it neither jumps to the end nor returns to the
  // start.
  EXPECT_NEAR(X(), 50, 1e-3f);
  EXPECT_EQ(completes, 0);
  EXPECT_FALSE(h.IsPlaying());
  h.SetDelay(1).SetEase(Ease::InBack).Complete();  // a dead handle ignores everything
  EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, CallbacksMayKillThemselvesAndStartOthers) {
  int updates = 0;
  // Declared ahead of the tween so that the callback can capture it by reference; it is assigned
  // before the first tick.
  TweenHandle self;
  self = tweens.MoveLocalX(card, 100, 1.f).SetEase(Ease::Linear).OnUpdate([&] {
    if (++updates == 2) self.Kill();
  });
  Node* other = world.CreateNode("other");
  TweenHandle follower;
  auto victim = tweens.MoveLocalX(other, 100, 1.f);
  tweens.DelayedCall(0.3f, [&] {
    victim.Kill();
    // Started from a callback: begins with the next frame.
    follower = tweens.MoveLocalY(card, 10, 0.5f).SetEase(Ease::Linear);
  });
  // The delayed call falls due in the second frame, which ends at 0.5 s. The victim has moved by
  // then, and the follower gets frames three and four.
  for (int i = 0; i < 4; ++i) world.Tick(0.25f);
  EXPECT_EQ(updates, 2);
  // The second update, at 0.5 s, kills its own tween, so x stays at 50 for the rest of the run.
  EXPECT_NEAR(X(), 50, 1e-3f);
  const float otherX = other->LocalPosition().x;
  EXPECT_GT(otherX, 0);
  EXPECT_LT(otherX, 100) << "killed from the delayed call before its end";
  EXPECT_NEAR(card->LocalPosition().y, 10, 1e-3f) << "follower ran 0.5 s over the last two frames";
  EXPECT_FALSE(follower.IsActive());
}

TEST_F(TweenTest, CompletingOthersFromACallbackIsSafe) {
  // The card motion pattern: complete whatever runs on the node, then start anew.
  std::vector<std::string> log;
  tweens.MoveLocalX(card, 40, 1.f).OnComplete([&] { log.push_back("first"); });
  tweens.DelayedCall(0.2f, [&] {
    EXPECT_TRUE(tweens.IsTweening(card));
    EXPECT_EQ(tweens.Complete(card), 1);
    EXPECT_FALSE(tweens.IsTweening(card)) << "a completed tween no longer counts, though still listed";
    // Complete has already run the first tween's completion callback, which is why "first" comes
    // before this entry and x is 40.
    log.push_back("completed at " + std::to_string(static_cast<int>(X())));
    // Starts in the frame after this one and lasts 0.1 s, so the four frames are enough to finish
    // it.
    tweens.MoveLocalX(card, 0, 0.1f).OnComplete([&] { log.push_back("second"); });
  });
  for (int i = 0; i < 4; ++i) world.Tick(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "completed at 40", "second"}));
  EXPECT_FLOAT_EQ(X(), 0);
}

TEST_F(TweenTest, DestroyedTargetDiesQuietly) {
  Swatch* swatch = card->AddComponent<Swatch>();
  int calls = 0;
  tweens.MoveLocalX(card, 100, 1.f).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
  tweens.Fade(swatch, 0, 1.f).OnComplete([&] { ++calls; });
  // Here the value goes through a getter and a setter, and card serves purely as the owner whose
  // death ends the tween.
  tweens.Float(card, [] { return 0.f; }, [&](float) { ++calls; }, 1, 1.f);
  tweens.DelayedCall(0.5f, [&] { ++calls; }, card);
  world.Tick(0.1f);
  ASSERT_GT(calls, 0);
  // The move, the float and the delayed call belong to the node. The fade is not counted, because
  // its target is the swatch component.
  EXPECT_EQ(tweens.TweensOf(card).size(), 3u);
  calls = 0;
  card->Destroy();
  world.Tick(0.1f);  // the node goes at the end of this frame
  // Updates during the frame of the destruction are allowed; counting starts again after it.
  calls = 0;
  for (int i = 0; i < 10; ++i) world.Tick(0.2f);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(tweens.ActiveCount(), 0);
  EXPECT_FALSE(tweens.IsTweening(card));
}

TEST_F(TweenTest, DestroyingAParentStopsTweensOfTheWholeSubtree) {
  Node* face = card->CreateChild("Content")->CreateChild("face");
  int calls = 0;
  tweens.ScaleX(face, 0, 1.f).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
  world.Tick(0.1f);
  card->Destroy();
  // Removes the node now instead of at the end of a frame, so the next tick is the first one
  // without it.
  world.FlushDestroyed();
  calls = 0;
  world.Tick(2);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

// Uses no fixture because the world has to die before the handle does.
TEST(TweenHandleLifetime, HandleOutlivesManagerAndWorld) {
  TweenHandle kept;
  {
    World world;
    auto& tweens = *world.EmplaceService<TweenManager>();
    kept = tweens.MoveLocalX(world.CreateNode("n"), 1, 1.f);
    EXPECT_TRUE(kept.IsActive());
  }
  EXPECT_FALSE(kept.IsActive());
  kept.Complete();
  kept.Kill();
  // Settings on a dead handle are ignored and the callback is dropped; FAIL would report it if it
  // ever ran.
  kept.SetEase(Ease::Linear).OnComplete([] { FAIL(); });
}

TEST_F(TweenTest, DestroyedComponentTargetStopsItsTweenOnly) {
  Swatch* swatch = card->AddComponent<Swatch>();
  auto fade = tweens.Fade(swatch, 0, 1.f);
  auto move = tweens.MoveLocalX(card, 10, 1.f);
  world.Tick(0.1f);
  // The node stays alive, so the tween whose target is the node has to continue while the fade
  // ends.
  swatch->Destroy();
  world.Tick(0.1f);
  world.Tick(0.1f);
  EXPECT_FALSE(fade.IsActive());
  EXPECT_TRUE(move.IsActive());
}

TEST_F(TweenTest, KillByTargetWithCompletion) {
  int completes = 0;
  tweens.MoveLocalX(card, 10, 1.f).OnComplete([&] { ++completes; });
  tweens.Scale(card, 2.f, 1.f).OnComplete([&] { ++completes; });
  tweens.MoveLocalY(world.CreateNode("other"), 5, 1.f);
  world.Tick(0.1f);
  // With true, each tween jumps to its end value and fires its completion before it goes; the
  // result is the number of tweens affected.
  EXPECT_EQ(tweens.Kill(card, true), 2);
  EXPECT_EQ(completes, 2);
  EXPECT_FLOAT_EQ(X(), 10);
  EXPECT_EQ(card->LocalScale(), (Vec3{2, 2, 2}));
  // The tween on the other node is untouched by a kill aimed at card.
  EXPECT_EQ(tweens.ActiveCount(), 1);
  EXPECT_EQ(tweens.Kill(card), 0);
}

TEST_F(TweenTest, ValueFactoriesWriteTheirProperty) {
  Node* parent = world.CreateNode("parent");
  parent->SetLocalPosition({100, 100, 0});
  Node* child = parent->CreateChild("child");
  Swatch* swatch = card->AddComponent<Swatch>();
  float fill = 0;
  // The end is given in world space although the node has a parent. Only x is compared below,
  // since the parent's y changes in the same frame.
  tweens.Move(child, {150, 130, 0}, 1.f);
  tweens.RotateZ(card, -720, 1.f);
  tweens.ScaleX(card, 0, 1.f);
  tweens.ScaleZ(card, 3, 1.f);
  tweens.ColorTo(swatch, {0, 0, 0, 0.5f}, 1.f);
  // The getter supplies the start value and the setter receives each new one. Both capture fill by
  // reference, so it has to outlive the tween.
  tweens.Float(swatch, [&] { return fill; }, [&](float v) { fill = v; }, 1, 1.f);
  tweens.MoveAnchoredY(parent, 170, 1.f);
  world.Tick(1);
  EXPECT_NEAR(child->WorldPosition().x, 150, 1e-3f) << "world move ends at its world point";
  EXPECT_FLOAT_EQ(card->Rotation(), -720) << "turns beyond 360 are kept";
  // ScaleX and ScaleZ each write their own axis, so y keeps its 1.
  EXPECT_EQ(card->LocalScale(), (Vec3{0, 1, 3}));
  EXPECT_EQ(swatch->GetColor(), (Color{0, 0, 0, 0.5f}));
  EXPECT_FLOAT_EQ(fill, 1);
  EXPECT_FLOAT_EQ(parent->AnchoredPosition().y, 170);
}

TEST_F(TweenTest, SingleAxisTweensCombine) {
  tweens.MoveLocalX(card, 10, 1.f).SetEase(Ease::Linear);
  tweens.MoveLocalY(card, 20, 1.f).SetEase(Ease::Linear);
  // Both tweens write the same position in one frame. Writing the whole vector from stored start
  // values would let the second undo the first.
  world.Tick(0.5f);
  EXPECT_NEAR(card->LocalPosition().x, 5, 1e-3f);
  EXPECT_NEAR(card->LocalPosition().y, 10, 1e-3f);
}

TEST_F(TweenTest, RelativeEndIsAnOffset) {
  card->SetLocalPosition({5, 0, 0});
  // The offset of -360 is applied once per loop, starting from 5, so two loops end at 5 - 720 =
  // -715.
  tweens.MoveLocalX(card, -360, 1.f).SetRelative().SetLoops(2, LoopType::Incremental);
  world.Tick(3);
  EXPECT_FLOAT_EQ(X(), 5 - 720);
}

TEST_F(TweenTest, PathsEndOnTheirLastPointAndPassTheirPoints) {
  card->SetLocalPosition({0, 0, 0});
  // The path begins at the card's current position, which is not in the list. Its length is 200
  // over 2 s, so 0.5 s covers 50 and 1 s reaches the corner.
  tweens.PathLocal(card, {{100, 0, 0}, {100, 100, 0}}, 2.f).SetEase(Ease::Linear);
  world.Tick(0.5f);
  EXPECT_NEAR(X(), 50, 1e-2f) << "constant speed along the path";
  world.Tick(0.5f);
  EXPECT_NEAR(X(), 100, 1e-2f);
  EXPECT_NEAR(card->LocalPosition().y, 0, 1e-2f);
  world.Tick(1.5f);
  EXPECT_EQ(card->LocalPosition(), (Vec3{100, 100, 0}));

  Node* star = world.CreateNode("star");
  star->SetLocalPosition({0, 0, 0});
  std::vector<Vec3> ring = {{100, 100, 0}, {200, 0, 0}, {100, -100, 0}, {0, 0, 0}};
  tweens.PathLocal(star, ring, 4.f, PathType::CatmullRom).SetEase(Ease::Linear).SetLoops(2);
  float maxX = 0;
  // 80 frames of 0.05 s make 4 s, one full lap of the two, so the star is back at its start. The
  // largest x is only near 200 because a frame need not fall exactly on that point.
  for (int i = 0; i < 80; ++i) {
    world.Tick(0.05f);
    maxX = std::max(maxX, star->LocalPosition().x);
  }
  EXPECT_NEAR(maxX, 200, 2.f) << "the curve passes through its control points";
  EXPECT_LT(Vec3::Distance(star->LocalPosition(), {0, 0, 0}), 1e-3f);
}

TEST_F(TweenTest, JumpHopsAndLands) {
  card->SetLocalPosition({0, 0, 0});
  // Two hops share the 1 s, so each lasts 0.5 s and peaks at height 20 after 0.25 s, while x moves
  // steadily to 25.
  tweens.JumpLocal(card, {100, 0, 0}, 20, 2, 1.f).SetEase(Ease::Linear);
  world.Tick(0.25f);  // top of the first hop
  EXPECT_NEAR(card->LocalPosition().y, 20, 1e-3f);
  EXPECT_NEAR(X(), 25, 1e-3f);
  world.Tick(0.25f);  // between hops
  EXPECT_NEAR(card->LocalPosition().y, 0, 1e-3f);
  world.Tick(0.6f);
  // The last frame overshoots to 1.1 s, and the landing point must still be exact.
  EXPECT_EQ(card->LocalPosition(), (Vec3{100, 0, 0}));
}

TEST_F(TweenTest, DelayedCallsHonourTimeModeAndOwner) {
  int scaled = 0, unscaled = 0, owned = 0;
  tweens.DelayedCall(0.5f, [&] { ++scaled; });
  tweens.DelayedCall(0.5f, [&] { ++unscaled; }, {}, TimeMode::Unscaled);
  Node* owner = world.CreateNode("owner");
  tweens.DelayedCall(0.5f, [&] { ++owned; }, owner);
  world.GetClock().SetTimeScale(0);
  world.Tick(0.6f);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(unscaled, 1);
  // The owner goes before its call has gained any scaled time, so that call must not fire when
  // time runs again.
  owner->Destroy();
  world.FlushDestroyed();
  world.GetClock().SetTimeScale(1);
  world.Tick(0.6f);
  // The stopped frame added nothing to this call, and the 0.6 s now passes its 0.5 s.
  EXPECT_EQ(scaled, 1);
  EXPECT_EQ(owned, 0);
}

TEST_F(TweenTest, PauseHoldsTime) {
  auto h = tweens.MoveLocalX(card, 100, 1.f).SetEase(Ease::Linear);
  world.Tick(0.25f);
  h.Pause();
  world.Tick(0.5f);
  EXPECT_NEAR(X(), 25, 1e-3f);
  // A paused tween is still active, though not playing.
  EXPECT_TRUE(h.IsActive());
  EXPECT_FALSE(h.IsPlaying());
  h.Play();
  world.Tick(0.25f);
  // The 0.5 s spent in the pause is not made up: 0.25 + 0.25 gives half the way.
  EXPECT_NEAR(X(), 50, 1e-3f);
}

}  // namespace
}  // namespace engine
