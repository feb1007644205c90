#include <chrono>
#include <cstdio>

#include "PageFixture.h"
#include "game/GameBot.h"

namespace game {
namespace {

using test::PageFixture;

class BotSoak : public PageFixture {
 protected:
  // Plays `games` random games in frames of 0.05 s and prints the rate.
  void Soak(int games, int steps, unsigned seed) {
    GameDriver fast(*world, [this](int frames) {
      for (int i = 0; i < frames; ++i) world->Tick(0.05f);
    });
    GameBot bot(fast, seed);
    const auto t0 = std::chrono::steady_clock::now();
    const BotReport r = bot.Play(games, steps);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("bot: %d games, %d steps, %d wins, %d losses, %.1f games/s\n", r.games, r.steps, r.wins, r.losses,
                r.games / s);
    EXPECT_TRUE(r.failure.empty()) << r.failure;
    EXPECT_EQ(r.games, games);
  }
};

// Random play through pointer events: no sequence may lose or duplicate a card.
TEST_F(BotSoak, RandomPlayKeepsEveryCardInOneList) { Soak(60, 40, 20261222); }

TEST_F(BotSoak, DISABLED_BotSoak1000) { Soak(1000, 40, 7); }

}  // namespace
}  // namespace game
