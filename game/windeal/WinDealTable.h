#pragma once
// What the winnable-deal loader needs from the table and the world around it.
// The game binds it to the game page (PageWinDealTable); tests bind it to
// fakes, so the whole procedure runs without a window.
#include <functional>
#include <optional>
#include <string>

namespace game {

// The outcome of one deal download: `ok` when the request finished without
// error and with a success status; `text` is the body.
struct WinDealFetchResult {
  bool ok = false;
  std::string text;
  std::string error;
};

using WinDealFetchCallback = std::function<void(const WinDealFetchResult&)>;

class WinDealTable {
 public:
  virtual ~WinDealTable() = default;

  // Empties the table before a deal is fetched: the undo list and every card.
  virtual void ClearForWinDeal() = 0;
  // The loading display that covers the screen while a deal is fetched.
  virtual void StartLoading() = 0;
  virtual void EndLoading() = 0;
  // The interface language is (simplified) Chinese: the mirror is asked first.
  virtual bool InterfaceIsChinese() = 0;
  // A uniform integer in [lo, hi).
  virtual int RandomRange(int lo, int hi) = 0;
  // The address format of deal server 0 (primary) or 1 (mirror), ending in
  // "data{0}/{1}"; empty when that server is not configured.
  virtual std::string ServerUrlFormat(int server) = 0;
  // Starts a download; `done` is called once, later or at once, on the main
  // loop. A request that cannot be made completes as a failure.
  virtual void Fetch(const std::string& url, WinDealFetchCallback done) = 0;
  // A packaged text resource ("Data/1/0"); nothing when it is missing.
  virtual std::optional<std::string> LoadPackagedText(const std::string& path) = 0;
  // The page's flag for the set-up in progress, and the set-up itself.
  virtual void SetPageWinningDeal(bool winning) = 0;
  virtual void StartGame(bool showAd) = 0;
};

}  // namespace game
