#include "promo/ads/RewardSink.h"

#include "engine/core/Log.h"
#include "profile/AppConfig.h"
#include "profile/CommonSetting.h"

namespace promo {

bool PayVideoReward(CoinRewardFlag* flag) {
  if (!flag || !flag->GetFreeCoin()) {
    engine::Log::Info("ads: reward earned without a pending coin video, nothing paid");
    return false;
  }
  auto& setting = profile::CommonSetting::Instance();
  setting.Coin += profile::AppConfig::VideoCoin;
  flag->SetGetFreeCoin(false);
  // Stored at once so that a crash does not take the coins back.
  setting.SaveData();
  engine::Log::Info("ads: video reward paid, coins now " + std::to_string(setting.Coin));
  return true;
}

}  // namespace promo
