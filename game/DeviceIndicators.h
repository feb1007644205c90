#pragma once
// The platform values the table shows or draws on: the local time of day,
// the battery, and the uniform random integers of the deals.
#include <string>

#include "engine/core/World.h"

namespace game {

// "HH:mm" of the local time.
std::string LocalTimeText();

struct BatteryState {
  float level = -1;  // 0..1, -1 when the platform reports none
  bool charging = false;
};
BatteryState ReadBattery(engine::World& world);

// Uniform integer in [lo, hi): the platform's generator when the world has
// one, else a generator of the world's own seeded from the system.
int UniformRandom(engine::World& world, int lo, int hi);
// Tests: a fixed sequence from now on.
void SeedGameRandom(engine::World& world, unsigned seed);

}  // namespace game
