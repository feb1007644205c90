#pragma once
// The game's one uniform random generator, a WorldService.
//
//   Random& rng = world.Service<Random>();
//   int i = rng.Range(0, 100);        // 0..99: [min, max); min when max <= min
//   float f = rng.Range(0.5f, 2.0f);  // [min, max], both ends reachable
//
// Play seeds it from the system's entropy source; tests construct it with a
// seed (or call Seed) to get a repeatable sequence.
#include <cstdint>
#include <random>

#include "engine/core/World.h"

namespace engine {

class Random : public WorldService {
 public:
  Random();
  explicit Random(std::uint64_t seed) : engine_(seed) {}

  void Seed(std::uint64_t seed) { engine_.seed(seed); }
  int Range(int min, int max);
  float Range(float min, float max);
  // A real in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace engine
