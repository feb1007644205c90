#pragma once
// The shell's calls into the advertising, cross-promotion and analytics layer.
// Each call goes through a replaceable function; until that layer is wired in
// (PromoCalls::Wire), every call answers "nothing shown" and events are only
// logged, so the panels run on their own.
#include <functional>
#include <string>

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace shell {

// A panel's handler of a native ad's outcome: (ad network type, placement).
using NativeReport = std::function<void(int type, int placement)>;

struct PromoWiring {
  std::function<bool()> isFullScreenAdShowing;
  std::function<void()> fullScreenAdBackKey;
  std::function<bool(int placement)> refreshFullAd;
  std::function<bool()> showRewardAdVideo;
  std::function<bool()> rewardAdHasReady;
  std::function<bool()> isVideoAdAvailable;
  std::function<bool()> playVideoAd;
  std::function<bool()> videoAdEnable;
  std::function<void(bool)> setVideoAdEnable;
  std::function<void(bool show)> loadBannerAd;  // bottom banner
  std::function<float()> bottomBannerHeight;    // screen pixels, 0 when none
  std::function<bool()> nativeAdLoaded;
  // Draws the loaded native ad in `slot` (placement: Menu 0 ... Quit 3) and
  // tells the panel through `shown` or `failed` (type, placement), one of the
  // two always; false when none was shown. Hiding the slot asks for the next ad.
  std::function<bool(engine::Node* slot, int placement, NativeReport shown, NativeReport failed)> showNativeAd;
  std::function<void(engine::Node* slot)> hideNativeAd;
  std::function<void(bool muted)> setAdsMuted;
  std::function<void()> analyticsInit;
  std::function<void(const std::string& name)> logEvent;
  std::function<void(const std::string& name, int value)> logEventValue;
  std::function<void(const std::string& name, const std::string& parameter, int value)> logEventParameter;
  // Fills the new-game panel's promotion: `card` (portrait) is the slot that
  // takes a recommendation card; otherwise `icon` and `text` show a short
  // entry. False: nothing to show, the slot is hidden.
  std::function<bool(engine::Node* card, engine::Image* icon, engine::Text* text)> fillNewGamePromotion;
  std::function<void(const std::string& tag)> moreGameOnClick;
  std::function<void()> moreGameOnClose;
};

struct PromoCalls {
  static PromoWiring& Wire();

  static bool IsFullScreenAdShowing();
  static void FullScreenAdBackKey();
  static bool RefreshFullAd(int placement);
  static bool ShowRewardAdVideo();
  static bool RewardAdHasReady();
  static bool IsVideoAdAvailable();
  static bool PlayVideoAd();
  static bool VideoAdEnable();
  static void SetVideoAdEnable(bool on);
  static void LoadBannerAd(bool show);
  static float BottomBannerHeight();
  static bool NativeAdLoaded();
  static bool ShowNativeAd(engine::Node* slot, int placement, NativeReport shown = {}, NativeReport failed = {});
  static void HideNativeAd(engine::Node* slot);
  static void SetAdsMuted(bool muted);
  static void AnalyticsInit();
  static void LogEvent(const std::string& name);
  static void LogEvent(const std::string& name, int value);
  // An event with one named parameter ("TimeManager", "BingTime", 2).
  static void LogEvent(const std::string& name, const std::string& parameter, int value);
  static bool FillNewGamePromotion(engine::Node* card, engine::Image* icon, engine::Text* text);
  static void MoreGameOnClick(const std::string& tag);
  static void MoreGameOnClose();
};

}  // namespace shell
