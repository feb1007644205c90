#pragma once
// Our own face of an ad service. A provider makes ad objects for an ad unit;
// each object is loaded, shown and closed, and tells its owner what happened
// through its listener. Events come on the main thread, during a frame or from
// inside the call that caused them (a scripted provider), never after the
// object was destroyed.
//
//   std::shared_ptr<Ad> ad = provider.Create(AdFormat::Interstitial, unit, AdPosition::Bottom);
//   ad->Listener.onLoaded = [..] { .. };
//   ad->Load();  ...  if (ad->CanShow()) ad->Show();  ...  ad->Destroy();
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "promo/ads/AdType.h"

namespace engine {
class World;
}

namespace promo {

enum class AdFormat { Banner, Interstitial, Rewarded, Native };
const char* AdFormatName(AdFormat format);

// What the owner of an ad hears. Unset members are not called.
struct AdListener {
  std::function<void()> onLoaded;
  std::function<void(const std::string& message)> onFailedToLoad;
  std::function<void()> onOpened;
  std::function<void()> onClosed;
  std::function<void(const std::string& message)> onFailedToShow;
  std::function<void()> onEarnedReward;
  // A house ad's own action ("click") with its parameters.
  std::function<void(const std::string& action, const std::map<std::string, std::string>& params)> onCustomEvent;
};

// The parts of a native ad; each is shown only when present.
struct NativeAdContent {
  std::string headline;
  std::string body;
  std::string callToAction;
  std::string advertiser;
  engine::SpritePtr icon;
  engine::SpritePtr image;
  engine::SpritePtr adChoices;
};

class Ad : public std::enable_shared_from_this<Ad> {
 public:
  Ad(AdFormat format, std::string unitId) : format_(format), unitId_(std::move(unitId)) {}
  virtual ~Ad() = default;
  Ad(const Ad&) = delete;
  Ad& operator=(const Ad&) = delete;

  AdFormat Format() const { return format_; }
  const std::string& UnitId() const { return unitId_; }

  virtual void Load() = 0;
  virtual bool IsLoaded() const = 0;
  // Loaded and not yet shown (a full-screen ad is shown once).
  virtual bool CanShow() const = 0;
  // Full-screen ads take the screen; a banner becomes visible.
  virtual void Show() = 0;
  // Banners only: leaves the screen, stays loaded.
  virtual void Hide() {}
  // Releases the ad: it leaves the screen and raises nothing any more.
  virtual void Destroy() { destroyed_ = true; }
  bool IsDestroyed() const { return destroyed_; }
  // Native ads: the loaded parts (nullptr until loaded).
  virtual const NativeAdContent* Native() const { return nullptr; }
  // Native ads: a click on one of the registered parts.
  virtual void RecordClick() {}

  AdListener Listener;

 protected:
  // Each keeps the object alive while its owner reacts (the owner may drop it).
  void RaiseLoaded();
  void RaiseFailedToLoad(const std::string& message);
  void RaiseOpened();
  void RaiseClosed();
  void RaiseFailedToShow(const std::string& message);
  void RaiseEarnedReward();
  void RaiseCustomEvent(const std::string& action, const std::map<std::string, std::string>& params);

 private:
  AdFormat format_;
  std::string unitId_;
  bool destroyed_ = false;
};

class AdProvider {
 public:
  virtual ~AdProvider() = default;
  virtual const char* Name() const = 0;
  virtual void Initialize() {}
  virtual std::shared_ptr<Ad> Create(AdFormat format, const std::string& unitId, AdPosition position) = 0;
  // Sound of video ads.
  virtual void SetMuted(bool muted) { muted_ = muted; }
  bool Muted() const { return muted_; }
  // The back key while a full-screen ad of this provider is on screen.
  virtual void OnBackKey() {}
  // Height in screen pixels of a banner on show along the bottom edge; 0 when
  // none (a service that overlays the game's window keeps its own room).
  virtual float BottomBannerHeight() const { return 0; }
  // Once a frame (unscaled seconds): timed loads, countdowns.
  virtual void Update(engine::World& world, float unscaledDt) {}

 private:
  bool muted_ = false;
};

}  // namespace promo
