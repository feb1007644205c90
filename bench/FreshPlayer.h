#pragma once
// A fresh player for the table benchmarks: the records kept in `store`, the
// stored singletons forgotten, the welcome over, four suits, no sound, portrait.
#include "engine/storage/PreferenceStore.h"
#include "game/PhoneScreenChange.h"
#include "profile/CommonSetting.h"
#include "profile/GameData.h"
#include "profile/PlayerData.h"
#include "profile/ProfileStorage.h"

namespace bench {

inline profile::CommonSetting& UseFreshPlayer(engine::PreferenceStore* store) {
  profile::ProfileStorage::Use(store);
  profile::GameData::ResetInstance();
  profile::CommonSetting::ResetInstance();
  profile::PlayerData::ResetInstance();
  profile::PlayerData::Instance().NotFirstGame = true;
  auto& setting = profile::CommonSetting::Instance();
  setting.PlayCardMode = 4;
  setting.IsSound = false;
  game::PhoneScreenChange::DeviceOrientation = 0;
  game::PhoneScreenChange::startCheck = false;
  return setting;
}

}  // namespace bench
