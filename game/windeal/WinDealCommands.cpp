/*
 * Lets the command mode start a winnable deal and report how it went. The command first makes sure
 * a game page exists and has started, then starts the deal through the service and blocks until
 * the HTTP client is idle or the wait runs out. Its answer joins the shared summary with the
 * addresses tried.
 */
#include "game/windeal/WinDealCommands.h"

#include "engine/app/CommandMode.h"
#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "game/GameDriver.h"
#include "game/NewGamePage.h"
#include "game/windeal/WinDealService.h"
#include "profile/GameData.h"

namespace game {

namespace {

using engine::CommandMode;
using engine::Json;

// How long the command waits for the deal servers (both attempts).
constexpr double kCommandWaitSeconds = 2 * WinDealService::kFetchTimeoutSeconds + 1;

Json Summary(WinDealService& service) {
  const auto& data = profile::GameData::Instance();
  Json r = Json::object();
  r["loading"] = service.Loader().IsLoading();
  r["number"] = data.WinningDealNumber;
  r["winning"] = data.WinningDeal;
  return r;
}

}  // namespace

void RegisterWinDealCommands(engine::World& world) {
  auto* cmd = world.FindService<CommandMode>();
  // Without a command mode there is nothing to register, and a second call leaves the first
  // registration in place.
  if (!cmd || cmd->Has("windeal")) return;
  engine::World* w = &world;
  cmd->Register(
      "windeal",
      [w](const CommandMode::Args& a) {
        if (a.size() > 1 || (a.size() == 1 && a[0] != "noad")) throw engine::CommandError("usage: windeal [noad]");
        if (!NewGamePage::Instance()) throw engine::CommandError("no game page");
        // Before the first frame the page's own start would replace the deal.
        if (!NewGamePage::Instance()->PageStarted()) {
          GameDriver driver(*w);
          for (int i = 0; i < 3 && NewGamePage::Instance() && !NewGamePage::Instance()->PageStarted(); ++i)
            driver.Frames(1);
        }
        // The frames just run may have changed the page, so it is looked up again.
        if (!NewGamePage::Instance()) throw engine::CommandError("no game page");
        WinDealService& service = WinDealService::Of(*w);
        // Taken before the start, so the difference afterwards counts this command's attempts.
        const std::size_t before = service.Loader().AttemptCount();
        service.StartWinDealGame(a.empty());
        if (auto* http = w->FindService<engine::HttpClient>()) http->WaitUntilIdle(kCommandWaitSeconds);
        Json r = Summary(service);
        Json asked = Json::array();
        const auto& attempts = service.Loader().Attempts();
        const std::size_t made = service.Loader().AttemptCount() - before;
        // The loader keeps 16 attempts at most while its count keeps growing. With 16 kept and 2
        // made, the loop starts at 14 and lists the last two.
        for (std::size_t i = made < attempts.size() ? attempts.size() - made : 0; i < attempts.size(); ++i)
          asked.push_back(attempts[i].url);
        r["asked"] = std::move(asked);
        return r;
      },
      "windeal [noad]: fetch and deal a winnable deal (mirror, then packaged, on failure)");
  cmd->AddStateProvider("windeal", [w] { return Summary(WinDealService::Of(*w)); });
}

}  // namespace game
