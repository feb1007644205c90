#pragma once
// The winnable-deal game: fetches a deal known to be winnable from the primary
// deal server or its mirror, falls back to a packaged deal when both fail, and
// sets up the table from it.
//
//   WinDealLoader loader(table);          // table: a WinDealTable
//   loader.StartWinDealGame(true);        // clears the table, shows the loading
//                                         // display, fetches, then deals
//
// A fetched text counts as a deal only when it holds exactly the 104 cards of
// the variant asked for; anything else (an error page sent with status 200, a
// truncated file, a deck of another variant) is a failed request. The loader
// never sets up a game from a deck that does not match the variant: such a text
// given to PlayWinDeal becomes an ordinary random deal.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "game/windeal/WinDealTable.h"

namespace game {

class WinDealLoader {
 public:
  explicit WinDealLoader(WinDealTable& table);
  ~WinDealLoader();
  WinDealLoader(const WinDealLoader&) = delete;
  WinDealLoader& operator=(const WinDealLoader&) = delete;

  // Empties the table, starts the loading display and the first attempt.
  void StartWinDealGame(bool showAd);
  // One attempt: `type` 0 the first (primary server, or the mirror for a
  // Chinese interface), 1 the second (the other server, a new random index).
  void LoadRandomWinningDeal(int type, bool showAd);
  // Sets up the game from `resetList`, or from a random packaged deal when it
  // is empty. `windealnumber` is the number the deal is known by.
  void PlayWinDeal(const std::string& windealnumber, const std::string& resetList, bool showAd);

  // A fetch is under way (the loading display is up).
  bool IsLoading() const { return loading_; }
  // Forgets the fetch under way (its answer is ignored) and ends the display.
  void Cancel();

  // One server request, for the log and the tests.
  struct Attempt {
    int type = 0;
    int server = 0;        // 0 primary, 1 mirror
    int serverVariant = 0; // 1, 2 or 3
    int index = 0;
    std::string url;
  };
  // The latest requests (the last 16), oldest first, and how many were made.
  const std::vector<Attempt>& Attempts() const { return attempts_; }
  std::size_t AttemptCount() const { return attemptCount_; }

  // Local (packaged) deals of a play mode: 10 for two suits, 1 for four, else 6.
  static int LocalDealCount(int cardMode);
  // The number a packaged deal is known by: index + 1 in ten digits.
  static std::string PackagedDealNumber(int index);
  // True when `text` is a deal of the play mode's deck (1, 2 or 4 suits).
  static bool IsDealOf(const std::string& text, int cardMode, std::string* why = nullptr);

 private:
  void OnFetched(int type, int index, int cardMode, bool showAd, const WinDealFetchResult& result);
  void FinishLoading();

  WinDealTable& table_;
  bool loading_ = false;
  unsigned request_ = 0;  // the answer awaited; older answers are dropped
  std::vector<Attempt> attempts_;
  std::size_t attemptCount_ = 0;
  std::shared_ptr<WinDealLoader*> self_;
};

}  // namespace game
