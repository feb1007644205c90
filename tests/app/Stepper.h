#pragma once
// A component that calls `step(frame)` from its Update, once per world step,
// counting frames from 0: tests act at a chosen frame of a running program.
#include <functional>
#include <utility>

#include "engine/core/Component.h"

namespace test {

class Stepper : public engine::Component {
 public:
  explicit Stepper(std::function<void(int)> step) : step_(std::move(step)) {}
  void Update() override { step_(frame_++); }

 private:
  std::function<void(int)> step_;
  int frame_ = 0;
};

}  // namespace test
