#pragma once
// The ad layer's services of one world: the ad provider, the second video
// network, the coin reward flag and the unit settings. The ad objects
// (AdHelper, VideoAdHelper, NativeAdManager) find them here; tests install
// their own scripted provider before those objects start.
//
//   auto& ads = AdServices::Of(world);   // made from the build settings on first need
//   AdServices::Install(world, std::make_unique<ScriptedAdProvider>(), std::make_unique<NoVideoNetwork>());
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "promo/ads/AdProvider.h"
#include "promo/ads/AdSettings.h"
#include "promo/ads/RewardSink.h"
#include "promo/ads/VideoNetwork.h"

namespace promo {

class AdServices : public engine::WorldService {
 public:
  AdServices(std::unique_ptr<AdProvider> provider, std::unique_ptr<VideoNetwork> network, AdSettings settings = {});

  // The world's services; made from its BuildSettings ("AdProvider": "none" or
  // "simulated") when none were installed.
  static AdServices& Of(engine::World& world);
  static AdServices& Install(engine::World& world, std::unique_ptr<AdProvider> provider,
                             std::unique_ptr<VideoNetwork> network, AdSettings settings = {});
  // The provider and network named by the settings.
  static std::unique_ptr<AdProvider> MakeProvider(const std::string& name, engine::World& world);
  static std::unique_ptr<VideoNetwork> MakeVideoNetwork(const std::string& name, engine::World& world);

  AdProvider& Provider() { return *provider_; }
  VideoNetwork& Network() { return *network_; }
  AdSettings Settings;
  // The second network's app and placement (AppConfig, else the build settings).
  std::string VideoAppId;
  std::string VideoPlacementId;

  CoinRewardFlag& RewardFlag() { return *rewardFlag_; }
  void SetRewardFlag(std::unique_ptr<CoinRewardFlag> flag);

  // Sound of video ads on both networks.
  void SetMuted(bool muted);

  void Update(engine::World& world) override;

 private:
  std::unique_ptr<AdProvider> provider_;
  std::unique_ptr<VideoNetwork> network_;
  std::unique_ptr<CoinRewardFlag> rewardFlag_ = std::make_unique<LocalCoinRewardFlag>();
};

}  // namespace promo
