#pragma once
// The frame clock. The window loop and the tests both advance it by hand with
// Step(), so every timed behaviour is deterministic. Scaled time stops while
// TimeScale is 0; unscaled time always runs.
#include <cstdint>

namespace engine {

class Clock {
 public:
  void Step(float unscaledDt) {
    if (unscaledDt < 0) unscaledDt = 0;
    unscaledDelta_ = unscaledDt;
    delta_ = unscaledDt * timeScale_;
    unscaledTime_ += unscaledDt;
    time_ += delta_;
    ++frameCount_;
  }
  float DeltaTime() const { return delta_; }
  float UnscaledDeltaTime() const { return unscaledDelta_; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  double Time() const { return time_; }
  double UnscaledTime() const { return unscaledTime_; }
  // Seconds since the program started; advances with unscaled frames.
  double RealtimeSinceStartup() const { return unscaledTime_; }
  std::uint64_t FrameCount() const { return frameCount_; }

 private:
  float delta_ = 0, unscaledDelta_ = 0, timeScale_ = 1;
  double time_ = 0, unscaledTime_ = 0;
  std::uint64_t frameCount_ = 0;
};

}  // namespace engine
