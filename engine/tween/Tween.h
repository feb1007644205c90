#pragma once
// Tweens: values of scene objects animated over time.
//
// Starting a tween
//   Every tween lives in the world's TweenManager (a WorldService; register it
//   once with world.EmplaceService<TweenManager>()). Its factories start a tween
//   and hand back a TweenHandle for fluent set-up:
//
//     auto& tweens = world.Service<TweenManager>();
//     tweens.MoveLocal(card, {120, -40, 0}, 0.3f)
//         .SetDelay(0.1f).SetEase(Ease::OutQuad).SetUpdate(true)   // unscaled time
//         .OnComplete([this] { Settle(); });
//     tweens.Fade(image, 0.f, 0.25f);
//     tweens.Float(image, [image] { return image->Fill(); },
//                  [image](float v) { image->SetFill(v); }, 1.f, 0.5f);
//     tweens.DelayedCall(0.2f, [this] { Collect(); }, this);   // owned timer
//
//   Factories: MoveLocal / MoveLocalX|Y|Z, Move / MoveX|Y (world space),
//   MoveAnchored / MoveAnchoredX|Y (layout rectangle), Scale (vector or
//   uniform) / ScaleX|Y|Z, RotateZ (local degrees; the raw angle is interpolated,
//   so turns beyond 360 are allowed), Fade / ColorTo of an engine::Graphic,
//   Float / Vector (getter and setter bound to a target), PathLocal / Path
//   (through points from the present position, Linear or CatmullRom with 10
//   samples a segment, constant speed), JumpLocal / Jump (hops of a given height
//   while travelling to a point), DelayedCall and CreateSequence.
//
// Timing
//   A tween created before the manager's update of a frame is advanced by that
//   frame's delta in that update; one created during the update (from another
//   tween's callback) starts with the next frame. Start values are read when the
//   delay has run out, just before OnStart, so a tween chained after another
//   starts from where the first one ended. Time left over at the end of a pass
//   or a sequence step carries into the next one: timings are exact at any
//   frame rate. Scaled tweens stop while the clock's time scale is 0;
//   SetUpdate(true) (TimeMode::Unscaled) runs them on real frame time.
//
// Loops
//   SetLoops(n, type): n passes (-1 forever). Restart jumps back to the start,
//   Yoyo plays every second pass backwards (so an even count ends at the start),
//   Incremental adds the change of one pass at each pass.
//
// Ending
//   A tween ends by running out (OnComplete fires once), by Kill() (no callback),
//   or by Complete() (OnStart if it had not fired yet, the values jump to the
//   end, OnComplete). Complete() of an endless tween ends its present pass.
//   A tween whose target (node or component) is gone dies quietly: nothing is
//   written and no callback runs. TweenManager::Kill / Complete / IsTweening /
//   TweensOf find the tweens of a target (the node or component passed to the
//   factory, or set with SetTarget); tweens nested in a sequence are reached
//   through their sequence only.
//
// Sequences
//   CreateSequence() gives a SequenceHandle: Append (after everything so far),
//   Join (with the last appended or inserted item), Insert (at a time),
//   AppendInterval, AppendCallback, InsertCallback. A nested tween keeps its own
//   delay, ease and loops (endless loops become one pass) but runs on its
//   sequence's clock; set it up before adding it, and add it in the frame it
//   was made. Sequences loop with Restart only; their ease is linear. Items due
//   in the same frame run in time order, ties in the order they were added.
//   Give a sequence a target (SetTarget) to have TweenManager::Complete(node)
//   and friends find it.
//
// Handles
//   A TweenHandle holds a weak reference: it can be copied and kept, and every
//   call on it after the tween ended does nothing. Callbacks may start, kill or
//   complete any tween, their own included.
#include <functional>
#include <memory>

#include "engine/timer/TimeMode.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TargetRef.h"

namespace engine {

enum class LoopType { Restart, Yoyo, Incremental };

class Sequence;
class TweenManager;

// One animation. Subclasses supply start-value capture and the write at a
// given progress; the base owns timing, loops, callbacks and the target check.
class Tween {
 public:
  virtual ~Tween() = default;

  // Delay plus every pass; infinity for endless loops.
  double FullDuration() const;
  bool IsActive() const { return !killed_ && !completed_; }
  const TargetRef& Target() const { return target_; }

 protected:
  friend class TweenHandle;
  friend class SequenceHandle;
  friend class Sequence;
  friend class TweenManager;

  // Reads start values (after the delay, before OnStart).
  virtual void Startup() {}
  // Writes the value at eased progress `eased` (raw linear progress `raw`) of
  // pass `cycle` (0 unless the loops are incremental).
  virtual void Apply(float eased, float raw, int cycle) {}
  // Called once at the end, before OnComplete.
  virtual void Finished() {}
  // Moves to time `t` from the tween's own start (delay included), firing the
  // callbacks that moving forward reaches.
  virtual void Goto(double t);
  // Back to the start of its first pass, for a looping parent sequence.
  virtual void Rewind();

  struct PassPosition {
    long long cycle = 0;  // index of the pass
    double frac = 0;      // 0..1 within the pass, before any yoyo reversal
    bool done = false;    // at or past the end of the last pass
  };
  static PassPosition Locate(double local, double duration, int loops);

  // Advances a top-level tween by dt and finishes it at the end.
  void Advance(double dt);
  void CompleteNow();
  void Fire(const std::function<void()>& f);
  bool TargetGone();

  double delay_ = 0;
  double duration_ = 0;  // one pass
  Ease ease_ = kDefaultEase;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  TimeMode timeMode_ = TimeMode::Scaled;
  bool relative_ = false;
  TargetRef target_;
  std::function<void()> onStart_, onUpdate_, onComplete_;

  double elapsed_ = 0;
  bool startupDone_ = false;
  bool started_ = false;
  bool completed_ = false;
  bool killed_ = false;
  bool paused_ = false;
  bool nested_ = false;
};

// Fluent, weakly held reference to a tween.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::weak_ptr<Tween> tween) : tween_(std::move(tween)) {}

  TweenHandle& SetDelay(float seconds);
  TweenHandle& SetEase(Ease ease);
  TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
  // true: unscaled real time, false: the game's scaled time.
  TweenHandle& SetUpdate(bool unscaled);
  TweenHandle& SetUpdate(TimeMode mode);
  // The end value is an offset from the start value.
  TweenHandle& SetRelative(bool relative = true);
  // Owner for lookups and lifetime (DelayedCall, Float, sequences).
  TweenHandle& SetTarget(TargetRef target);
  TweenHandle& OnStart(std::function<void()> f);
  TweenHandle& OnUpdate(std::function<void()> f);
  TweenHandle& OnComplete(std::function<void()> f);

  void Kill(bool complete = false);
  void Complete();
  void Pause();
  void Play();

  // Not yet ended (waiting in its delay counts).
  bool IsActive() const;
  // Active and not paused.
  bool IsPlaying() const;
  // Seconds run so far, delay included.
  double Elapsed() const;
  float Duration() const;
  bool Valid() const { return !tween_.expired(); }

 protected:
  friend class SequenceHandle;
  std::shared_ptr<Tween> Lock() const { return tween_.lock(); }
  std::weak_ptr<Tween> tween_;
};

class SequenceHandle : public TweenHandle {
 public:
  SequenceHandle() = default;
  explicit SequenceHandle(std::weak_ptr<Tween> sequence) : TweenHandle(std::move(sequence)) {}

  SequenceHandle& Append(const TweenHandle& tween);
  SequenceHandle& Join(const TweenHandle& tween);
  SequenceHandle& Insert(float atTime, const TweenHandle& tween);
  SequenceHandle& AppendInterval(float seconds);
  SequenceHandle& AppendCallback(std::function<void()> f);
  SequenceHandle& InsertCallback(float atTime, std::function<void()> f);

 private:
  friend class TweenManager;
  Sequence* Get() const;
  std::shared_ptr<Tween> Take(const TweenHandle& tween) const;
};

}  // namespace engine
