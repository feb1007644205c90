/*
 * Turns the build settings into ad unit identifiers and a provider name, and tells which ad types
 * have a unit. ProviderName reduces the setting to one of two names, and FromBuildSettings asks it
 * again to decide whether empty units receive placeholders.
 */
#include "promo/ads/AdSettings.h"

#include "engine/core/Log.h"
#include "engine/platform/BuildSettings.h"

namespace promo {

bool AdSettings::IsSupported(AdType type) const {
  switch (type) {
    case AdType::Banner: return !BannerUnitId.empty();
    case AdType::Fullscreen: return !FullscreenUnitId.empty();
    case AdType::Video: return !VideoUnitId.empty();
    case AdType::Custom: return false;
  }
  // Reached only by a value outside the enum, such as one cast from an integer.
  return false;
}

std::string AdSettings::ProviderName(const engine::BuildSettings* settings) {
  // Missing settings count as an empty name, which gives "none" without the warning.
  const std::string name = settings ? settings->Get(kAdProvider) : "";
  if (name.empty() || name == "none") return "none";
  if (name == "simulated") return name;
  engine::Log::Warning("ads: unknown ad provider \"" + name + "\", using none");
  return "none";
}

AdSettings AdSettings::FromBuildSettings(const engine::BuildSettings* settings) {
  AdSettings s;
  if (!settings) return s;
  s.BannerUnitId = settings->Get(engine::BuildSettings::kBannerUnitId);
  s.FullscreenUnitId = settings->Get(engine::BuildSettings::kFullscreenUnitId);
  s.VideoUnitId = settings->Get(engine::BuildSettings::kVideoUnitId);
  s.HighFullscreenUnitId = settings->Get(kHighFullscreenUnitId);
  s.NativeUnitId = settings->Get(kNativeUnitId);
  if (ProviderName(settings) == "simulated") {
    // Each unit is tested by itself, so configured identifiers survive: with only the banner unit
    // set, it is kept and the other four get placeholders.
    if (s.BannerUnitId.empty()) s.BannerUnitId = "simulated-banner";
    if (s.FullscreenUnitId.empty()) s.FullscreenUnitId = "simulated-interstitial";
    if (s.VideoUnitId.empty()) s.VideoUnitId = "simulated-video";
    if (s.HighFullscreenUnitId.empty()) s.HighFullscreenUnitId = "simulated-interstitial-high";
    if (s.NativeUnitId.empty()) s.NativeUnitId = "simulated-native";
  }
  return s;
}

}  // namespace promo
