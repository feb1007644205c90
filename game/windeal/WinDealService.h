#pragma once
// The winnable-deal game bound to the running world: the loader acts on the
// game page (NewGamePage::Instance()), fetches through the world's HttpClient,
// reads packaged deals from Resources and draws from the game's random
// generator. The shell fills in the hooks it owns (the loading panel and the
// interface language) when it starts.
//
//   WinDealService::Of(world).StartWinDealGame(true);
//   StartNextGameAfterWin(world, !showAd);     // the win panels' "next game"
//   StartNewGameAfterLoss(world);              // the game-over panel's "new game"
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/World.h"
#include "game/windeal/WinDealLoader.h"
#include "game/windeal/WinDealTable.h"

namespace game {

class WinDealService;

// WinDealTable over the game page and the world's services.
class PageWinDealTable : public WinDealTable {
 public:
  PageWinDealTable(engine::World& world, WinDealService& owner) : world_(world), owner_(owner) {}

  void ClearForWinDeal() override;
  void StartLoading() override;
  void EndLoading() override;
  bool InterfaceIsChinese() override;
  int RandomRange(int lo, int hi) override;
  std::string ServerUrlFormat(int server) override;
  void Fetch(const std::string& url, WinDealFetchCallback done) override;
  std::optional<std::string> LoadPackagedText(const std::string& path) override;
  void SetPageWinningDeal(bool winning) override;
  void StartGame(bool showAd) override;

 private:
  engine::World& world_;
  WinDealService& owner_;
};

class WinDealService : public engine::WorldService {
 public:
  // Seconds a deal request may take, and the largest answer taken.
  static constexpr double kFetchTimeoutSeconds = 10;
  static constexpr std::size_t kMaxDealBytes = 64 * 1024;

  explicit WinDealService(engine::World& world);
  // The world's service, made on first use.
  static WinDealService& Of(engine::World& world);

  struct Hooks {
    // The loading panel ("Prefabs/LoadingPanel": StartLoading / EndLoading).
    // Empty: the page opens the template and destroys it again.
    std::function<void()> startLoading;
    std::function<void()> endLoading;
    // Whether the interface language is Chinese. Empty: not Chinese.
    std::function<bool()> interfaceIsChinese;
  };
  Hooks hooks;

  // Server address formats used instead of AppConfig's and the build
  // settings' (tests, command mode). Empty entries are not overrides.
  std::array<std::string, 2> urlFormatOverride;

  WinDealLoader& Loader() { return loader_; }
  void StartWinDealGame(bool showAd) { loader_.StartWinDealGame(showAd); }
  void LoadRandomWinningDeal(int type, bool showAd) { loader_.LoadRandomWinningDeal(type, showAd); }
  void PlayWinDeal(const std::string& number, const std::string& resetList, bool showAd) {
    loader_.PlayWinDeal(number, resetList, showAd);
  }

 private:
  friend class PageWinDealTable;
  engine::World& world_;
  PageWinDealTable table_;
  WinDealLoader loader_;
};

// The next game after a won game (win panel, daily win panel): the table is
// cleared, then another winnable deal when the won game was one
// (GameData.WinningDeal), else a random deal of the chosen variant.
// `showAd` is the ad flag of the new game (the panels pass the opposite of
// their own).
enum class NextGame { WinningDeal, RandomDeal };
NextGame NextGameAfterWin();
// After a lost game (game-over panel, "new game"): a winnable deal when the
// lost game was a winnable or a daily deal.
NextGame NextGameAfterLoss();
void StartNextGameAfterWin(engine::World& world, bool showAd);
void StartNewGameAfterLoss(engine::World& world);

}  // namespace game
