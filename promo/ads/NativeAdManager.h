#pragma once
// Native ads: one loaded ad at a time, shown inside panels by NativeAdItem.
// When it starts it initialises the ad service, mutes it while sound is off and
// asks for an ad; a new request first drops the previous ad. A failed load is
// asked again after the growing pauses of LoadRetry.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "promo/ads/AdProvider.h"
#include "promo/ads/LoadRetry.h"

namespace promo {

class AdServices;

class NativeAdManager : public engine::Component {
 public:
  static NativeAdManager* Instance() { return instance_.Get(); }

  void RequestNativeAd();
  // Asks for an ad unless one is loaded or on its way.
  void AskForAd();
  bool IsLoading() const { return loading_; }
  // The loaded ad, or nullptr.
  Ad* LoadedAd() const { return ad_ && ad_->Native() ? ad_.get() : nullptr; }
  bool IsLoaded() const { return LoadedAd() != nullptr; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static inline engine::Weak<NativeAdManager> instance_;
  AdServices* services_ = nullptr;
  std::shared_ptr<Ad> ad_;
  bool loading_ = false;
  LoadRetry retry_;
};

}  // namespace promo
