/*
 * Moves one tween along its time line and lets handles set it up and end it. Advance adds frame
 * time and passes the total to Goto, which waits out the delay, captures start values once, finds
 * the pass with Locate, writes the value and fires callbacks. CompleteNow takes the same route
 * with the end time. Ending a tween only sets flags; the manager drops it from its lists later.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/tween/Sequence.h"

namespace engine {

// Maps time after the delay to a pass and a fraction of it. With duration 0.5 and 3 loops, local
// 1.2 gives floor(2.4) = 2 and (1.2 - 1.0) / 0.5 = 0.4. Local 1.5 gives cycle 2 with frac 1, not
// cycle 3 with frac 0, so the last write lands on the end of the last pass.
Tween::PassPosition Tween::Locate(double local, double duration, int loops) {
  PassPosition p;
  if (duration <= 0) {
    p.cycle = loops > 0 ? loops - 1 : 0;
    p.frac = 1;
    p.done = true;
    return p;
  }
  if (loops >= 0 && local + kTimeEpsilon >= duration * loops) {
    p.cycle = loops - 1;
    p.frac = 1;
    p.done = true;
    return p;
  }
  p.cycle = static_cast<long long>(std::floor(local / duration));
  p.frac = (local - static_cast<double>(p.cycle) * duration) / duration;
  if (p.frac >= 1) {  // rounding at a pass boundary
    ++p.cycle;
    p.frac = 0;
  }
  return p;
}

double Tween::FullDuration() const {
  if (loops_ < 0) return std::numeric_limits<double>::infinity();
  return delay_ + duration_ * loops_;
}

void Tween::Fire(const std::function<void()>& f) {
  if (f) f();
}

bool Tween::TargetGone() {
  if (target_.IsSet() && !target_.Alive()) {
    killed_ = true;
    return true;
  }
  return false;
}

void Tween::Goto(double t) {
  if (killed_ || TargetGone()) return;
  if (completed_ && t + kTimeEpsilon >= FullDuration()) return;
  if (t + kTimeEpsilon < delay_) return;
  // The flag outlives Rewind, so a repeat run keeps the first start values and a relative end is
  // not added twice.
  if (!startupDone_) {
    startupDone_ = true;
    Startup();
  }
  if (!started_) {
    started_ = true;
    Fire(onStart_);
    // The callback may have ended this tween or destroyed its target, so check again before
    // writing.
    if (killed_ || completed_ || TargetGone()) return;
  }
  // t may lie up to kTimeEpsilon short of the delay, hence the clamp to 0.
  const PassPosition pos = Locate(std::max(0.0, t - delay_), duration_, loops_);
  const bool reversed = loopType_ == LoopType::Yoyo && (pos.cycle % 2) == 1;
  // Reversing before easing makes the way back retrace the same eased values.
  const float raw = static_cast<float>(reversed ? 1 - pos.frac : pos.frac);
  const int cycle = loopType_ == LoopType::Incremental ? static_cast<int>(pos.cycle) : 0;
  Apply(Evaluate(ease_, raw), raw, cycle);
  Fire(onUpdate_);
  if (killed_ || completed_) return;
  if (pos.done && !completed_) {
    // Set before the callbacks, so a Complete call from inside them returns at once.
    completed_ = true;
    Finished();
    if (killed_) return;
    Fire(onComplete_);
  }
}

// Leaves started_ set, so onStart_ does not fire again on the next run. Before start-up there is
// no captured value to write back.
void Tween::Rewind() {
  if (startupDone_ && !killed_ && !TargetGone()) Apply(0, 0, 0);
  completed_ = false;
}

void Tween::Advance(double dt) {
  elapsed_ += dt;
  Goto(elapsed_);
  if (completed_) killed_ = true;
}

void Tween::CompleteNow() {
  if (killed_ || completed_) return;
  if (TargetGone()) return;
  if (loops_ < 0) {
    // An endless tween ends with its present pass.
    const double local = elapsed_ - delay_;
    // With duration 0.5 and local 1.2 this gives 2 + 1 = 3 passes, ending at 1.5.
    loops_ = duration_ > 0 && local > 0 ? static_cast<int>(std::floor(local / duration_)) + 1 : 1;
  }
  elapsed_ = FullDuration();
  Goto(elapsed_);
  // A nested tween is not killed, because Goto and Rewind ignore a killed one and a looping
  // sequence needs both.
  if (!nested_) killed_ = true;
}

// ---- TweenHandle ----

TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (auto t = Lock()) t->delay_ = seconds > 0 ? seconds : 0;
  return *this;
}
TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (auto t = Lock()) t->ease_ = ease;
  return *this;
}
TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
  if (auto t = Lock()) {
    t->loops_ = count == 0 ? 1 : (count < 0 ? -1 : count);
    // Locate reports a zero-length pass as done at once, so endless repeats of it become one pass.
    // Sequences are exempt: CreateSequence gives them no duration.
    if (t->loops_ < 0 && t->duration_ <= 0 && !dynamic_cast<Sequence*>(t.get())) t->loops_ = 1;
    t->loopType_ = type;
  }
  return *this;
}
TweenHandle& TweenHandle::SetUpdate(bool unscaled) {
  return SetUpdate(unscaled ? TimeMode::Unscaled : TimeMode::Scaled);
}
TweenHandle& TweenHandle::SetUpdate(TimeMode mode) {
  if (auto t = Lock()) t->timeMode_ = mode;
  return *this;
}
TweenHandle& TweenHandle::SetRelative(bool relative) {
  if (auto t = Lock()) {
    if (t->startupDone_) Log::Warning("tween: SetRelative after start has no effect");
    t->relative_ = relative;
  }
  return *this;
}
TweenHandle& TweenHandle::SetTarget(TargetRef target) {
  if (auto t = Lock()) t->target_ = target;
  return *this;
}
TweenHandle& TweenHandle::OnStart(std::function<void()> f) {
  if (auto t = Lock()) t->onStart_ = std::move(f);
  return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void()> f) {
  if (auto t = Lock()) t->onUpdate_ = std::move(f);
  return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> f) {
  if (auto t = Lock()) t->onComplete_ = std::move(f);
  return *this;
}

void TweenHandle::Kill(bool complete) {
  // This shared_ptr keeps the tween alive while CompleteNow runs callbacks.
  auto t = Lock();
  if (!t) return;
  if (complete) t->CompleteNow();
  else t->killed_ = true;
}
void TweenHandle::Complete() {
  if (auto t = Lock()) t->CompleteNow();
}
void TweenHandle::Pause() {
  if (auto t = Lock()) t->paused_ = true;
}
void TweenHandle::Play() {
  if (auto t = Lock()) t->paused_ = false;
}
bool TweenHandle::IsActive() const {
  auto t = Lock();
  // A tween whose target has gone counts as ended even before Goto notices and marks it.
  return t && t->IsActive() && !(t->target_.IsSet() && !t->target_.Alive());
}
bool TweenHandle::IsPlaying() const {
  auto t = Lock();
  return IsActive() && !t->paused_;
}
double TweenHandle::Elapsed() const {
  auto t = Lock();
  return t ? t->elapsed_ : 0;
}
float TweenHandle::Duration() const {
  auto t = Lock();
  return t ? static_cast<float>(t->duration_) : 0.f;
}

// ---- SequenceHandle ----

Sequence* SequenceHandle::Get() const { return static_cast<Sequence*>(tween_.lock().get()); }

std::shared_ptr<Tween> SequenceHandle::Take(const TweenHandle& tween) const {
  auto t = tween.Lock();
  if (!t) return nullptr;
  if (t.get() == tween_.lock().get()) {
    Log::Warning("tween: a sequence cannot contain itself");
    return nullptr;
  }
  return t;
}

SequenceHandle& SequenceHandle::Append(const TweenHandle& tween) {
  if (Sequence* s = Get())
    if (auto t = Take(tween)) s->Append(std::move(t));
  return *this;
}
SequenceHandle& SequenceHandle::Join(const TweenHandle& tween) {
  if (Sequence* s = Get())
    if (auto t = Take(tween)) s->Join(std::move(t));
  return *this;
}
SequenceHandle& SequenceHandle::Insert(float atTime, const TweenHandle& tween) {
  if (Sequence* s = Get())
    if (auto t = Take(tween)) s->Insert(atTime, std::move(t));
  return *this;
}
SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
  if (Sequence* s = Get()) s->AppendInterval(seconds);
  return *this;
}
SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> f) {
  if (Sequence* s = Get()) s->AppendCallback(std::move(f));
  return *this;
}
SequenceHandle& SequenceHandle::InsertCallback(float atTime, std::function<void()> f) {
  if (Sequence* s = Get()) s->InsertCallback(atTime, std::move(f));
  return *this;
}

}  // namespace engine
