/*
 * Gathers one world's ad provider, second video network and unit settings into a service that is
 * made on first lookup. Of returns the registered service when there is one; otherwise a single
 * name from the build settings picks both the provider and the network, and Install registers
 * them. The constructor takes the video identifiers from the remote config, and Of then fills
 * those still empty. Once registered, Update passes the same time step to both networks.
 */
#include "promo/ads/AdServices.h"

#include <charconv>

#include "engine/platform/BuildSettings.h"
#include "profile/AppConfig.h"
#include "promo/ads/NoAdProvider.h"
#include "promo/ads/SimulatedAdProvider.h"

namespace promo {

AdServices::AdServices(std::unique_ptr<AdProvider> provider, std::unique_ptr<VideoNetwork> network, AdSettings settings)
    : Settings(std::move(settings)), provider_(std::move(provider)), network_(std::move(network)) {
  // Null arguments become do-nothing objects, because Provider(), Network(), SetMuted and Update
  // dereference these pointers without a check.
  if (!provider_) provider_ = std::make_unique<NoAdProvider>();
  if (!network_) network_ = std::make_unique<NoVideoNetwork>();
  const auto& remote = profile::AppConfig::Remote();
  VideoAppId = remote.VideoNetworkAppId;
  // The reward placement wins over the general one; when both are empty the field stays empty and
  // Of may fill it.
  VideoPlacementId =
      remote.VideoNetworkRewardPlacementId.empty() ? remote.VideoNetworkPlacementId : remote.VideoNetworkRewardPlacementId;
}

std::unique_ptr<AdProvider> AdServices::MakeProvider(const std::string& name, engine::World& world) {
  if (name == "simulated") {
    auto simulated = std::make_unique<SimulatedAdProvider>(world);
    if (const auto* build = world.FindService<engine::BuildSettings>()) {
      const std::string failures = build->Get("SimulatedInterstitialFailures");
      int count = 0;
      const auto [end, error] = std::from_chars(failures.data(), failures.data() + failures.size(), count);
      // The whole text must be a positive number that fits an int: "3" makes three loads fail,
      // while "3x" stops the parse before the end, and "0" or an empty text is ignored.
      if (error == std::errc() && end == failures.data() + failures.size() && count > 0)
        simulated->FailInterstitialLoads(count);
    }
    return simulated;
  }
  return std::make_unique<NoAdProvider>();
}

std::unique_ptr<VideoNetwork> AdServices::MakeVideoNetwork(const std::string& name, engine::World& world) {
  if (name == "simulated") return std::make_unique<SimulatedVideoNetwork>(world);
  return std::make_unique<NoVideoNetwork>();
}

AdServices& AdServices::Install(engine::World& world, std::unique_ptr<AdProvider> provider,
                                std::unique_ptr<VideoNetwork> network, AdSettings settings) {
  return *world.EmplaceService<AdServices>(std::move(provider), std::move(network), std::move(settings));
}

AdServices& AdServices::Of(engine::World& world) {
  if (auto* s = world.FindService<AdServices>()) return *s;
  const auto* build = world.FindService<engine::BuildSettings>();
  const std::string name = AdSettings::ProviderName(build);
  AdServices& s = Install(world, MakeProvider(name, world), MakeVideoNetwork(name, world),
                          AdSettings::FromBuildSettings(build));
  // These fallbacks apply only to services made here; one registered through Install directly
  // keeps what its constructor found.
  if (build) {
    if (s.VideoAppId.empty()) s.VideoAppId = build->Get(engine::BuildSettings::kVideoAppId);
    if (s.VideoPlacementId.empty()) s.VideoPlacementId = build->Get(engine::BuildSettings::kVideoPlacementId);
  }
  if (name == "simulated") {
    if (s.VideoAppId.empty()) s.VideoAppId = "simulated-app";
    if (s.VideoPlacementId.empty()) s.VideoPlacementId = "simulated-placement";
  }
  return s;
}

void AdServices::SetRewardFlag(std::unique_ptr<CoinRewardFlag> flag) {
  // A null flag is ignored, so RewardFlag() still has an object to return.
  if (flag) rewardFlag_ = std::move(flag);
}

void AdServices::SetMuted(bool muted) { provider_->SetMuted(muted); }

void AdServices::Update(engine::World& world) {
  const float dt = world.GetClock().UnscaledDeltaTime();
  provider_->Update(world, dt);
  network_->Update(world, dt);
}

}  // namespace promo
