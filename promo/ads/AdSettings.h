#pragma once
// The ad provider record: the unit identifiers of the build, and which ad types
// they make available. A type is supported when its unit is not empty; Custom
// never is.
#include <string>

#include "promo/ads/AdType.h"

namespace engine {
class BuildSettings;
}

namespace promo {

struct AdSettings {
  // Build-setting keys beyond the engine's own.
  static constexpr const char* kAdProvider = "AdProvider";                    // "none" (default) or "simulated"
  static constexpr const char* kHighFullscreenUnitId = "HighFullscreenUnitId";  // the "high" interstitial
  static constexpr const char* kNativeUnitId = "NativeUnitId";

  std::string BannerUnitId;
  std::string FullscreenUnitId;
  std::string VideoUnitId;
  std::string HighFullscreenUnitId;
  std::string NativeUnitId;

  bool IsSupported(AdType type) const;

  // The units of the build settings (none: all empty). The simulated provider
  // needs no real units: an empty one becomes a named placeholder so that
  // every ad type can be seen.
  static AdSettings FromBuildSettings(const engine::BuildSettings* settings);
  // "none" or "simulated" from the settings; anything else is "none" (logged).
  static std::string ProviderName(const engine::BuildSettings* settings);
};

}  // namespace promo
