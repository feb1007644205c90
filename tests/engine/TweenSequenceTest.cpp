/*
 * Checks sequences: tweens, pauses and callbacks laid out on one timeline and played by
 * TweenManager during World::Tick. A frame may cross several items, and the results must not
 * depend on how time is cut into frames. Notes written to a shared log prove the order of events,
 * while the card's position and scale prove the timing. Items read their start values when they
 * begin, so each can build on the one before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

class TweenSequenceTest : public ::testing::Test {
 protected:
  World world;
  // The world has to be declared before this reference and the card, since both come from it.
  TweenManager& tweens = *world.EmplaceService<TweenManager>();
  Node* card = world.CreateNode("card");
  std::vector<std::string> log;
  Vec3 P() const { return card->LocalPosition(); }
  std::function<void()> Note(std::string s) {
    return [this, s] { log.push_back(s); };
  }
};

TEST_F(TweenSequenceTest, StepsFollowEachOtherExactlyAtAnyFrameRate) {
  // x over 1 s, a 0.5 s pause, then y over 1 s, then a callback.
  auto build = [&] {
    // Puts the card back so that the second build starts from the same place as the first.
    card->SetLocalPosition({0, 0, 0});
    auto seq = tweens.CreateSequence();
    // On the timeline x runs from 0 to 1 s, the pause to 1.5 s and y to 2.5 s, where the callback
    // sits.
    seq.Append(tweens.MoveLocalX(card, 10, 1).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .Append(tweens.MoveLocalY(card, 20, 1).SetEase(Ease::Linear))
        .AppendCallback(Note("done"));
    return seq;
  };
  build();
  const float frames[] = {0.4f, 0.4f, 0.4f, 0.3f, 0.5f};  // 0.4 0.8 1.2 1.5 2.0
  // The last frame ends at 2.0 s, which is 0.5 s into the y move, hence 10 of 20.
  const Vec3 expected[] = {{4, 0, 0}, {8, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 10, 0}};
  for (int i = 0; i < 5; ++i) {
    world.Tick(frames[i]);
    EXPECT_NEAR(P().x, expected[i].x, 1e-3f) << "frame " << i;
    EXPECT_NEAR(P().y, expected[i].y, 1e-3f) << "frame " << i;
  }
  EXPECT_TRUE(log.empty());
  world.Tick(0.6f);
  EXPECT_EQ(P(), (Vec3{10, 20, 0}));
  EXPECT_EQ(log, (std::vector<std::string>{"done"}));

  // The same in one long frame.
  log.clear();
  build();
  // A single frame crosses all items, and each must still reach its end value and the callback
  // must run once.
  world.Tick(10);
  EXPECT_EQ(P(), (Vec3{10, 20, 0}));
  EXPECT_EQ(log, (std::vector<std::string>{"done"}));
}

TEST_F(TweenSequenceTest, EventsOfOneFrameRunInTimeOrder) {
  auto seq = tweens.CreateSequence();
  // The first move covers 0 to 0.5 s and the second 0.5 to 1 s. The two callbacks are inserted in
  // reverse order, so the log shows they are sorted by time and mixed with the starts and ends of
  // the tweens.
  seq.Append(tweens.MoveLocalX(card, 10, 0.5f).OnStart(Note("a start")).OnComplete(Note("a end")))
      .Append(tweens.MoveLocalX(card, 30, 0.5f).OnStart(Note("b start")).OnComplete(Note("b end")))
      .InsertCallback(0.9f, Note("cb 0.9"))
      .InsertCallback(0.2f, Note("cb 0.2"));
  seq.OnComplete(Note("seq end"));
  world.Tick(5);
  EXPECT_EQ(log, (std::vector<std::string>{"a start", "cb 0.2", "a end", "b start", "cb 0.9", "b end", "seq end"}));
  EXPECT_FLOAT_EQ(P().x, 30);
}

TEST_F(TweenSequenceTest, ChainedStepStartsFromWhereThePreviousEnded) {
  // Shake pattern: four hops of one axis; each one reads its start when it begins.
  auto seq = tweens.CreateSequence();
  seq.Append(tweens.MoveLocalX(card, 10, 0.05f))
      .Append(tweens.MoveLocalX(card, -10, 0.05f).SetEase(Ease::Linear))
      .Append(tweens.MoveLocalX(card, 10, 0.05f))
      .Append(tweens.MoveLocalX(card, 0, 0.05f));
  world.Tick(0.075f);  // half way through the second hop: from 10 towards -10
  // Linear from 10 to -10 is 0 at half way. Had the start been read when the tween was created, at
  // x = 0, the result would be -5.
  EXPECT_NEAR(P().x, 0, 1e-3f);
  world.Tick(0.2f);
  EXPECT_FLOAT_EQ(P().x, 0);
  EXPECT_FALSE(tweens.IsTweening(card)) << "nested tweens are not found by target";
}

TEST_F(TweenSequenceTest, JoinAndInsertRunInParallel) {
  auto seq = tweens.CreateSequence();
  // Join starts together with the item appended before it, here at 0; Insert takes a time on the
  // sequence's own timeline.
  seq.Append(tweens.MoveLocalX(card, 10, 1).SetEase(Ease::Linear))
      .Join(tweens.MoveLocalY(card, 10, 1).SetEase(Ease::Linear))
      .Insert(0.5f, tweens.Scale(card, 3.f, 1).SetEase(Ease::Linear));
  world.Tick(0.75f);
  EXPECT_NEAR(P().x, 7.5f, 1e-3f);
  EXPECT_NEAR(P().y, 7.5f, 1e-3f);
  // The scale is 0.25 s in and goes from 1 to 3, so it stands at 1 + 2 * 0.25 = 1.5.
  EXPECT_NEAR(card->LocalScale().x, 1.5f, 1e-3f);
  EXPECT_TRUE(seq.IsActive()) << "lasts until the inserted scale ends at 1.5 s";
  world.Tick(0.75f);
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(card->LocalScale(), (Vec3{3, 3, 3}));
}

TEST_F(TweenSequenceTest, RestartLoopsReplayItemsAndCallbacks) {
  auto seq = tweens.CreateSequence();
  seq.Append(tweens.MoveLocalX(card, 10, 1).SetEase(Ease::Linear).OnComplete(Note("move")))
      .AppendCallback(Note("cb"));
  seq.SetLoops(3).OnComplete(Note("end"));
  world.Tick(1.5f);
  // One pass lasts 1 s, so this is the middle of the second. Starting from where the first pass
  // ended would leave x at 10.
  EXPECT_NEAR(P().x, 5, 1e-3f) << "second pass starts from the first pass's start";
  world.Tick(1.5f);
  // The callbacks of the items run in each pass, the sequence's own completion once after the
  // third.
  EXPECT_EQ(log, (std::vector<std::string>{"move", "cb", "move", "cb", "move", "cb", "end"}));
  EXPECT_FLOAT_EQ(P().x, 10);
}

TEST_F(TweenSequenceTest, KillFromInsideTheSequence) {
  // The callback below captures this handle by reference, so it has to stay alive while the world
  // ticks.
  SequenceHandle seq = tweens.CreateSequence();
  seq.Append(tweens.MoveLocalX(card, 10, 1).SetEase(Ease::Linear))
      .AppendCallback([&] { seq.Kill(); })
      .Append(tweens.MoveLocalY(card, 10, 1).OnStart(Note("second")));
  seq.OnComplete(Note("end"));
  // The kill happens at 1 s inside this frame. The second move would begin at that same moment, so
  // the remaining 0.5 s must not start it.
  world.Tick(1.5f);
  world.Tick(1.5f);
  EXPECT_TRUE(log.empty());
  EXPECT_FLOAT_EQ(P().y, 0);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenSequenceTest, CompleteRunsEverythingToTheEnd) {
  auto seq = tweens.CreateSequence();
  // SetTarget gives the sequence itself a target; without it a search by card would not find the
  // tweens nested inside.
  seq.Append(tweens.MoveLocalX(card, 10, 1))
      .AppendCallback(Note("cb"))
      .Append(tweens.MoveLocalY(card, 20, 1))
      .SetTarget(card);
  seq.OnComplete(Note("end"));
  world.Tick(0.1f);
  EXPECT_TRUE(tweens.IsTweening(card));
  tweens.Complete(card);
  EXPECT_EQ(P(), (Vec3{10, 20, 0}));
  // Completing early still runs the callbacks passed over, in order, before the final one.
  EXPECT_EQ(log, (std::vector<std::string>{"cb", "end"}));
}

TEST_F(TweenSequenceTest, NestedTargetDestroyedSkipsOnlyThatItem) {
  Node* other = world.CreateNode("other");
  auto seq = tweens.CreateSequence();
  seq.Append(tweens.MoveLocalX(other, 10, 1).OnComplete(Note("other")))
      .Join(tweens.MoveLocalX(card, 10, 1).OnComplete(Note("card")));
  seq.OnComplete(Note("end"));
  world.Tick(0.5f);
  other->Destroy();
  world.Tick(0.1f);
  world.Tick(1);
  // The item of the destroyed node is dropped together with its completion callback, yet the
  // sequence goes on to its own end.
  EXPECT_EQ(log, (std::vector<std::string>{"card", "end"}));
}

}  // namespace
}  // namespace engine
