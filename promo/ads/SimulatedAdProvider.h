#pragma once
// The simulated ad service of desktop builds (build setting "AdProvider":
// "simulated"): ads load half a second after they are asked for and show the
// labelled placeholders of SimulatedAdScreen, so the whole ad flow can be seen
// and played through. The second video network is simulated the same way.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "promo/ads/AdProvider.h"
#include "promo/ads/SimulatedAdScreen.h"
#include "promo/ads/VideoNetwork.h"

namespace promo {

class SimulatedAdProvider : public AdProvider {
 public:
  static constexpr float kLoadSeconds = 0.5f;

  explicit SimulatedAdProvider(engine::World& world) : world_(world) {}
  const char* Name() const override { return "simulated"; }
  std::shared_ptr<Ad> Create(AdFormat format, const std::string& unitId, AdPosition position) override;
  void OnBackKey() override;
  void Update(engine::World& world, float unscaledDt) override;
  float BottomBannerHeight() const override;
  // The next `count` interstitial loads fail with "no fill".
  void FailInterstitialLoads(int count) { *interstitialFailures_ = count; }

 private:
  engine::World& world_;
  std::vector<std::weak_ptr<Ad>> ads_;
  std::shared_ptr<int> interstitialFailures_ = std::make_shared<int>(0);
};

class SimulatedVideoNetwork : public VideoNetwork {
 public:
  static constexpr float kReadySeconds = 1.0f;

  explicit SimulatedVideoNetwork(engine::World& world) : world_(world) {}
  const char* Name() const override { return "simulated"; }
  void Initialize(const std::string& appId) override;
  bool IsInitialized() const override { return initialized_; }
  bool IsReady(const std::string& placement) const override;
  bool Show(const std::string& placement, const VideoShowOptions& options) override;
  void OnBackKey() override;
  void Update(engine::World& world, float unscaledDt) override;
  bool IsShowing() const override { return overlay_ != nullptr; }
  void AddPlacement(const std::string& placement) override { placements_.insert(placement); }

 private:
  void Finish(bool rewarded);

  engine::World& world_;
  bool initialized_ = false;
  bool ready_ = false;
  float untilReady_ = 0;
  std::set<std::string> placements_;
  std::string showing_;
  std::unique_ptr<SimulatedOverlay> overlay_;
  std::unique_ptr<SimulatedOverlay> closing_;  // released next frame, after its own callback
};

}  // namespace promo
