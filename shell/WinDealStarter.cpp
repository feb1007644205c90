/*
 * Sets up a game from a recorded deal and starts it on the open game page. StartWinDealGame picks
 * a packaged deal for the player's suit count, loads its text and passes it to PlayWinDeal, which
 * parses the text and falls back to a random game when it can't be used. Both return true only
 * when the recorded deal is the one started.
 */
#include "shell/WinDealStarter.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Random.h"
#include "engine/resources/Resources.h"
#include "game/NewGamePage.h"
#include "profile/AppConfig.h"
#include "profile/CommonSetting.h"
#include "profile/GameData.h"
#include "profile/GameDataText.h"
#include "profile/PlayerData.h"

namespace shell {

bool WinDealStarter::PlayWinDeal(engine::World& world, const std::string& dealText, bool showAd, int mode) {
  game::NewGamePage* page = game::NewGamePage::Instance();
  if (!page) return false;
  auto& data = profile::GameData::Instance();
  data.cardMode = mode;
  data.DailyChallenge = false;
  data.Intial();
  data.IsRestart = false;
  page->WinningDeal = true;
  profile::PlayerData::Instance().AddNewGameCount();
  std::vector<profile::PokerCardsForRestart> order;
  std::string error;
  // An empty text skips the parser and leaves the error empty. The count of 104 is two packs of 52
  // cards; a shorter or longer list is refused.
  bool ok = !dealText.empty() && profile::ParseDealOrderText(dealText, order, error) && order.size() == 104;
  if (ok) {
    data.PokerCardsListForRestart = order;
  } else {
    engine::Log::Warning("WinDealStarter: no usable deal text (" + error + "); dealing a random game");
    page->WinningDeal = false;
  }
  page->StartGame(showAd);
  // A false here still means that a game was started, a random one; without a page nothing starts.
  return ok;
}

int WinDealStarter::PackagedDeals(int mode) {
  switch (mode) {
    case 2: return profile::AppConfig::WinDealDraw2LocalCount;
    case 4: return profile::AppConfig::WinDealDraw4LocalCount;
    default: return profile::AppConfig::WinDealDraw1LocalCount;
  }
}

bool WinDealStarter::StartWinDealGame(engine::World& world, bool showAd) {
  int mode = profile::CommonSetting::Instance().PlayCardMode;
  if (mode != 1 && mode != 2 && mode != 4) mode = 1;
  // Without a random service deal 0 is used.
  int pick = 0;
  if (auto* rng = world.FindService<engine::Random>()) pick = rng->Range(0, PackagedDeals(mode));
  std::string text;
  if (auto* res = world.FindService<engine::Resources>())
    if (auto t = res->LoadText("Data/" + std::to_string(mode) + "/" + std::to_string(pick))) text = *t;
  const bool ok = PlayWinDeal(world, text, showAd, mode);
  if (ok) {
    char number[16];
    // The number shown counts from 1, so pick 0 becomes 0000000001.
    std::snprintf(number, sizeof number, "%010d", pick + 1);
    profile::GameData::Instance().WinningDealNumber = number;
  }
  return ok;
}

}  // namespace shell
