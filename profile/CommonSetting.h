#pragma once
// The player's choices (variant, appearance, sound, handedness, orientation,
// animations, tap-to-move), the coin balance, the theme unlocks and the one-time
// migration flags. Stored under "CommonSetting".
#include <cstdint>
#include <string>
#include <vector>

#include "profile/RecordFields.h"

namespace profile {

class CommonSetting {
 public:
  static constexpr const char* kRecordName = "CommonSetting";

  // The record, read on first use (fresh defaults when there is none or it
  // cannot be read) and migrated. Never throws.
  static CommonSetting& Instance();
  // Tests: forget the instance so the next Instance() reads the store again.
  static void ResetInstance();

  void Intial();
  // Stores the record (not flushed).
  void SaveData();
  // The secondary video network is not used.
  bool CanPlayVideoAd() const { return false; }
  // The Version124 and Version130 steps for records of earlier versions.
  void Migrate();
  // Values no part of the game can use (a variant of 3 suits, an orientation
  // of 7, a face style beyond the known ones, a negative index) go back to
  // their defaults; the repairs made, in words (empty when none).
  std::vector<std::string> Repair();

  void DescribeFields(RecordFields& f);

  // Stored members, in stored order.
  int PlayCardMode = 0;
  bool UnlimitedDealCard = false;
  int CardBack = 0;
  int Background = 0;
  int CardFace = 0;
  int LaunchCount = 0;
  bool IsRated = false;
  bool IsSound = false;
  bool LeftHand = false;
  int ScreenOrientation = 0;  // 0 follow the device, 1 portrait, 2 landscape
  bool WinAnimation = false;
  bool TapToMove = false;
  bool Version130 = false;
  int64_t Coin = 0;
  int ThemeIndex = 0;
  std::vector<bool> ThemeUnlockList;
  bool Version124 = false;
  bool Version128 = false;
  bool Version203 = false;
  bool VersionMoreGameAB203 = false;
};

}  // namespace profile
