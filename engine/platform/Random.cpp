#include "engine/platform/Random.h"

namespace engine {

Random::Random() {
  std::random_device device;
  std::seed_seq seq{device(), device(), device(), device()};
  engine_.seed(seq);
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // 64-bit arithmetic: max - min may not fit an int.
  std::uniform_int_distribution<std::int64_t> d(min, static_cast<std::int64_t>(max) - 1);
  return static_cast<int>(d(engine_));
}

float Random::Range(float min, float max) {
  // A grid of 2^24 + 1 points from min to max, ends included.
  constexpr std::uint32_t kSteps = 1u << 24;
  std::uniform_int_distribution<std::uint32_t> d(0, kSteps);
  const double t = static_cast<double>(d(engine_)) / kSteps;
  if (t >= 1.0) return max;
  return static_cast<float>(min + (static_cast<double>(max) - min) * t);
}

}  // namespace engine
