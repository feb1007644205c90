#pragma once
// Timed waits: "after t seconds do f", once or repeatedly, on scaled or
// unscaled time, optionally owned by a node or component. A timer whose owner
// is gone never fires. Register once: world.EmplaceService<Timers>().
//
//   auto& timers = world.Service<Timers>();
//   TimerId id = timers.After(0.75, [this] { HideMask(); }, this, TimeMode::Unscaled);
//   timers.Repeat(0.2, [this] { ToggleWinText(); }, this);
//   timers.Cancel(id);
//
// Like tweens, a timer made before the service's update of a frame counts that
// frame's delta; one made from a timer callback starts counting next frame.
// Timers due in the same frame fire in the order they fell due (a repeating
// timer may fire several times in a long frame), ties in creation order.
// Callbacks may add and cancel timers, their own included.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/timer/TimeMode.h"
#include "engine/tween/TargetRef.h"

namespace engine {

using TimerId = std::uint64_t;  // 0 is never a timer

class Timers : public WorldService {
 public:
  TimerId After(double seconds, std::function<void()> f, TargetRef owner = {}, TimeMode mode = TimeMode::Scaled);
  // Fires every `interval` seconds (at least 1 ms) until cancelled.
  TimerId Repeat(double interval, std::function<void()> f, TargetRef owner = {},
                 TimeMode mode = TimeMode::Scaled);
  bool Cancel(TimerId id);
  int CancelAll(const void* owner);
  bool IsPending(TimerId id) const;
  // Seconds until the timer fires next, or -1 when it is not pending.
  double Remaining(TimerId id) const;
  int PendingCount() const;

  // Before the tween manager (phase 100): a tween started by a timer runs in
  // the same frame.
  int Phase() const override { return 90; }
  void Update(World& world) override;
  void OnNodeDestroyed(Node& node) override;

 private:
  struct Timer {
    TimerId id = 0;
    double due = 0;
    double interval = 0;  // 0: once
    TimeMode mode = TimeMode::Scaled;
    TargetRef owner;
    std::function<void()> f;
    std::uint64_t armedAt = 0;  // update count at creation
    bool cancelled = false;
  };
  TimerId Add(double seconds, double interval, std::function<void()> f, TargetRef owner, TimeMode mode);
  const Timer* Find(TimerId id) const;
  double Now(TimeMode mode) const { return mode == TimeMode::Unscaled ? unscaledNow_ : scaledNow_; }

  std::vector<std::unique_ptr<Timer>> timers_;
  double scaledNow_ = 0, unscaledNow_ = 0;
  std::uint64_t updates_ = 0;
  TimerId nextId_ = 1;
};

}  // namespace engine
