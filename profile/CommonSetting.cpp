#include "profile/CommonSetting.h"

#include <memory>

#include "engine/core/Log.h"
#include "profile/PreferenceKeys.h"
#include "profile/ProfileStorage.h"
#include "profile/SerializerHelper.h"

namespace profile {

namespace {

std::unique_ptr<CommonSetting>& Slot() {
  static std::unique_ptr<CommonSetting> instance;
  return instance;
}

}  // namespace

CommonSetting& CommonSetting::Instance() {
  auto& slot = Slot();
  if (slot) return *slot;
  try {
    std::string xml;
    if (ProfileStorage::ReadRecordText(PreferenceKeys::CommonSetting, xml))
      slot = SerializerHelper::Deserialize<CommonSetting>(xml);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("CommonSetting: ") + e.what());
    slot.reset();
  }
  if (!slot) {
    slot = std::make_unique<CommonSetting>();
    slot->Intial();
  }
  slot->Migrate();
  return *slot;
}

void CommonSetting::ResetInstance() { Slot().reset(); }

void CommonSetting::Intial() {
  PlayCardMode = 1;
  UnlimitedDealCard = true;
  CardBack = 22;
  Background = 1;
  CardFace = 1;
  LaunchCount = 0;
  IsRated = false;
  IsSound = true;
  LeftHand = false;
  ScreenOrientation = 0;
  WinAnimation = true;
  TapToMove = true;
  Version130 = true;
  Coin = 0;
  ThemeIndex = -1;
  ThemeUnlockList.clear();
  Version124 = true;
  Version128 = true;
  Version203 = true;
  VersionMoreGameAB203 = true;
}

void CommonSetting::Migrate() {
  if (!Version124) {
    Version124 = true;
    WinAnimation = true;
    TapToMove = true;
  }
  if (!Version130) {
    ThemeIndex = -1;
    Version130 = true;
  }
}

void CommonSetting::SaveData() {
  ProfileStorage::WriteRecordText(PreferenceKeys::CommonSetting, SerializerHelper::Serialize(*this));
}

void CommonSetting::DescribeFields(RecordFields& f) {
  f.Int("PlayCardMode", PlayCardMode);
  f.Bool("UnlimitedDealCard", UnlimitedDealCard);
  f.Int("CardBack", CardBack);
  f.Int("Background", Background);
  f.Int("CardFace", CardFace);
  f.Int("LaunchCount", LaunchCount);
  f.Bool("IsRated", IsRated);
  f.Bool("IsSound", IsSound);
  f.Bool("LeftHand", LeftHand);
  f.Int("ScreenOrientation", ScreenOrientation);
  f.Bool("WinAnimation", WinAnimation);
  f.Bool("TapToMove", TapToMove);
  f.Bool("Version130", Version130);
  f.Long("Coin", Coin);
  f.Int("ThemeIndex", ThemeIndex);
  f.BoolList("ThemeUnlockList", ThemeUnlockList);
  f.Bool("Version124", Version124);
  f.Bool("Version128", Version128);
  f.Bool("Version203", Version203);
  f.Bool("VersionMoreGameAB203", VersionMoreGameAB203);
}

}  // namespace profile
