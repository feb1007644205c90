/*
 * Owns a single native ad and takes it from request to replacement. Awake registers the instance
 * and finds the services, and Start makes the first request; later ones come from the items or
 * from Update when a retry is due. The ad's callbacks change only the loading flag and the retry
 * timer, while the loaded state is read from the ad itself.
 */
#include "promo/ads/NativeAdManager.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "profile/CommonSetting.h"
#include "promo/ads/AdServices.h"

namespace promo {

void NativeAdManager::Awake() {
  instance_ = this;
  engine::World* world = GetWorld();
  if (!world) return;
  if (GetNode() && !GetNode()->Parent()) world->DontDestroyOnLoad(GetNode());
  services_ = &AdServices::Of(*world);
}

void NativeAdManager::Start() {
  if (!services_) return;
  services_->Provider().Initialize();
  if (!profile::CommonSetting::Instance().IsSound) services_->SetMuted(true);
  RequestNativeAd();
}

void NativeAdManager::RequestNativeAd() {
  if (ad_) {
    // The callbacks capture this manager, so they are cleared first: an old ad that someone else
    // still holds cannot disturb the state of the next request.
    ad_->Listener = {};
    ad_->Destroy();
    ad_.reset();
  }
  loading_ = false;
  // Cancel keeps the length of the pause: after failures that waited 2 and 4 seconds, the next
  // failure waits 8, and only a load that succeeds returns it to 2.
  retry_.Cancel();
  if (!services_) return;
  const std::string& unit = services_->Settings.NativeUnitId;
  if (unit.empty()) {
    engine::Log::Info("ads: no native unit, native ad request ignored");
    return;
  }
  ad_ = services_->Provider().Create(AdFormat::Native, unit, AdPosition::Bottom);
  if (!ad_) return;
  ad_->Listener.onLoaded = [this] {
    loading_ = false;
    retry_.Loaded();
  };
  ad_->Listener.onFailedToLoad = [this](const std::string& message) {
    engine::Log::Warning("ads: native ad failed to load: " + message);
    loading_ = false;
    retry_.Failed();
  };
  // Set before Load, so that a provider reporting from inside the call can still clear it.
  loading_ = true;
  ad_->Load();
}

void NativeAdManager::AskForAd() {
  if (!IsLoaded() && !loading_) RequestNativeAd();
}

void NativeAdManager::Update() {
  if (engine::World* world = GetWorld())
    if (retry_.Due(world->GetClock().UnscaledDeltaTime())) RequestNativeAd();
}

void NativeAdManager::OnDestroy() {
  if (ad_) {
    ad_->Listener = {};
    ad_->Destroy();
    ad_.reset();
  }
  // A later manager may have taken over the instance, and must then stay registered.
  if (instance_.Get() == this) instance_ = {};
}

}  // namespace promo
