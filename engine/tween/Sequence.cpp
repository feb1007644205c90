/*
 * Plays child tweens and callbacks along one time line. The adding methods place items through
 * Add, which grows duration_, until the first start closes the list. From then on Goto turns outer
 * time into a pass and a position, StepTo walks there event by event, and GotoAll brings the items
 * to each stop. User callbacks may kill or complete the sequence midway, so those flags are
 * checked again after each step that can run one.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

bool Sequence::CanAdd() const {
  if (startupDone_ || started_ || killed_) {
    Log::Warning("tween: items cannot be added to a sequence that has started");
    return false;
  }
  return true;
}

void Sequence::Add(Item item) {
  if (item.tween) {
    Tween& t = *item.tween;
    if (t.nested_) {
      Log::Warning("tween: a tween can belong to one sequence only");
      return;
    }
    t.nested_ = true;
    if (t.loops_ < 0) {
      Log::Warning("tween: endless loops inside a sequence play once");
      t.loops_ = 1;
    }
  }
  // The length is the furthest end, not a sum: with duration_ 2, a 3 s tween inserted at 1 makes
  // it 4. Append then continues at 4, and Join at 1.
  const double end = item.at + (item.tween ? item.tween->FullDuration() : 0.0);
  duration_ = std::max(duration_, end);
  lastStart_ = item.at;
  items_.push_back(std::move(item));
}

void Sequence::Append(std::shared_ptr<Tween> tween) {
  if (!CanAdd() || !tween) return;
  Add({duration_, std::move(tween), nullptr});
}

void Sequence::Join(std::shared_ptr<Tween> tween) {
  if (!CanAdd() || !tween) return;
  Add({lastStart_, std::move(tween), nullptr});
}

void Sequence::Insert(double at, std::shared_ptr<Tween> tween) {
  if (!CanAdd() || !tween) return;
  Add({std::max(0.0, at), std::move(tween), nullptr});
}

void Sequence::AppendInterval(double seconds) {
  if (!CanAdd()) return;
  duration_ += std::max(0.0, seconds);
}

void Sequence::AppendCallback(std::function<void()> f) {
  if (!CanAdd()) return;
  Add({duration_, nullptr, std::move(f)});
}

void Sequence::InsertCallback(double at, std::function<void()> f) {
  if (!CanAdd()) return;
  const double keep = lastStart_;
  Add({std::max(0.0, at), nullptr, std::move(f)});
  lastStart_ = keep;  // Join follows the last tween, not a callback
}

void Sequence::GotoAll(double pos) {
  for (size_t i = 0; i < items_.size(); ++i) {
    Item& it = items_[i];
    if (it.tween) {
      const double local = pos - it.at;
      if (local >= -kTimeEpsilon) it.tween->Goto(std::max(0.0, local));
    } else if (!it.fired && pos + kTimeEpsilon >= it.at) {
      // Set before the call; the callback stays spent until a rewind clears the flag.
      it.fired = true;
      Fire(it.callback);
    }
    if (killed_ || completed_) return;
  }
}

// Going from 0 to 1 with a tween starting at 0.2 and a callback at 0.5 stops at 0.2, 0.5 and 1.
// Moving backwards is a single jump without stops.
void Sequence::StepTo(double pos) {
  if (pos < position_) {
    GotoAll(pos);
    position_ = pos;
    return;
  }
  for (;;) {
    double next = pos;
    const auto consider = [&](double e) {
      // Strictly later than position_, so each stop advances and the loop ends.
      if (e > position_ && e < next) next = e;
    };
    for (const Item& it : items_) {
      if (it.tween) {
        if (it.tween->killed_) continue;
        consider(it.at + it.tween->delay_);
        consider(it.at + it.tween->FullDuration());
      } else if (!it.fired) {
        consider(it.at);
      }
    }
    if (next >= pos) break;
    GotoAll(next);
    position_ = next;
    if (killed_ || completed_) return;
  }
  GotoAll(pos);
  position_ = pos;
}

// Runs last to first, so the earliest added tween is rewound last. started_ stays set, so
// replaying does not fire onStart_ again.
void Sequence::Rewind() {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    if (it->tween) it->tween->Rewind();
    it->fired = false;
  }
  position_ = 0;
  cycle_ = 0;
  completed_ = false;
}

void Sequence::Goto(double t) {
  if (killed_ || TargetGone()) return;
  if (completed_ && t + kTimeEpsilon >= FullDuration()) return;
  if (t + kTimeEpsilon < delay_) return;
  if (!started_) {
    // Set before onStart_ runs, so that callback can no longer add items.
    startupDone_ = started_ = true;
    Fire(onStart_);
    if (killed_ || completed_ || TargetGone()) return;
  }
  const double local = std::max(0.0, t - delay_);
  const PassPosition p = Locate(local, duration_, loops_);
  if (p.cycle > cycle_) {
    // Finish the present pass, then start over (passes skipped whole by a
    // very long frame are not replayed).
    StepTo(duration_);
    if (killed_ || completed_) return;
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
      if (it->tween) it->tween->Rewind();
      it->fired = false;
    }
    position_ = 0;
    // Not Rewind(), which would reset the pass count to 0.
    cycle_ = p.cycle;
  }
  // With delay 1, duration 2 and t = 4.5, local is 3.5; in cycle 1 that is position 1.5. A
  // finished sequence rests at the end of its pass, not at the start of another.
  const double pos = p.done ? duration_ : std::clamp(local - static_cast<double>(p.cycle) * duration_, 0.0, duration_);
  StepTo(pos);
  if (killed_ || completed_) return;
  Fire(onUpdate_);
  if (killed_ || completed_) return;
  if (p.done) {
    completed_ = true;
    Fire(onComplete_);
  }
}

}  // namespace engine
