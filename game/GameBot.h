#pragma once
// A random player for soak runs: it plays the page through the driver with
// legal and illegal drags, taps, stock deals, undos and hints, and checks after
// every step that each of the 104 cards lies in exactly one list.
#include <functional>
#include <random>
#include <string>

namespace game {

class GameDriver;

struct BotReport {
  int games = 0;
  int steps = 0;
  int wins = 0;
  int losses = 0;
  int removals = 0;
  std::string failure;  // empty when every check held
};

class GameBot {
 public:
  GameBot(GameDriver& driver, unsigned seed) : driver_(driver), rng_(seed) {}
  // Plays `games` games of at most `maxSteps` steps each.
  BotReport Play(int games, int maxSteps);

 private:
  bool Step(BotReport& report);
  int Random(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  GameDriver& driver_;
  std::mt19937 rng_;
};

}  // namespace game
