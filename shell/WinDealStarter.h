#pragma once
// Starts a recorded winnable deal. Until the deal server is reachable the
// deals come from the packaged ones ("Data/<suits>/<n>" for the chosen suit
// count).
#include <string>

namespace engine {
class World;
}

namespace shell {

struct WinDealStarter {
  // Packaged deals of a suit count.
  static int PackagedDeals(int mode);
  // Sets up GameData for the deal text `dealText` of `mode` suits (an empty or
  // unreadable text deals a random game) and starts it on the game page.
  static bool PlayWinDeal(engine::World& world, const std::string& dealText, bool showAd = true, int mode = 1);
  // A packaged deal picked at random.
  static bool StartWinDealGame(engine::World& world, bool showAd = true);
};

}  // namespace shell
