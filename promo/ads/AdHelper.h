#pragma once
// The game's one access point to advertising: the AdManager's banner,
// interstitial and rewarded video, plus a second ("high") interstitial unit,
// with the retry rules and the coin reward of a watched video. A persistent
// component made with the first scene; it finds its provider in the world's
// AdServices.
//
//   if (auto* ads = AdHelper::Instance()) ads->RefreshFullAd(1);
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "promo/ads/AdManager.h"
#include "promo/ads/LoadRetry.h"

namespace promo {

class AdServices;

class AdHelper : public engine::Component {
 public:
  static AdHelper* Instance() { return instance_.Get(); }

  // Shows an interstitial for placement 1; true when one was shown. Any other
  // id shows nothing and answers false (the back key passes 10).
  bool RefreshFullAd(int id);
  // Shows a ready rewarded video (true); otherwise counts a miss, and every
  // second miss asks for a new video (false).
  bool ShowRewardAdVideo();
  bool RewardAdHasReady() const;
  // With `isshow` a new banner at `position`, shown; without, the banner hides.
  void LoadBannerAd(bool isshow, AdPosition position = AdPosition::Bottom);
  // An interstitial (either unit) is on screen.
  bool IsFullVisible() const;
  // The back key while an interstitial is on screen: nothing but the ad's own
  // handling (the simulated ad closes once it may).
  void OnBackKey();

  // Loads the "high" interstitial again, dropping the previous one.
  void LoadHighFullAd();

  AdManager& Manager() { return adManager_; }
  Ad* HighFullAd() const { return high_.get(); }

  bool fullAdRetry = false;
  int rewardAdRetry = 0;
  bool isShowBanner = false;

  // A failed interstitial load (either unit) is tried again after the
  // growing pauses of LoadRetry.
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Setup();

  static inline engine::Weak<AdHelper> instance_;
  AdServices* services_ = nullptr;
  AdManager adManager_;
  std::shared_ptr<Ad> high_;
  bool highVisible_ = false;
  LoadRetry fullRetry_, highRetry_;
  int subscriptions_[6] = {};
};

}  // namespace promo
