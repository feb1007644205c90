/*
 * Runs one placement of a video network from a component's life cycle. Awake finds the world's ad
 * services, Update counts out a short delay, and Initialize then hooks two callbacks onto the
 * network before starting it. Availability and play requests go through the same services pointer,
 * which stays null until Awake has found a world. OnDestroy takes the callbacks off again.
 */
#include "promo/ads/VideoAdHelper.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "profile/CommonSetting.h"
#include "promo/ads/AdServices.h"

namespace promo {

void VideoAdHelper::Awake() {
  instance_ = this;
  engine::World* world = GetWorld();
  if (!world) return;
  if (GetNode() && !GetNode()->Parent()) world->DontDestroyOnLoad(GetNode());
  services_ = &AdServices::Of(*world);
}

void VideoAdHelper::Update() {
  if (initialized_ || !GetWorld()) return;
  waited_ += GetWorld()->GetClock().UnscaledDeltaTime();
  if (waited_ >= kStartDelay) Initialize();
}

void VideoAdHelper::Initialize() {
  // Set before the early returns, so a missing service or an empty app id is not tried again on
  // every frame.
  initialized_ = true;
  if (!services_) return;
  appID = services_->VideoAppId;
  if (appID.empty()) {
    engine::Log::Info("ads: no second video network app id, network off");
    return;
  }
  placementId = services_->VideoPlacementId;
  VideoNetwork& network = services_->Network();
  // The callbacks are stored in the network, so they hold a weak handle instead of this and do
  // nothing once the component is gone.
  engine::Weak<VideoAdHelper> self(this);
  network.OnPlayable = [self](const std::string& placement, bool playable) {
    if (auto* h = self.Get(); h && placement == h->placementId) h->videoAdEnable = playable;
  };
  network.OnFinished = [self](const std::string& placement, VideoResult result) {
    auto* h = self.Get();
    if (!h || !h->services_) return;
    if (result == VideoResult::Finished) PayVideoReward(&h->services_->RewardFlag());
    else engine::Log::Info("ads: second-network video " + placement + " not watched to the end, nothing paid");
  };
  network.AddPlacement(placementId);
  network.Initialize(appID);
}

bool VideoAdHelper::IsVideoAdAvailable() const {
  if (!services_ || !initialized_ || appID.empty()) return false;
  return services_->Network().IsReady(placementId);
}

bool VideoAdHelper::PlayVideoAd() {
  if (!IsVideoAdAvailable()) return false;
  VideoShowOptions options;
  options.orientation = 6;
  options.alertText = "Are you sure you want to skip this ad?";
  options.sound = profile::CommonSetting::Instance().IsSound;
  return services_->Network().Show(placementId, options);
}

void VideoAdHelper::OnDestroy() {
  if (services_ && initialized_) {
    services_->Network().OnPlayable = nullptr;
    services_->Network().OnFinished = nullptr;
  }
  services_ = nullptr;
  // A newer helper may have taken the slot in its own Awake, so only the current holder clears it.
  if (instance_.Get() == this) instance_ = {};
}

}  // namespace promo
