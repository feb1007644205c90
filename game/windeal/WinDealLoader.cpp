/*
 * Runs up to two fetches for a winnable deal and, unless cancelled, ends by setting up a game.
 * StartWinDealGame leads to LoadRandomWinningDeal, whose answer goes to OnFetched: a valid text
 * goes on to PlayWinDeal, a first failure starts the second attempt, and a second failure calls
 * PlayWinDeal with empty text, which turns to a packaged deal. request_ and loading_ decide
 * whether a late answer still counts. The deal reaches the table through the GameData singleton,
 * filled in before StartGame.
 */
#include "game/windeal/WinDealLoader.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "game/solver/DealText.h"
#include "game/windeal/WinDealServers.h"
#include "profile/AppConfig.h"
#include "profile/CommonSetting.h"
#include "profile/GameData.h"
#include "profile/GameDataText.h"
#include "profile/PlayerData.h"

namespace game {

namespace {

constexpr std::size_t kDeckSize = 104;
constexpr std::size_t kAttemptsKept = 16;

std::string Trimmed(const std::string& s) {
  const char* ws = " \t\r\n";
  const std::size_t first = s.find_first_not_of(ws);
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(ws) - first + 1);
}

}  // namespace

// self_ holds a pointer to this loader that fetch callbacks reach through a weak_ptr, so an answer
// arriving after destruction finds it expired or null.
WinDealLoader::WinDealLoader(WinDealTable& table) : table_(table), self_(std::make_shared<WinDealLoader*>(this)) {}

WinDealLoader::~WinDealLoader() { *self_ = nullptr; }

int WinDealLoader::LocalDealCount(int cardMode) {
  switch (cardMode) {
    case 2: return profile::AppConfig::WinDealDraw2LocalCount;
    case 4: return profile::AppConfig::WinDealDraw4LocalCount;
    default: return profile::AppConfig::WinDealDraw1LocalCount;
  }
}

std::string WinDealLoader::PackagedDealNumber(int index) {
  char number[24];
  std::snprintf(number, sizeof number, "%010d", index + 1);
  return number;
}

bool WinDealLoader::IsDealOf(const std::string& text, int cardMode, std::string* why) {
  return quenby::solver::ValidateDeal(text, cardMode, why);
}

void WinDealLoader::StartWinDealGame(bool showAd) {
  table_.ClearForWinDeal();
  // Opens the display when none is up (a display of a page that has gone since
  // is opened again on the new one).
  table_.StartLoading();
  // Set here so that LoadRandomWinningDeal does not open the display a second time.
  loading_ = true;
  LoadRandomWinningDeal(0, showAd);
}

void WinDealLoader::LoadRandomWinningDeal(int type, bool showAd) {
  type = type == 0 ? 0 : 1;
  if (!loading_) {
    table_.StartLoading();
    loading_ = true;
  }
  // Taking a new number makes the answer to an earlier request stale.
  const unsigned request = ++request_;
  const int cardMode = profile::CommonSetting::Instance().PlayCardMode;
  const int v = ServerVariantOf(cardMode);
  if (v == 0) {
    engine::Log::Warning("WinDeal: play mode " + std::to_string(cardMode) + " has no deal server set");
    // Reported as a failed fetch, so the usual path still runs: type 0 comes back here as type 1,
    // fails again and ends in PlayWinDeal.
    OnFetched(type, 0, cardMode, showAd, {false, {}, "unknown play mode"});
    return;
  }
  const int index = table_.RandomRange(0, profile::AppConfig::WinDealDrawServerCount[v - 1]);
  int server = type;
  // The two types swap servers: type 0 asks server 1 and type 1 asks server 0, so both still get
  // one try.
  if (table_.InterfaceIsChinese()) server = 1 - type;
  const std::string url = FormatDealUrl(table_.ServerUrlFormat(server), v, index);
  if (attempts_.size() >= kAttemptsKept) attempts_.erase(attempts_.begin());
  // Recorded before the empty-address check, so an attempt on an unconfigured server is counted
  // too.
  attempts_.push_back({type, server, v, index, url});
  ++attemptCount_;
  if (url.empty()) {
    engine::Log::Info("WinDeal: deal server " + std::to_string(server) + " is not configured");
    OnFetched(type, index, cardMode, showAd, {false, {}, "no server"});
    return;
  }
  std::weak_ptr<WinDealLoader*> self = self_;
  table_.Fetch(url, [self, request, type, index, cardMode, showAd](const WinDealFetchResult& result) {
    auto alive = self.lock();
    if (!alive || !*alive) return;
    WinDealLoader& loader = **alive;
    // Drops an answer overtaken by a newer request or by Cancel, which would otherwise deal over
    // the current game.
    if (request != loader.request_ || !loader.loading_) return;
    loader.OnFetched(type, index, cardMode, showAd, result);
  });
}

void WinDealLoader::OnFetched(int type, int index, int cardMode, bool showAd, const WinDealFetchResult& result) {
  std::string why = result.error;
  bool ok = result.ok;
  // The text is checked against the play mode captured when the request was made, not the present
  // one.
  if (ok && !IsDealOf(result.text, cardMode, &why)) {
    ok = false;
    why = "not a deal of " + std::to_string(cardMode) + " suits: " + why;
  }
  if (ok) {
    FinishLoading();
    PlayWinDeal(std::to_string(index), result.text, showAd);
    return;
  }
  engine::Log::Warning("WinDeal: attempt " + std::to_string(type + 1) + " failed (" + why + ")");
  if (type == 0) {
    // loading_ stays true between the attempts, so the display remains up without being reopened.
    LoadRandomWinningDeal(1, showAd);
  } else {
    FinishLoading();
    PlayWinDeal("", "", showAd);
  }
}

void WinDealLoader::FinishLoading() {
  if (!loading_) return;
  loading_ = false;
  table_.EndLoading();
}

void WinDealLoader::Cancel() {
  // Raised even when nothing is loading, so a callback still pending no longer matches.
  ++request_;
  FinishLoading();
}

void WinDealLoader::PlayWinDeal(const std::string& windealnumber, const std::string& resetList, bool showAd) {
  // A set-up in progress makes any fetch still under way obsolete.
  Cancel();
  auto& data = profile::GameData::Instance();
  data.cardMode = profile::CommonSetting::Instance().PlayCardMode;
  data.Intial();
  data.DailyChallenge = false;
  table_.SetPageWinningDeal(true);
  data.WinningDealNumber = windealnumber;
  profile::PlayerData::Instance().AddNewGameCount();

  std::string text = resetList;
  // Text of nothing but whitespace counts as empty and selects a packaged deal.
  if (Trimmed(text).empty()) {
    text.clear();
    const int a = table_.RandomRange(0, LocalDealCount(data.cardMode));
    const std::string path = "Data/" + std::to_string(data.cardMode) + "/" + std::to_string(a);
    if (auto packaged = table_.LoadPackagedText(path)) {
      // Replaces the number passed in, since the deal now comes from the package: index 4 becomes
      // 0000000005.
      data.WinningDealNumber = PackagedDealNumber(a);
      text = *packaged;
    } else {
      engine::Log::Warning("WinDeal: packaged deal " + path + " is missing");
    }
  }

  std::vector<profile::PokerCardsForRestart> order;
  if (!text.empty()) {
    std::string why;
    // The play mode was read afresh above, so a text fetched for four suits is refused here if the
    // setting has since changed to two.
    if (!IsDealOf(text, data.cardMode, &why)) {
      engine::Log::Warning("WinDeal: refusing a deal that is not of " + std::to_string(data.cardMode) + " suits (" +
                           why + ")");
    } else if (!profile::ParseDealOrderText(Trimmed(text), order, why) || order.size() != kDeckSize) {
      engine::Log::Warning("WinDeal: deal text unreadable (" + why + ")");
      // A failed parse may leave some cards behind; clearing them leads to the random deal below
      // instead of a partial deck.
      order.clear();
    }
  }

  if (order.empty()) {
    // An ordinary random deal, without the winning-deal mark.
    data.IsRestart = false;
    table_.SetPageWinningDeal(false);
  } else {
    data.PokerCardsListForRestart = std::move(order);
  }
  table_.StartGame(showAd);
}

}  // namespace game
