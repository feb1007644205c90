/*
 * Creates, shows and drops one ad of each kind through the provider and turns listener callbacks
 * into flags and signals. Each request replaces the previous object, fills its listener and then
 * calls Load, since the provider may answer from inside that call. Where a callback changes flags,
 * it does so before emitting, because a subscriber may start the next request at once. Without a
 * provider or a supported type, a full-screen request returns and leaves the ad already held
 * untouched.
 */
#include "promo/ads/AdManager.h"

#include "engine/core/Log.h"
#include "promo/moregame/StoreLink.h"

namespace promo {

using engine::Log;

AdManager::~AdManager() { Shutdown(); }

void AdManager::Initialize(AdProvider* provider, AdSettings settings) {
  // Only Shutdown clears provider_, so a second call cannot swap the provider beneath existing
  // ads.
  if (provider_ || !provider) return;
  provider_ = provider;
  adSettings = std::move(settings);
  provider_->Initialize();
  Log::Info(std::string("ads: using the ") + provider_->Name() + " provider");
}

void AdManager::Shutdown() {
  Drop(banner_);
  Drop(interstitial_);
  Drop(rewarded_);
  provider_ = nullptr;
  // bannerVisible keeps its value: it is the caller's wish, and the next loaded banner follows it.
  bannerShown = bannerLoaded = bannerLoading = false;
  fullScreenLoaded = IsFullVisible = videoAdLoadad = false;
}

void AdManager::Drop(std::shared_ptr<Ad>& ad) {
  if (!ad) return;
  // Emptying the listener first keeps anything raised by Destroy from reaching this manager.
  ad->Listener = {};
  ad->Destroy();
  ad.reset();
}

void AdManager::ListenForHouseAd(Ad& ad) {
  ad.Listener.onCustomEvent = [this](const std::string& action, const std::map<std::string, std::string>& params) {
    OnCustomEvent(action, params);
  };
}

// Also called by AdHelper for its high interstitial; the action matches in any letter case.
void AdManager::OnCustomEvent(const std::string& action, const std::map<std::string, std::string>& params) {
  if (!EqualsIgnoreCase(action, "click")) return;
  const std::string url = StoreLink::HouseAdLink(params);
  if (url.empty()) return;
  if (OpenUrl) OpenUrl(url);
  else Log::Info("ads: house ad click, no opener for " + url);
}

void AdManager::RequestBanner(AdPosition position) {
  // The old banner goes even when no new one can be made, unlike in the other two requests.
  if (banner_) {
    if (bannerShown) banner_->Hide();
    Drop(banner_);
  }
  bannerShown = false;
  bannerLoaded = false;
  bannerLoading = false;
  if (!provider_ || !adSettings.IsSupported(AdType::Banner)) {
    Log::Info("ads: no banner unit, banner request ignored");
    return;
  }
  banner_ = provider_->Create(AdFormat::Banner, adSettings.BannerUnitId, position);
  if (!banner_) return;
  ListenForHouseAd(*banner_);
  banner_->Listener.onLoaded = [this] {
    bannerLoading = false;
    bannerLoaded = true;
    // The banner obeys the latest ShowBanner or HideBanner call, even one made while it was
    // loading.
    if (bannerVisible) {
      banner_->Show();
      bannerShown = true;
    } else {
      banner_->Hide();
      bannerShown = false;
    }
    BannerLoaded.Emit();
  };
  banner_->Listener.onFailedToLoad = [this](const std::string& message) {
    bannerLoading = false;
    Log::Warning("ads: banner failed to load: " + message);
    BannerFailed.Emit(message);
  };
  // Set before Load: an answer from inside Load clears it, and setting it afterwards would leave
  // it true.
  bannerLoading = true;
  banner_->Load();
}

void AdManager::ShowBanner() {
  bannerVisible = true;
  if (banner_) {
    banner_->Show();
    bannerShown = true;
  }
}

void AdManager::HideBanner() {
  bannerVisible = false;
  if (banner_ && bannerShown) {
    banner_->Hide();
    bannerShown = false;
  }
}

void AdManager::RequestFullscreen(bool autoShow) {
  if (!provider_ || !adSettings.IsSupported(AdType::Fullscreen)) {
    Log::Info("ads: no interstitial unit, interstitial request ignored");
    return;
  }
  fullScreenLoaded = false;
  showFullscreenAfterLoaded = autoShow;
  // The dropped ad's onClosed can no longer arrive, so the visible flag is cleared here.
  if (interstitial_ && IsFullVisible) IsFullVisible = false;
  Drop(interstitial_);
  interstitial_ = provider_->Create(AdFormat::Interstitial, adSettings.FullscreenUnitId, AdPosition::Bottom);
  if (!interstitial_) return;
  ListenForHouseAd(*interstitial_);
  AdListener& l = interstitial_->Listener;
  l.onLoaded = [this] {
    fullScreenLoaded = true;
    if (showFullscreenAfterLoaded) ShowFullscreen();
    FullScreenLoaded.Emit();
  };
  l.onFailedToLoad = [this](const std::string& message) {
    Log::Warning("ads: interstitial failed to load: " + message);
    FullScreenFailed.Emit(message);
  };
  l.onFailedToShow = [this](const std::string& message) {
    Log::Warning("ads: interstitial failed to show: " + message);
    FullScreenFailed.Emit(message);
  };
  l.onOpened = [this] { IsFullVisible = true; };
  l.onClosed = [this] {
    IsFullVisible = false;
    fullScreenLoaded = false;
    // Dropped before the signal: AdHelper answers FullScreenClosed by requesting a new
    // interstitial, which a later Drop would destroy.
    Drop(interstitial_);
    FullScreenClosed.Emit();
  };
  interstitial_->Load();
}

void AdManager::ShowFullscreen() {
  if (interstitial_ && interstitial_->CanShow()) interstitial_->Show();
  else Log::Info("ads: no interstitial ready to show");
}

void AdManager::RequestRewardAd() {
  if (!provider_ || !adSettings.IsSupported(AdType::Video)) {
    Log::Info("ads: no video unit, rewarded video request ignored");
    return;
  }
  Drop(rewarded_);
  videoAdLoadad = false;
  rewarded_ = provider_->Create(AdFormat::Rewarded, adSettings.VideoUnitId, AdPosition::Bottom);
  if (!rewarded_) return;
  ListenForHouseAd(*rewarded_);
  rewarded_->Listener.onLoaded = [this] {
    videoAdLoadad = true;
    RewardAdLoaded.Emit();
  };
  rewarded_->Listener.onFailedToLoad = [this](const std::string& message) {
    Log::Warning("ads: rewarded video failed to load: " + message);
    RewardAdFailed.Emit(message);
  };
  rewarded_->Load();
}

bool AdManager::ShowRewardAd() {
  if (!rewarded_ || !rewarded_->CanShow()) return false;
  AdListener& l = rewarded_->Listener;
  // Set before Show, which may raise these at once; reward and close are separate events, so
  // closing alone pays nothing.
  l.onEarnedReward = [this] { RewardAdEarnedReward.Emit(true); };
  l.onClosed = [this] {
    videoAdLoadad = false;
    Drop(rewarded_);
    RewardAdClosed.Emit(true);
  };
  l.onFailedToShow = [this](const std::string& message) {
    Log::Warning("ads: rewarded video failed to show: " + message);
    // The ad stays held here; AdHelper answers RewardAdClosed with a new request, which drops it.
    RewardAdClosed.Emit(false);
  };
  rewarded_->Show();
  return true;
}

bool AdManager::IsReady(AdType type) const {
  switch (type) {
    // The video asks the ad itself, so one already shown no longer counts; the other two rely on
    // flags.
    case AdType::Video: return rewarded_ && rewarded_->CanShow();
    case AdType::Fullscreen: return fullScreenLoaded;
    case AdType::Banner: return bannerLoaded;
    case AdType::Custom: return false;
  }
  return false;
}

}  // namespace promo
