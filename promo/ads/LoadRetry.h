#pragma once
// The pause before an ad unit that failed to load is asked again: kFirstSeconds
// after the first failure, twice the last pause after each further one, at most
// kMaxSeconds; a load that succeeds starts the pauses over.
//
//   retry.Failed();                 // from the unit's load-failure event
//   if (retry.Due(dt)) unit.Load();  // once a frame
namespace promo {

struct LoadRetry {
  static constexpr float kFirstSeconds = 2;
  static constexpr float kMaxSeconds = 64;

  float left = -1;  // seconds to the retry; below 0 none is pending
  float pause = kFirstSeconds;

  void Failed() {
    left = pause;
    pause = pause * 2 > kMaxSeconds ? kMaxSeconds : pause * 2;
  }
  void Loaded() { left = -1, pause = kFirstSeconds; }
  // A request made for another reason takes the place of the pending one.
  void Cancel() { left = -1; }
  bool Pending() const { return left >= 0; }
  // Counts down; true once, when the retry is due.
  bool Due(float dt) {
    if (left < 0) return false;
    left -= dt;
    if (left > 0) return false;
    left = -1;
    return true;
  }
};

}  // namespace promo
