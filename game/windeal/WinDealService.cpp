/*
 * Carries the loader's requests to the game page and the world's services, and chooses the game
 * that follows a win or a loss. The page is looked up again at each use, so a call that needs it
 * while none exists changes nothing. A winnable deal goes through the service's loader, which
 * calls back into PageWinDealTable, while a random deal is prepared in GameData and dealt on the
 * page directly.
 */
#include "game/windeal/WinDealService.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/net/Http.h"
#include "engine/platform/BuildSettings.h"
#include "engine/resources/Resources.h"
#include "game/DeviceIndicators.h"
#include "game/NewGamePage.h"
#include "game/windeal/WinDealServers.h"
#include "profile/AppConfig.h"
#include "profile/CommonSetting.h"
#include "profile/GameData.h"
#include "profile/PlayerData.h"

namespace game {

namespace {
constexpr const char* kLoadingPanel = "Prefabs/LoadingPanel";
}

void PageWinDealTable::ClearForWinDeal() {
  if (NewGamePage* page = NewGamePage::Instance()) {
    page->StepActions.clear();
    page->ClearLists();
  }
}

void PageWinDealTable::StartLoading() {
  // A set hook replaces the page's panel altogether. EndLoading tests its own hook separately, so
  // the two hooks belong together: with one alone, the display would be opened one way and closed
  // the other.
  if (owner_.hooks.startLoading) {
    owner_.hooks.startLoading();
    return;
  }
  if (NewGamePage* page = NewGamePage::Instance()) page->OpenPanel(kLoadingPanel);
}

void PageWinDealTable::EndLoading() {
  if (owner_.hooks.endLoading) {
    owner_.hooks.endLoading();
    return;
  }
  NewGamePage* page = NewGamePage::Instance();
  if (!page) return;
  // OpenPanel is reached only for a name already listed as open, so here it serves to get that
  // panel's node. Without the check, ending a load that shows no panel could open one just to
  // destroy it.
  for (const std::string& name : page->OpenPanelNames())
    if (name == kLoadingPanel)
      if (engine::Node* panel = page->OpenPanel(kLoadingPanel)) panel->Destroy();
}

bool PageWinDealTable::InterfaceIsChinese() {
  // The hook is tested first because calling an empty std::function throws.
  return owner_.hooks.interfaceIsChinese && owner_.hooks.interfaceIsChinese();
}

int PageWinDealTable::RandomRange(int lo, int hi) { return UniformRandom(world_, lo, hi); }

std::string PageWinDealTable::ServerUrlFormat(int server) {
  // Both address arrays hold two entries, so any other index gets the "not configured" answer
  // before it is used. After that the first non-empty source wins: the override, then AppConfig,
  // then the build settings.
  if (server < 0 || server > 1) return {};
  if (!owner_.urlFormatOverride[server].empty()) return owner_.urlFormatOverride[server];
  const std::string& configured = profile::AppConfig::Remote().WinDealServerLoadUrl[server];
  if (!configured.empty()) return configured;
  auto* res = world_.FindService<engine::Resources>();
  return DealUrlFormats(world_.FindService<engine::BuildSettings>(), res ? res->Root() : std::string())[server];
}

void PageWinDealTable::Fetch(const std::string& url, WinDealFetchCallback done) {
  auto* http = world_.FindService<engine::HttpClient>();
  if (!http) {
    // The failure is delivered before Fetch returns, so a caller must have its own state ready
    // before it calls.
    done({false, {}, "no HTTP client"});
    return;
  }
  engine::HttpOptions options;
  options.timeoutSeconds = WinDealService::kFetchTimeoutSeconds;
  options.maxBytes = WinDealService::kMaxDealBytes;
  options.body = engine::HttpBody::Text;
  // The addresses come from the build settings, whose offline default is the
  // packaged deal tree.
  options.allowFileUrls = true;
  // An answer that arrives after the page has gone (a scene change) is dropped:
  // there is no table to deal on and the record must stay as it is.
  engine::Weak<NewGamePage> page = NewGamePage::Instance();
  http->Get(url, options, page, [done = std::move(done)](const engine::HttpResponse& r) {
    WinDealFetchResult result;
    result.ok = r.Ok();
    // The body is passed on even for a failed request, so the receiver must test ok before it uses
    // the text.
    result.text = r.text;
    if (!result.ok)
      result.error = std::string(engine::HttpErrorName(r.error)) + " status " + std::to_string(r.status) +
                     (r.errorMessage.empty() ? "" : ": " + r.errorMessage);
    done(result);
  });
}

std::optional<std::string> PageWinDealTable::LoadPackagedText(const std::string& path) {
  auto* res = world_.FindService<engine::Resources>();
  // A world without Resources looks the same to the loader as a missing deal file.
  if (!res) return std::nullopt;
  return res->LoadText(path);
}

void PageWinDealTable::SetPageWinningDeal(bool winning) {
  // This is the page's own flag; the choice of the next game reads the one in GameData.
  if (NewGamePage* page = NewGamePage::Instance()) page->WinningDeal = winning;
}

void PageWinDealTable::StartGame(bool showAd) {
  if (NewGamePage* page = NewGamePage::Instance()) page->StartGame(showAd);
  else engine::Log::Warning("WinDeal: no game page to deal on");
}

// table_ is declared before loader_ and so is built first, as the loader is given a reference to
// it. The table receives this service while it is still under construction, which works because
// its constructor only stores the reference.
WinDealService::WinDealService(engine::World& world) : world_(world), table_(world, *this), loader_(table_) {}

WinDealService& WinDealService::Of(engine::World& world) {
  if (auto* s = world.FindService<WinDealService>()) return *s;
  return *world.EmplaceService<WinDealService>(world);
}

NextGame NextGameAfterWin() {
  return profile::GameData::Instance().WinningDeal ? NextGame::WinningDeal : NextGame::RandomDeal;
}

NextGame NextGameAfterLoss() {
  const auto& data = profile::GameData::Instance();
  return data.WinningDeal || data.DailyChallenge ? NextGame::WinningDeal : NextGame::RandomDeal;
}

void StartNextGameAfterWin(engine::World& world, bool showAd) {
  NewGamePage* page = NewGamePage::Instance();
  if (!page) return;
  page->ClearGame();
  // The choice is read after ClearGame, so it relies on the clearing to leave GameData.WinningDeal
  // as it was.
  if (NextGameAfterWin() == NextGame::WinningDeal) {
    WinDealService::Of(world).StartWinDealGame(showAd);
    return;
  }
  auto& data = profile::GameData::Instance();
  // The random deal follows the current setting, not the variant of the game just won.
  data.cardMode = profile::CommonSetting::Instance().PlayCardMode;
  // After a won daily deal the flag would make the set-up replay that deal.
  data.DailyChallenge = false;
  data.Intial();
  page->StartGame(showAd);
  profile::PlayerData::Instance().AddNewGameCount();
}

void StartNewGameAfterLoss(engine::World& world) {
  NewGamePage* page = NewGamePage::Instance();
  if (!page) return;
  if (NextGameAfterLoss() == NextGame::WinningDeal) {
    WinDealService::Of(world).StartWinDealGame(true);
    return;
  }
  // Both the winnable and the daily flag are false on this path, so there is no daily flag to
  // reset as there is after a win.
  auto& data = profile::GameData::Instance();
  data.cardMode = profile::CommonSetting::Instance().PlayCardMode;
  data.Intial();
  profile::PlayerData::Instance().AddNewGameCount();
  page->StartGame(true);
}

}  // namespace game
