/*
 * Loads, upgrades, corrects and stores the settings record, with one shared instance. The first
 * Instance() call reads the stored text or falls back to the Intial() defaults, then runs
 * Migrate() and Repair() before anyone sees the object. What these two change stays in memory
 * until SaveData() is called.
 */
#include "profile/CommonSetting.h"

#include <memory>

#include "engine/core/Log.h"
#include "profile/AppConfig.h"
#include "profile/PreferenceKeys.h"
#include "profile/ProfileStorage.h"
#include "profile/SerializerHelper.h"

namespace profile {

namespace {

// An empty slot means "not loaded yet" and makes the next Instance() read the store.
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
    // An empty slot leads to the defaults below. The unreadable text stays in the store until
    // SaveData() writes over it.
    slot.reset();
  }
  if (!slot) {
    slot = std::make_unique<CommonSetting>();
    slot->Intial();
  }
  slot->Migrate();
  for (const std::string& repair : slot->Repair()) engine::Log::Warning("CommonSetting: " + repair);
  return *slot;
}

// Destroys the object, so a reference from an earlier Instance() must not be used afterwards.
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
  // The version flags start as true so that Migrate() leaves a fresh record alone.
  Version130 = true;
  Coin = 0;
  ThemeIndex = -1;
  ThemeUnlockList.clear();
  Version124 = true;
  Version128 = true;
  Version203 = true;
  VersionMoreGameAB203 = true;
}

// Each step sets its own flag, so once the record is saved the step does not run again and a
// player who later turns WinAnimation off keeps that choice.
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

std::vector<std::string> CommonSetting::Repair() {
  std::vector<std::string> done;
  // The message is built before the assignment because field refers to the member itself and the
  // old value must be shown, as in "CardFace 7 is not 0..3; it is now 1".
  auto reset = [&](int& field, const char* name, int value, const std::string& range) {
    done.push_back(std::string(name) + " " + std::to_string(field) + " is not " + range + "; it is now " +
                   std::to_string(value));
    field = value;
  };
  if (PlayCardMode != 1 && PlayCardMode != 2 && PlayCardMode != 4) reset(PlayCardMode, "PlayCardMode", 1, "1, 2 or 4");
  if (ScreenOrientation < 0 || ScreenOrientation > 2) reset(ScreenOrientation, "ScreenOrientation", 0, "0, 1 or 2");
  // The upper limit follows the number of style folders: four entries allow 0 to 3.
  const int faces = static_cast<int>(AppConfig::CardDir.size());
  if (CardFace < 0 || CardFace >= faces) reset(CardFace, "CardFace", 1, "0.." + std::to_string(faces - 1));
  if (CardBack < 0) reset(CardBack, "CardBack", 22, "0 or more");
  if (Background < 0) reset(Background, "Background", 1, "0 or more");
  if (ThemeIndex < -1) reset(ThemeIndex, "ThemeIndex", -1, "-1 or more");
  if (LaunchCount < 0) reset(LaunchCount, "LaunchCount", 0, "0 or more");
  return done;
}

void CommonSetting::SaveData() {
  ProfileStorage::WriteRecordText(PreferenceKeys::CommonSetting, SerializerHelper::Serialize(*this));
}

// The pairs follow the order in which the members are declared. Coin is 64 bits wide and therefore
// goes through Long.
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
