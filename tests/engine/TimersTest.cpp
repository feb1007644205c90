/*
 * Checks Timers as driven by World::Tick: a frame advances the clock, then callbacks that have
 * come due run in order of due time. Callbacks append to a shared log, so the tests compare order
 * as well as count. Timers may follow scaled or unscaled time and may have an owner node whose
 * destruction drops them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/timer/Timers.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

class TimersTest : public ::testing::Test {
 protected:
  World world;
  Timers& timers = *world.EmplaceService<Timers>();
  std::vector<std::string> log;
  // The callback captures the fixture and its own copy of the text, so it must not run after the
  // fixture is gone.
  std::function<void()> Note(std::string s) {
    return [this, s] { log.push_back(s); };
  }
};

TEST_F(TimersTest, DueTimersFireInDueOrderThenCreationOrder) {
  timers.After(0.3, Note("c 0.3"));
  timers.After(0.1, Note("a 0.1"));
  timers.After(0.1, Note("b 0.1"));
  timers.After(0.2, Note("unscaled 0.2"), {}, TimeMode::Unscaled);
  timers.After(0.6, Note("late"));
  world.Tick(0.5f);
  // All four fall due within one frame. The timer created first comes last because its due time is
  // latest, the tie at 0.1 goes by creation, and the unscaled timer is sorted in with the rest.
  EXPECT_EQ(log, (std::vector<std::string>{"a 0.1", "b 0.1", "unscaled 0.2", "c 0.3"}));
  world.Tick(0.1f);
  EXPECT_EQ(log.back(), "late");
}

TEST_F(TimersTest, FirstFrameCountsAndTimeScaleZeroHoldsScaledTimers) {
  timers.After(0.25, Note("scaled"));
  timers.After(0.25, Note("unscaled"), {}, TimeMode::Unscaled);
  world.GetClock().SetTimeScale(0);
  world.Tick(0.25f);
  EXPECT_EQ(log, (std::vector<std::string>{"unscaled"}));
  world.GetClock().SetTimeScale(1);
  // The stopped frame gave the scaled timer nothing, so it needs a full 0.25 s now.
  world.Tick(0.25f);
  EXPECT_EQ(log, (std::vector<std::string>{"unscaled", "scaled"}));
}

TEST_F(TimersTest, FloatFramesReachDecimalDueTimes) {
  timers.After(0.7, Note("0.7"));  // 0.7f is a little below 0.7
  world.Tick(0.7f);
  EXPECT_EQ(log, (std::vector<std::string>{"0.7"}));
}

TEST_F(TimersTest, CancelAndOwnersGone) {
  Node* panel = world.CreateNode("panel");
  Node* other = world.CreateNode("other");
  const TimerId cancelled = timers.After(0.1, Note("cancelled"));
  timers.After(0.1, Note("panel"), panel);
  timers.Repeat(0.1, Note("panel repeat"), panel);
  timers.After(0.1, Note("other"), other);
  timers.After(0.1, Note("other 2"), other);
  EXPECT_TRUE(timers.Cancel(cancelled));
  // Cancelling twice reports false, as the timer is no longer pending.
  EXPECT_FALSE(timers.Cancel(cancelled));
  EXPECT_EQ(timers.CancelAll(other), 2);
  panel->Destroy();
  world.FlushDestroyed();
  // Five timers were added: one cancelled by id, two with other, and two, the repeat included,
  // with panel.
  EXPECT_EQ(timers.PendingCount(), 0);
  world.Tick(1);
  EXPECT_TRUE(log.empty());
}

TEST_F(TimersTest, CallbacksMayAddAndCancel) {
  // Captured by reference, because the id is assigned only after the first callback has been
  // created.
  TimerId later = 0;
  timers.After(0.1, [&] {
    log.push_back("first");
    timers.Cancel(later);                     // due in this same frame: must not fire
    timers.After(0, Note("added with zero"));  // starts counting next frame
  });
  later = timers.After(0.2, Note("later"));
  world.Tick(0.5f);
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  world.Tick(0.01f);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "added with zero"}));
}

TEST_F(TimersTest, RepeatKeepsItsCadenceAcrossUnevenFrames) {
  int ticks = 0;
  TimerId id = 0;
  id = timers.Repeat(0.2, [&] {
    if (++ticks == 4) timers.Cancel(id);
  });
  world.Tick(0.5f);  // 0.2 and 0.4
  EXPECT_EQ(ticks, 2);
  // At 0.5 s the next due time is 0.6, not 0.7, so the cadence counts from due times and not from
  // frames.
  EXPECT_NEAR(timers.Remaining(id), 0.1, 1e-6);
  world.Tick(0.15f);  // 0.6
  EXPECT_EQ(ticks, 3);
  // This frame reaches 1.65 s and covers five due times from 0.8 to 1.6; cancelling at the first
  // must suppress the other four.
  world.Tick(1);  // 0.8, then cancelled by itself
  EXPECT_EQ(ticks, 4);
  EXPECT_FALSE(timers.IsPending(id));
}

TEST_F(TimersTest, TweenStartedByATimerRunsInTheSameFrame) {
  auto& tweens = *world.EmplaceService<TweenManager>();
  Node* card = world.CreateNode("card");
  timers.After(0.1, [&] { tweens.MoveLocalX(card, 100, 1.f).SetEase(Ease::Linear); });
  world.Tick(0.1f);
  world.Tick(0.5f);
  // The tween gets the whole 0.1 s of the frame that started it, so timers have to run before
  // tweens within a tick.
  EXPECT_NEAR(card->LocalPosition().x, 100 * (0.1f + 0.5f), 1e-3f);
}

}  // namespace
}  // namespace engine
