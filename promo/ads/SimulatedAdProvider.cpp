/*
 * Plays an ad service on timers, with banner nodes and overlays as the ads. The provider holds
 * weak references to the ads it created, and its Update ticks each living one, which counts down a
 * load, raises the loaded or failed event and advances an open overlay. The overlay calls back
 * into the ad, which passes on the reward and the closing. The video network works alike, but has
 * one ready state for all its placements. Without Update nothing loads or counts down.
 */
#include "promo/ads/SimulatedAdProvider.h"

#include <algorithm>

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace promo {

namespace {

class SimulatedAd : public Ad {
 public:
  SimulatedAd(engine::World& world, AdFormat format, std::string unit, AdPosition position,
              std::shared_ptr<int> failures)
      : Ad(format, std::move(unit)), world_(world), position_(position), failures_(std::move(failures)) {}
  // The banner node is held only weakly, so dropping the ad without this would leave the banner in
  // the world.
  ~SimulatedAd() override { RemoveBanner(); }

  void Load() override {
    if (IsDestroyed()) return;
    // Another Load restarts the countdown but clears neither loaded_ nor shown_, so an ad already
    // loaded stays usable, and one already shown cannot be shown again.
    loading_ = true;
    untilLoaded_ = SimulatedAdProvider::kLoadSeconds;
  }
  bool IsLoaded() const override { return loaded_; }
  bool CanShow() const override { return loaded_ && !shown_ && !IsDestroyed(); }

  void Show() override {
    if (IsDestroyed()) return;
    if (Format() == AdFormat::Banner) {
      // A banner shown before it has loaded is remembered, and Tick places it when the load
      // completes.
      wanted_ = true;
      if (loaded_) PlaceBanner();
      return;
    }
    if (Format() == AdFormat::Native) return;
    if (!CanShow()) {
      RaiseFailedToShow("not loaded");
      return;
    }
    shown_ = true;
    const auto kind = Format() == AdFormat::Rewarded ? SimulatedOverlay::Kind::Video : SimulatedOverlay::Kind::Interstitial;
    std::weak_ptr<Ad> self = weak_from_this();
    overlay_ = std::make_unique<SimulatedOverlay>(
        world_, kind,
        [this, self](bool) {
          if (self.expired()) return;
          // This runs inside the overlay's own PressButton, so the overlay is moved aside rather
          // than destroyed; the next Tick releases it.
          closing_ = std::move(overlay_);
          RaiseClosed();
        },
        [this, self] {
          if (!self.expired()) RaiseEarnedReward();
        });
    // Raised once the overlay is in place, so a handler that destroys the ad takes the overlay
    // down too.
    RaiseOpened();
  }

  void Hide() override {
    wanted_ = false;
    RemoveBanner();
  }

  void Destroy() override {
    Ad::Destroy();
    RemoveBanner();
    overlay_.reset();
  }

  const NativeAdContent* Native() const override {
    return Format() == AdFormat::Native && loaded_ ? &native_ : nullptr;
  }
  void RecordClick() override { engine::Log::Info("ads: simulated native ad clicked"); }

  void Tick(float dt) {
    closing_.reset();
    if (overlay_) overlay_->Update(dt);
    if (!loading_ || IsDestroyed()) return;
    untilLoaded_ -= dt;
    // Finishes on the first tick that uses up the time: at 0.2 seconds a frame, 0.5 goes to 0.3,
    // 0.1 and then below zero on the third tick.
    if (untilLoaded_ > 0) return;
    // Cleared before any event, so a handler can call Load again and start a new countdown.
    loading_ = false;
    // The counter is shared with the provider and its other ads, so a count set after this ad was
    // made still applies. With 2, the first two interstitial loads to finish fail, whichever ads
    // they belong to; other formats never fail here.
    if (Format() == AdFormat::Interstitial && failures_ && *failures_ > 0) {
      --*failures_;
      RaiseFailedToLoad("no fill (simulated)");
      return;
    }
    loaded_ = true;
    if (Format() == AdFormat::Native) {
      native_.headline = "Simulated native ad";
      native_.body = "A stand-in for a native ad. No real ad service is used.";
      native_.callToAction = "Open";
      native_.advertiser = "Simulated";
    }
    if (Format() == AdFormat::Banner && wanted_) PlaceBanner();
    RaiseLoaded();
  }

  void BackKey() {
    if (overlay_) overlay_->PressButton();
  }

  float BottomBannerHeight() const {
    engine::Node* root = banner_.Get();
    engine::Node* strip = root ? root->Find("Banner") : nullptr;
    if (!strip || position_ != AdPosition::Bottom || !strip->ActiveInHierarchy()) return 0;
    const engine::Rect r = strip->LocalRect();
    // The distance between the strip's edges in world space, so the canvas scale is included.
    return strip->LocalToWorld({0, r.y + r.h}).y - strip->LocalToWorld({0, r.y}).y;
  }

 private:
  void PlaceBanner() {
    // Repeated calls to Show keep the one banner.
    if (!banner_) banner_ = MakeSimulatedBanner(world_, position_);
  }
  void RemoveBanner() {
    if (auto* n = banner_.Get()) n->Destroy();
    banner_ = {};
  }

  engine::World& world_;
  AdPosition position_;
  bool loading_ = false, loaded_ = false, shown_ = false, wanted_ = false;
  float untilLoaded_ = 0;
  engine::Weak<engine::Node> banner_;
  std::unique_ptr<SimulatedOverlay> overlay_;
  std::unique_ptr<SimulatedOverlay> closing_;
  NativeAdContent native_;
  std::shared_ptr<int> failures_;
};

}  // namespace

std::shared_ptr<Ad> SimulatedAdProvider::Create(AdFormat format, const std::string& unitId, AdPosition position) {
  auto ad = std::make_shared<SimulatedAd>(world_, format, unitId, position, interstitialFailures_);
  ads_.push_back(ad);
  return ad;
}

void SimulatedAdProvider::Update(engine::World&, float unscaledDt) {
  std::erase_if(ads_, [](const std::weak_ptr<Ad>& w) { return w.expired(); });
  const auto current = ads_;  // ticks may create ads
  // The lock keeps an ad alive through its tick even if a handler drops the last outside
  // reference. Ads created meanwhile get their first tick on the next update.
  for (const auto& w : current)
    if (auto ad = w.lock()) static_cast<SimulatedAd*>(ad.get())->Tick(unscaledDt);
}

float SimulatedAdProvider::BottomBannerHeight() const {
  float h = 0;
  for (const auto& w : ads_)
    if (auto ad = w.lock()) h = std::max(h, static_cast<const SimulatedAd*>(ad.get())->BottomBannerHeight());
  // Several bottom banners give the tallest height, not the sum.
  return h;
}

void SimulatedAdProvider::OnBackKey() {
  // Copied because closing an overlay runs handlers that may create ads and so change the list.
  const auto current = ads_;
  for (const auto& w : current)
    if (auto ad = w.lock()) static_cast<SimulatedAd*>(ad.get())->BackKey();
}

void SimulatedVideoNetwork::Initialize(const std::string& appId) {
  // A repeated call must not restart the countdown.
  if (initialized_) return;
  initialized_ = true;
  untilReady_ = kReadySeconds;
  engine::Log::Info("ads: simulated second video network for app " + appId);
}

bool SimulatedVideoNetwork::IsReady(const std::string& placement) const {
  return initialized_ && ready_ && !overlay_ && placements_.count(placement) != 0;
}

bool SimulatedVideoNetwork::Show(const std::string& placement, const VideoShowOptions& options) {
  if (!IsReady(placement)) return false;
  showing_ = placement;
  // One wait pays for one video: showing any placement makes all of them unready.
  ready_ = false;
  overlay_ = std::make_unique<SimulatedOverlay>(
      world_, SimulatedOverlay::Kind::Video, [this](bool rewarded) { Finish(rewarded); }, [] {});
  engine::Log::Info(std::string("ads: simulated second-network video, sound ") + (options.sound ? "on" : "off"));
  return true;
}

void SimulatedVideoNetwork::Finish(bool rewarded) {
  closing_ = std::move(overlay_);
  untilReady_ = kReadySeconds;
  // The state is reset before the handlers run, so they find no video showing. A Show from inside
  // them still returns false, because ready_ stays false until the new wait has passed.
  const std::string placement = showing_;
  showing_.clear();
  if (OnPlayable) OnPlayable(placement, false);
  if (OnFinished) OnFinished(placement, rewarded ? VideoResult::Finished : VideoResult::Skipped);
}

void SimulatedVideoNetwork::OnBackKey() {
  if (overlay_) overlay_->PressButton();
}

void SimulatedVideoNetwork::Update(engine::World&, float unscaledDt) {
  closing_.reset();
  if (overlay_) overlay_->Update(unscaledDt);
  if (!initialized_ || ready_ || overlay_) return;
  untilReady_ -= unscaledDt;
  if (untilReady_ > 0) return;
  // Set before the announcements, so a handler can call Show at once. A placement added later is
  // ready immediately but is announced only after the next wait.
  ready_ = true;
  for (const auto& p : placements_)
    if (OnPlayable) OnPlayable(p, true);
}

}  // namespace promo
