#pragma once
// The daily challenge's deal: one winnable deal per calendar day and variant,
// drawn at random from the deal server the first time the day is opened and
// then kept in the preference store, so that replaying a day on this device
// gives the same deal.
//
//   DailyDeals::Of(world).StartDailyGame("20241225", day);
//
// The game in progress stays on the table (and is what a pause or a quit
// saves) until the day's deal is there: only then is the table cleared and
// GameData marked as the daily game of `day`. A failure leaves it as it was.
// The deal
// comes from the cache key "DailyChallenge/" + day + variant when it holds a
// deal; otherwise from the deal server (the mirror first for a Chinese
// interface), then from the other one, under the loading panel. A text counts
// only when it holds the 104 cards of the variant asked for; a text that does
// not (from the cache or a server) is a failure and is never cached. When
// neither server gives a deal, the new-game button pulses and the alert
// DailyDataError shows.
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/windeal/WinDealService.h"
#include "profile/DateTime.h"

namespace daily {

class DailyDeals : public engine::WorldService {
 public:
  explicit DailyDeals(engine::World& world);
  static DailyDeals& Of(engine::World& world);

  void StartDailyGame(const std::string& date, const profile::DateTime& day);
  // `type` 0 the first server (the mirror for a Chinese interface), 1 the other.
  void LoadDailyChallenge(int type, const std::string& date);
  // Sets up the game from a deal text; an empty text is the failure path.
  void LoadDailyChallengeData(const std::string& content);

  // One server request, for the command mode and the tests.
  struct Attempt {
    int type = 0;
    int server = 0;  // 0 primary, 1 mirror
    int index = 0;
    std::string url;
  };
  const std::vector<Attempt>& Attempts() const { return attempts_; }
  bool IsLoading() const { return loading_; }
  // Where the last set-up took its deal from: "cache", "server" or "" (failed).
  const std::string& LastSource() const { return lastSource_; }

 private:
  void OnFetched(int type, const std::string& date, int variant, const game::WinDealFetchResult& result);
  void EndLoading();
  void Fail();

  engine::World& world_;
  game::PageWinDealTable table_;
  unsigned request_ = 0;
  bool loading_ = false;
  std::vector<Attempt> attempts_;
  std::string lastSource_;
  // The day whose deal is on its way; set up by LoadDailyChallengeData.
  bool pending_ = false;
  profile::DateTime pendingDay_;
};

}  // namespace daily
