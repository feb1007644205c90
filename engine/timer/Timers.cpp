/*
 * Keeps timers in one list and fires them from Update, against two running clocks that Update
 * alone advances. After and Repeat both go through Add, which turns a wait into an absolute due
 * time on the chosen clock. Cancelling only sets a flag that lookups and the firing loop skip; the
 * entries are erased at the end of Update.
 */
#include "engine/timer/Timers.h"

#include <algorithm>

namespace engine {

namespace {
constexpr double kMinInterval = 0.001;
constexpr int kMaxFiresPerUpdate = 10000;  // guards against a repeat storm after a huge frame
}  // namespace

TimerId Timers::Add(double seconds, double interval, std::function<void()> f, TargetRef owner, TimeMode mode) {
  auto t = std::make_unique<Timer>();
  t->id = nextId_++;
  t->due = Now(mode) + std::max(0.0, seconds);
  t->interval = interval;
  t->mode = mode;
  t->owner = owner;
  t->f = std::move(f);
  // Update raises updates_ before it scans, so a timer added by a callback has armedAt equal to
  // updates_ and sits out the rest of that frame.
  t->armedAt = updates_;
  const TimerId id = t->id;
  timers_.push_back(std::move(t));
  return id;
}

TimerId Timers::After(double seconds, std::function<void()> f, TargetRef owner, TimeMode mode) {
  return Add(seconds, 0, std::move(f), owner, mode);
}

TimerId Timers::Repeat(double interval, std::function<void()> f, TargetRef owner, TimeMode mode) {
  interval = std::max(interval, kMinInterval);
  return Add(interval, interval, std::move(f), owner, mode);
}

const Timers::Timer* Timers::Find(TimerId id) const {
  for (const auto& t : timers_)
    if (t->id == id) return t->cancelled ? nullptr : t.get();
  return nullptr;
}

bool Timers::Cancel(TimerId id) {
  for (auto& t : timers_)
    if (t->id == id && !t->cancelled) {
      t->cancelled = true;
      return true;
    }
  return false;
}

int Timers::CancelAll(const void* owner) {
  // Ownerless timers have a null Id, so a null argument would otherwise cancel them all.
  if (!owner) return 0;
  int n = 0;
  for (auto& t : timers_)
    if (!t->cancelled && t->owner.Id() == owner) {
      t->cancelled = true;
      ++n;
    }
  return n;
}

bool Timers::IsPending(TimerId id) const {
  const Timer* t = Find(id);
  return t && t->owner.Alive();
}

double Timers::Remaining(TimerId id) const {
  const Timer* t = Find(id);
  if (!t || !t->owner.Alive()) return -1;
  return std::max(0.0, t->due - Now(t->mode));
}

int Timers::PendingCount() const {
  int n = 0;
  for (const auto& t : timers_)
    if (!t->cancelled && t->owner.Alive()) ++n;
  return n;
}

void Timers::Update(World& world) {
  const Clock& clock = world.GetClock();
  scaledNow_ += clock.DeltaTime();
  unscaledNow_ += clock.UnscaledDeltaTime();
  ++updates_;
  for (int fires = 0; fires < kMaxFiresPerUpdate; ++fires) {
    // The timer that fell due earliest (relative to its own clock), ties by id.
    Timer* next = nullptr;
    double nextLate = 0;
    for (auto& p : timers_) {
      Timer* t = p.get();
      if (t->cancelled || t->armedAt >= updates_) continue;
      // Negative when overdue. A 0.2 s repeat after a 0.5 s frame reads -0.3, then -0.1, then 0.1:
      // two fires.
      const double late = t->due - Now(t->mode);
      if (late > kTimeEpsilon) continue;
      if (!next || late < nextLate || (late == nextLate && t->id < next->id)) {
        next = t;
        nextLate = late;
      }
    }
    if (!next) break;
    if (!next->owner.Alive()) {
      next->cancelled = true;
      continue;
    }
    // Timer objects stay put until the sweep below, so `next` survives timers
    // added or cancelled by its own callback.
    if (next->interval > 0) next->due += next->interval;
    else next->cancelled = true;
    // Rescheduled or cancelled before the call, so inside its own callback a one-shot is no longer
    // pending and a repeat reports its next due time.
    if (next->f) next->f();
  }
  std::erase_if(timers_, [](const std::unique_ptr<Timer>& t) { return t->cancelled; });
}

void Timers::OnNodeDestroyed(Node& node) {
  // Also catches timers owned by a component that sat on this node.
  for (auto& t : timers_)
    if (!t->cancelled && t->owner.OwnerNode() == &node) t->cancelled = true;
}

}  // namespace engine
