/*
 * Forwards the shell's ad, promotion and analytics requests to the functions held in one shared
 * table. Each call looks up its slot when it runs, so a slot may be filled, replaced or cleared
 * between calls and the next call follows the change. The slots are independent: wiring some of
 * them leaves the rest on their fallback answers.
 */
#include "shell/PromoCalls.h"

#include "engine/core/Log.h"

namespace shell {

// Built on first use, so code that runs before main can already fill slots. The reference is to
// the one shared table, so an assignment through it reaches all later calls.
PromoWiring& PromoCalls::Wire() {
  static PromoWiring wiring;
  return wiring;
}

// The slot is tested first because calling an empty std::function throws; the && turns an empty
// slot into a plain false.
bool PromoCalls::IsFullScreenAdShowing() { return Wire().isFullScreenAdShowing && Wire().isFullScreenAdShowing(); }
void PromoCalls::FullScreenAdBackKey() {
  if (Wire().fullScreenAdBackKey) Wire().fullScreenAdBackKey();
}
bool PromoCalls::RefreshFullAd(int placement) { return Wire().refreshFullAd && Wire().refreshFullAd(placement); }
bool PromoCalls::ShowRewardAdVideo() { return Wire().showRewardAdVideo && Wire().showRewardAdVideo(); }
bool PromoCalls::RewardAdHasReady() { return Wire().rewardAdHasReady && Wire().rewardAdHasReady(); }
bool PromoCalls::IsVideoAdAvailable() { return Wire().isVideoAdAvailable && Wire().isVideoAdAvailable(); }
bool PromoCalls::PlayVideoAd() { return Wire().playVideoAd && Wire().playVideoAd(); }
bool PromoCalls::VideoAdEnable() { return Wire().videoAdEnable && Wire().videoAdEnable(); }
void PromoCalls::SetVideoAdEnable(bool on) {
  if (Wire().setVideoAdEnable) Wire().setVideoAdEnable(on);
}
void PromoCalls::LoadBannerAd(bool show) {
  if (Wire().loadBannerAd) Wire().loadBannerAd(show);
}
float PromoCalls::BottomBannerHeight() { return Wire().bottomBannerHeight ? Wire().bottomBannerHeight() : 0.f; }
bool PromoCalls::NativeAdLoaded() { return Wire().nativeAdLoaded && Wire().nativeAdLoaded(); }
bool PromoCalls::ShowNativeAd(engine::Node* slot, int placement, NativeReport shown, NativeReport failed) {
  // Both handlers are moved into the wired function, so they must not be used here afterwards.
  if (Wire().showNativeAd) return Wire().showNativeAd(slot, placement, std::move(shown), std::move(failed));
  // The handler runs before this call returns: with placement 3 the caller gets failed(1, 3) and
  // then false.
  if (failed) failed(1, placement);  // no ad layer: nothing to show
  return false;
}
void PromoCalls::HideNativeAd(engine::Node* slot) {
  if (Wire().hideNativeAd) Wire().hideNativeAd(slot);
}
void PromoCalls::SetAdsMuted(bool muted) {
  if (Wire().setAdsMuted) Wire().setAdsMuted(muted);
}
void PromoCalls::AnalyticsInit() {
  if (Wire().analyticsInit) Wire().analyticsInit();
}
void PromoCalls::LogEvent(const std::string& name) {
  if (Wire().logEvent) Wire().logEvent(name);
  else engine::Log::Info("analytics: " + name);
}
void PromoCalls::LogEvent(const std::string& name, int value) {
  if (Wire().logEventValue) Wire().logEventValue(name, value);
  else engine::Log::Info("analytics: " + name + " " + std::to_string(value));
}
// Unwired, the event "TimeManager" with "BingTime" and 2 is logged as "analytics: TimeManager
// BingTime=2".
void PromoCalls::LogEvent(const std::string& name, const std::string& parameter, int value) {
  if (Wire().logEventParameter) Wire().logEventParameter(name, parameter, value);
  else engine::Log::Info("analytics: " + name + " " + parameter + "=" + std::to_string(value));
}
bool PromoCalls::FillNewGamePromotion(engine::Node* card, engine::Image* icon, engine::Text* text) {
  return Wire().fillNewGamePromotion && Wire().fillNewGamePromotion(card, icon, text);
}
void PromoCalls::MoreGameOnClick(const std::string& tag) {
  if (Wire().moreGameOnClick) Wire().moreGameOnClick(tag);
}
void PromoCalls::MoreGameOnClose() {
  if (Wire().moreGameOnClose) Wire().moreGameOnClose();
}

}  // namespace shell
