/*
 * Has each of the three records save itself, then flushes once; the flush must stay last to cover
 * them all.
 */
#include "profile/RecordSave.h"

#include "profile/CommonSetting.h"
#include "profile/GameData.h"
#include "profile/PlayerData.h"
#include "profile/ProfileStorage.h"

namespace profile {

void SaveAllRecordsAndFlush() {
  GameData::Instance().SaveData();
  PlayerData::Instance().SaveData();
  CommonSetting::Instance().SaveData();
  ProfileStorage::Store().Flush();
}

}  // namespace profile
