/*
 * Keeps a banner, two interstitials and a rewarded video supplied. Awake finds the services, and
 * Setup connects the manager's events and then makes the first requests; closing a full-screen ad
 * asks for its successor. A failed interstitial starts a retry timer that Update advances, one for
 * the manager's unit and one for the high unit, whose ad object is held here directly. OnDestroy
 * drops the ads before it clears the services pointer.
 */
#include "promo/ads/AdHelper.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/platform/AppInfo.h"
#include "profile/CommonSetting.h"
#include "promo/ads/AdServices.h"

namespace promo {

using engine::Log;

void AdHelper::Awake() {
  instance_ = this;
  engine::World* world = GetWorld();
  if (!world) return;
  if (GetNode() && !GetNode()->Parent()) world->DontDestroyOnLoad(GetNode());
  services_ = &AdServices::Of(*world);
  Setup();
}

void AdHelper::Setup() {
  services_->SetMuted(!profile::CommonSetting::Instance().IsSound);
  adManager_.Initialize(&services_->Provider(), services_->Settings);
  engine::World* world = GetWorld();
  adManager_.OpenUrl = [world](const std::string& url) {
    if (auto* app = world->FindService<engine::AppInfo>()) app->OpenUrl(url);
  };
  // Subscriptions precede the first requests, because a provider may raise events from inside
  // Load.
  subscriptions_[0] = adManager_.BannerFailed.Subscribe([this](const std::string&) { adManager_.HideBanner(); });
  subscriptions_[1] = adManager_.FullScreenClosed.Subscribe([this] { adManager_.RequestFullscreen(false); });
  subscriptions_[2] = adManager_.RewardAdClosed.Subscribe([this](bool) { adManager_.RequestRewardAd(); });
  subscriptions_[3] = adManager_.RewardAdEarnedReward.Subscribe([this](bool) {
    if (services_) PayVideoReward(&services_->RewardFlag());
  });
  // A failure only starts the pause; requesting again here could recurse when a load fails at
  // once.
  subscriptions_[4] = adManager_.FullScreenFailed.Subscribe([this](const std::string&) { fullRetry_.Failed(); });
  subscriptions_[5] = adManager_.FullScreenLoaded.Subscribe([this] { fullRetry_.Loaded(); });
  adManager_.RequestBanner(AdPosition::Bottom);
  adManager_.RequestFullscreen(false);
  adManager_.RequestRewardAd();
  LoadHighFullAd();
}

void AdHelper::Update() {
  engine::World* world = GetWorld();
  if (!world || !services_) return;
  const float dt = world->GetClock().UnscaledDeltaTime();
  if (fullRetry_.Due(dt)) {
    Log::Info("ads: asking for an interstitial again after a failure");
    adManager_.RequestFullscreen(false);
  }
  // Due is evaluated first so that it receives dt each frame, whatever fullAdRetry says.
  if (highRetry_.Due(dt) && fullAdRetry) {
    Log::Info("ads: loading the high interstitial again after a failure");
    LoadHighFullAd();
  }
}

void AdHelper::OnDestroy() {
  if (high_) {
    // The callbacks capture this, so they are removed before the ad is destroyed.
    high_->Listener = {};
    high_->Destroy();
    high_.reset();
  }
  adManager_.Shutdown();
  services_ = nullptr;
  // A newer helper may have taken instance_ in its Awake; its entry stays.
  if (instance_.Get() == this) instance_ = {};
}

void AdHelper::LoadHighFullAd() {
  if (high_) {
    high_->Listener = {};
    high_->Destroy();
    high_.reset();
  }
  highVisible_ = false;
  // Reset before Load, since a load that fails at once sets the flag and the timer again.
  fullAdRetry = false;
  highRetry_.Cancel();
  if (!services_) return;
  const std::string& unit = services_->Settings.HighFullscreenUnitId;
  if (unit.empty()) {
    Log::Info("ads: no high interstitial unit, not loaded");
    return;
  }
  high_ = services_->Provider().Create(AdFormat::Interstitial, unit, AdPosition::Bottom);
  if (!high_) {
    Log::Warning("#FullAd:FullAd_OnAdFailedToLoad: no ad");
    fullAdRetry = true;
    highRetry_.Failed();
    return;
  }
  AdListener& l = high_->Listener;
  l.onLoaded = [this] { highRetry_.Loaded(); };
  l.onFailedToLoad = [this](const std::string& message) {
    Log::Warning("#FullAd:FullAd_OnAdFailedToLoad:" + message);
    fullAdRetry = true;
    highRetry_.Failed();
  };
  l.onFailedToShow = [this](const std::string& message) {
    Log::Warning("Interstitial ad failed to show with error: " + message);
    highVisible_ = false;
    fullAdRetry = true;
    highRetry_.Failed();
  };
  l.onOpened = [this] { highVisible_ = true; };
  // Replaces the ad whose callback is running; the Raise methods keep that ad and a copy of the
  // callback alive until it returns.
  l.onClosed = [this] { LoadHighFullAd(); };
  l.onCustomEvent = [this](const std::string& action, const std::map<std::string, std::string>& params) {
    adManager_.OnCustomEvent(action, params);
  };
  high_->Load();
}

bool AdHelper::RefreshFullAd(int id) {
  if (id != 1) return false;
  if (high_ && high_->CanShow()) {
    high_->Show();
    return true;
  }
  // After a failure the high unit is reloaded now instead of after its pause; LoadHighFullAd
  // cancels the pending timer.
  if (fullAdRetry) LoadHighFullAd();
  if (adManager_.IsReady(AdType::Fullscreen)) {
    adManager_.ShowFullscreen();
    return true;
  }
  fullRetry_.Cancel();  // this request takes the place of a pending retry
  adManager_.RequestFullscreen(false);
  return false;
}

bool AdHelper::ShowRewardAdVideo() {
  if (adManager_.IsReady(AdType::Video)) {
    rewardAdRetry = 0;
    adManager_.ShowRewardAd();
    return true;
  }
  // A request drops a video that is still loading, so the first miss leaves it alone: the count
  // goes to 1, then to 2, which resets it to 0 and requests.
  ++rewardAdRetry;
  if (rewardAdRetry > 1) {
    rewardAdRetry = 0;
    adManager_.RequestRewardAd();
  }
  return false;
}

bool AdHelper::RewardAdHasReady() const { return adManager_.IsReady(AdType::Video); }

void AdHelper::LoadBannerAd(bool isshow, AdPosition position) {
  isShowBanner = isshow;
  if (isshow) {
    adManager_.RequestBanner(position);
    adManager_.ShowBanner();
  } else {
    adManager_.HideBanner();
  }
}

bool AdHelper::IsFullVisible() const { return adManager_.IsFullVisible || highVisible_; }

void AdHelper::OnBackKey() {
  RefreshFullAd(10);
  if (services_) services_->Provider().OnBackKey();
}

}  // namespace promo
