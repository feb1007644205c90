/*
 * Reads the clock and the battery afresh on each call and draws random integers, from the engine's
 * generator when the world has one, else from one created on first use and kept in the world, so
 * that its sequence carries on between calls.
 */
#include "game/DeviceIndicators.h"

#include <chrono>
#include <ctime>
#include <random>

#include "engine/platform/Device.h"
#include "engine/platform/Random.h"

namespace game {

namespace {
class GameRandom : public engine::WorldService {
 public:
  GameRandom() : rng_(std::random_device{}()) {}
  int Next(int lo, int hi) {
    // The distribution is undefined for an empty range, so lo is returned; otherwise hi itself is
    // never drawn: Next(0, 3) gives 0, 1 or 2.
    if (hi <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi - 1)(rng_);
  }
  void Seed(unsigned s) { rng_.seed(s); }

 private:
  std::mt19937 rng_;
};

GameRandom& RandomOf(engine::World& world) {
  if (auto* r = world.FindService<GameRandom>()) return *r;
  return *world.EmplaceService<GameRandom>();
}
}  // namespace

std::string LocalTimeText() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  // Five characters and the terminator fit.
  char buf[8];
  std::strftime(buf, sizeof buf, "%H:%M", &local);
  return buf;
}

BatteryState ReadBattery(engine::World& world) {
  auto* device = world.FindService<engine::Device>();
  if (!device) return {};
  const engine::PowerInfo power = device->Power();
  return {power.level, power.status == engine::BatteryStatus::Charging};
}

int UniformRandom(engine::World& world, int lo, int hi) {
  if (hi <= lo) return lo;
  if (auto* platform = world.FindService<engine::Random>()) return platform->Range(lo, hi);
  return RandomOf(world).Next(lo, hi);
}

void SeedGameRandom(engine::World& world, unsigned seed) {
  if (auto* platform = world.FindService<engine::Random>()) platform->Seed(seed);
  // UniformRandom chooses its generator at each call, so both are seeded.
  RandomOf(world).Seed(seed);
}

}  // namespace game
