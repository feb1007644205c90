#pragma once
// A random player for soak runs: it plays the page through the driver with
// legal and illegal drags, taps, stock deals, undos and hints, and checks after
// every step that each of the 104 cards lies in exactly one list. Every step
// whose outcome the rules can tell (a legal drag, a tap, a deal, an undo, a
// pause, a turn) is also made on a TableModel taken from the page before it;
// once the table has settled, the page must show the model's cards, score,
// move count and undo list.
#include <functional>
#include <random>
#include <string>

namespace game {

class GameDriver;
class NewGamePage;
class TableModel;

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
  // What differs between the page and the model ("" when nothing).
  static std::string Differences(const TableModel& model, const NewGamePage& page);
  int Random(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  GameDriver& driver_;
  std::mt19937 rng_;
};

}  // namespace game
