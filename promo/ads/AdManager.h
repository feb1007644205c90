#pragma once
// One set of ad units over an ad provider: the banner, the interstitial and the
// rewarded video, with their load / show / close state, reported as events.
// Initialise once; later calls do nothing. A request for a type whose unit is
// empty is a logged no-op.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Signal.h"
#include "promo/ads/AdProvider.h"
#include "promo/ads/AdSettings.h"

namespace promo {

class AdManager {
 public:
  AdManager() = default;
  AdManager(const AdManager&) = delete;
  AdManager& operator=(const AdManager&) = delete;
  ~AdManager();

  // `provider` must outlive this manager (or the next Shutdown).
  void Initialize(AdProvider* provider, AdSettings settings);
  bool IsInitialized() const { return provider_ != nullptr; }
  // Drops every ad (no more events); the manager can be initialised again.
  void Shutdown();
  const AdSettings& Settings() const { return adSettings; }

  void RequestBanner(AdPosition position);
  void ShowBanner();
  void HideBanner();

  void RequestFullscreen(bool autoShow);
  void ShowFullscreen();

  void RequestRewardAd();
  // Shows a loaded rewarded video; false when none can be shown.
  bool ShowRewardAd();

  bool IsReady(AdType type) const;

  // A house ad's "click": the store page of its "packageId" with its utm
  // parameters. The page is handed to this opener (the application's).
  std::function<void(const std::string& url)> OpenUrl;
  void OnCustomEvent(const std::string& action, const std::map<std::string, std::string>& params);

  AdSettings adSettings;
  bool bannerVisible = false;  // wanted on screen
  bool bannerShown = false;
  bool bannerLoaded = false;
  bool bannerLoading = false;
  bool fullScreenLoaded = false;
  bool showFullscreenAfterLoaded = false;
  bool IsFullVisible = false;
  bool videoAdLoadad = false;

  engine::Signal<> BannerLoaded;
  engine::Signal<const std::string&> BannerFailed;
  engine::Signal<> FullScreenLoaded;
  engine::Signal<const std::string&> FullScreenFailed;
  engine::Signal<> FullScreenClosed;
  engine::Signal<> RewardAdLoaded;
  engine::Signal<const std::string&> RewardAdFailed;
  engine::Signal<bool> RewardAdClosed;
  engine::Signal<bool> RewardAdEarnedReward;

  // The current ad objects (tests and the simulated screens look at them).
  Ad* Banner() const { return banner_.get(); }
  Ad* Interstitial() const { return interstitial_.get(); }
  Ad* Rewarded() const { return rewarded_.get(); }

 private:
  void Drop(std::shared_ptr<Ad>& ad);
  void ListenForHouseAd(Ad& ad);

  AdProvider* provider_ = nullptr;
  std::shared_ptr<Ad> banner_;
  std::shared_ptr<Ad> interstitial_;
  std::shared_ptr<Ad> rewarded_;
};

}  // namespace promo
