/*
 * Finds the deal text of a day, from the store or from a server, and sets up the game from it.
 * StartDailyGame either hands a cached text straight to LoadDailyChallengeData or starts
 * LoadDailyChallenge, whose result reaches OnFetched. Success and failure both end in
 * LoadDailyChallengeData, where an empty text means failure. `request_` and `loading_` together
 * decide whether a late reply still counts, and `pending_` carries the chosen day until the deal
 * is accepted.
 */
#include "daily/DailyDeals.h"

#include "daily/DailyDealKey.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "game/NewGamePage.h"
#include "game/windeal/WinDealLoader.h"
#include "game/windeal/WinDealServers.h"
#include "profile/AppConfig.h"
#include "profile/CommonSetting.h"
#include "profile/GameData.h"
#include "profile/GameDataText.h"
#include "profile/PlayerData.h"
#include "profile/ProfileStorage.h"
#include "shell/PromoCalls.h"
#include "shell/popup/AlertStatus.h"

namespace daily {

namespace {

// Beyond this many noted attempts the oldest is dropped.
constexpr std::size_t kAttemptsKept = 16;

// Text of nothing but white space becomes empty. For " ab " the first kept index is 1 and the last
// 2, so the length is 2 - 1 + 1 = 2.
std::string Trimmed(const std::string& s) {
  const char* ws = " \t\r\n";
  const std::size_t a = s.find_first_not_of(ws);
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(ws) - a + 1);
}

// Checks against the play mode set at the time of the call; on refusal `why` is there to take the
// reason.
bool IsDealOfPlayMode(const std::string& text, std::string* why) {
  return game::WinDealLoader::IsDealOf(Trimmed(text), profile::CommonSetting::Instance().PlayCardMode, why);
}

}  // namespace

DailyDeals::DailyDeals(engine::World& world)
    : world_(world), table_(world, game::WinDealService::Of(world)) {}

DailyDeals& DailyDeals::Of(engine::World& world) {
  if (auto* s = world.FindService<DailyDeals>()) return *s;
  return *world.EmplaceService<DailyDeals>(world);
}

void DailyDeals::StartDailyGame(const std::string& date, const profile::DateTime& day) {
  shell::PromoCalls::LogEvent(std::string("NewGamePage-DailyChallenge") + date);
  // Any winnable deal still on its way would replace this game.
  game::WinDealService::Of(world_).Loader().Cancel();
  // The table is cleared only when the deal is there (LoadDailyChallengeData):
  // a quit while it downloads, or a failed download, keeps the game in progress.
  pending_ = true;
  pendingDay_ = day;
  const int variant = VariantIndexOf(profile::CommonSetting::Instance().PlayCardMode);
  engine::PreferenceStore& store = profile::ProfileStorage::Store();
  const std::string key = DailyDealKey(date, variant);
  const std::string cached = store.GetString(key);
  // A blank entry counts as no entry and leads to a download; only a text that is there but
  // refused takes the failure path below.
  if (!Trimmed(cached).empty()) {
    std::string why;
    if (IsDealOfPlayMode(cached, &why)) {
      lastSource_ = "cache";
      LoadDailyChallengeData(cached);
      return;
    }
    // A damaged entry would refuse the day for ever: drop it, so that the next
    // try downloads again.
    engine::Log::Warning("DailyDeals: cached deal " + key + " refused (" + why + ")");
    store.DeleteKey(key);
    store.Flush();
    lastSource_.clear();
    // The empty text clears `pending_` and shows the alert, so this try ends without a download.
    LoadDailyChallengeData("");
    return;
  }
  // The loading panel first: an attempt that cannot be made ends it at once.
  table_.StartLoading();
  loading_ = true;
  LoadDailyChallenge(0, date);
}

void DailyDeals::LoadDailyChallenge(int type, const std::string& date) {
  type = type == 0 ? 0 : 1;
  loading_ = true;
  // The new number makes replies to earlier requests stale.
  const unsigned request = ++request_;
  const int variant = VariantIndexOf(profile::CommonSetting::Instance().PlayCardMode);
  // Index 0 has no server count (the lookup below uses variant - 1), so it is handled as a failed
  // attempt. The second attempt fails the same way and ends the loading.
  if (variant == 0) {
    OnFetched(type, date, variant, {false, {}, "unknown play mode"});
    return;
  }
  const int index = table_.RandomRange(0, profile::AppConfig::WinDealDrawServerCount[variant - 1]);
  // A Chinese interface swaps the order: type 0 asks server 1 and type 1 asks server 0.
  const int server = table_.InterfaceIsChinese() ? 1 - type : type;
  const std::string url = game::FormatDealUrl(table_.ServerUrlFormat(server), variant, index);
  if (attempts_.size() >= kAttemptsKept) attempts_.erase(attempts_.begin());
  attempts_.push_back({type, server, index, url});
  if (url.empty()) {
    OnFetched(type, date, variant, {false, {}, "no server"});
    return;
  }
  engine::World* w = &world_;
  // The service is looked up again because it may be gone when the reply comes. If request 2 has
  // started meanwhile, the reply to request 1 is dropped.
  table_.Fetch(url, [w, request, type, date, variant](const game::WinDealFetchResult& result) {
    auto* self = w->FindService<DailyDeals>();
    if (!self || request != self->request_ || !self->loading_) return;
    self->OnFetched(type, date, variant, result);
  });
}

void DailyDeals::OnFetched(int type, const std::string& date, int variant, const game::WinDealFetchResult& result) {
  std::string why = result.error;
  bool ok = result.ok;
  if (ok && !IsDealOfPlayMode(result.text, &why)) {
    ok = false;
    why = "not a deal of the variant: " + why;
  }
  if (ok) {
    // Loading ends before the game is set up, so the loading panel does not stay over the new
    // table.
    EndLoading();
    lastSource_ = "server";
    LoadDailyChallengeData(result.text);
    engine::PreferenceStore& store = profile::ProfileStorage::Store();
    // The key uses the variant the request was made for, not a fresh reading of the setting.
    store.SetString(DailyDealKey(date, variant), result.text);
    store.Flush();
    return;
  }
  engine::Log::Warning("DailyDeals: attempt " + std::to_string(type + 1) + " for " + date + " failed (" + why + ")");
  // The first failure moves on to the other server; a failure with type 1 falls through and ends
  // the try, so there are at most two attempts.
  if (type == 0) {
    LoadDailyChallenge(1, date);
    return;
  }
  EndLoading();
  lastSource_.clear();
  LoadDailyChallengeData("");
}

void DailyDeals::EndLoading() {
  // A second call does nothing, so the table's EndLoading is not run twice for one loading.
  if (!loading_) return;
  loading_ = false;
  // Any reply still under way no longer matches and is ignored.
  ++request_;
  table_.EndLoading();
}

void DailyDeals::Fail() {
  game::NewGamePage* page = game::NewGamePage::Instance();
  if (!page) return;
  page->ShowNewGameEffect(true);
  page->ShowAlert(static_cast<int>(shell::AlertStatus::DailyDataError));
}

void DailyDeals::LoadDailyChallengeData(const std::string& content) {
  const std::string text = Trimmed(content);
  std::vector<profile::PokerCardsForRestart> order;
  std::string why;
  // The checks run in this order and stop at the first failure. Parsing may leave some cards in
  // `order`, so it is emptied on refusal.
  if (!text.empty() && (!IsDealOfPlayMode(text, &why) || !profile::ParseDealOrderText(text, order, why) ||
                        order.size() != 104)) {
    engine::Log::Warning("DailyDeals: deal text refused (" + why + ")");
    order.clear();
  }
  // Nothing of the game in progress has been touched up to here, so returning leaves it playable.
  if (order.empty()) {
    pending_ = false;
    Fail();
    return;
  }
  auto& data = profile::GameData::Instance();
  game::NewGamePage* page = game::NewGamePage::Instance();
  if (page) {
    page->StepActions.clear();
    page->ClearGame();
  }
  // Only a start through StartDailyGame marks the game as daily; a direct call leaves the mark and
  // the date as they are.
  if (pending_) {
    data.DailyChallenge = true;
    data.DailyDateTime = pendingDay_;
    pending_ = false;
  }
  data.cardMode = profile::CommonSetting::Instance().PlayCardMode;
  data.Intial();
  data.WinningDeal = false;
  data.WinningDealNumber.clear();
  profile::PlayerData::Instance().AddNewGameCount();
  data.PokerCardsListForRestart = std::move(order);
  // Without a page the game data is already set up, but no cards are dealt.
  if (!page) {
    engine::Log::Warning("DailyDeals: no game page to deal on");
    return;
  }
  page->WinningDeal = false;
  // Comes last, when the card order and the flags are in place.
  page->StartGame(true);
}

}  // namespace daily
