#pragma once
// The provider of a build without an ad service: every ad stays unloaded,
// nothing is ever ready, and every request is only logged. Callers take their
// "no ad" path (no interstitial, the "no video" alert).
#include "promo/ads/AdProvider.h"

namespace promo {

class NoAdProvider : public AdProvider {
 public:
  const char* Name() const override { return "none"; }
  std::shared_ptr<Ad> Create(AdFormat format, const std::string& unitId, AdPosition position) override;
};

}  // namespace promo
