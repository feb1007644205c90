/*
 * Logs the start and each show request but plays nothing: Initialize still sets the initialised
 * flag, while Show returns false without raising OnFinished.
 */
#include "promo/ads/VideoNetwork.h"

#include "engine/core/Log.h"

namespace promo {

void NoVideoNetwork::Initialize(const std::string& appId) {
  initialized_ = true;
  engine::Log::Info("ads: no second video network (app " + appId + ")");
}

bool NoVideoNetwork::Show(const std::string& placement, const VideoShowOptions&) {
  engine::Log::Info("ads: no second video network, video " + placement + " not shown");
  return false;
}

}  // namespace promo
