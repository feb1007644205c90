/*
 * Hands out ad objects that refuse to load or show, so callers get a real object instead of null.
 */
#include "promo/ads/NoAdProvider.h"

#include "engine/core/Log.h"

namespace promo {

namespace {

// Load and Show raise no event here, not even a failure, so a caller has to test CanShow rather
// than wait for a callback.
class NoAd : public Ad {
 public:
  using Ad::Ad;
  void Load() override { engine::Log::Info(std::string("ads: no ad service, ") + AdFormatName(Format()) + " not loaded"); }
  bool IsLoaded() const override { return false; }
  bool CanShow() const override { return false; }
  void Show() override { engine::Log::Info(std::string("ads: no ad service, ") + AdFormatName(Format()) + " not shown"); }
};

}  // namespace

std::shared_ptr<Ad> NoAdProvider::Create(AdFormat format, const std::string& unitId, AdPosition) {
  return std::make_shared<NoAd>(format, unitId);
}

}  // namespace promo
