#pragma once
// Where the trusted time came from. The values are fixed: analytics reports
// them by name, and 2, 3 and 4 are kept although no source uses them.
namespace daily {

enum class SyncType {
  EATime = 1,  // the game's own time endpoint
  ALiTime = 2,
  WifiTime = 3,
  GovTime = 4,
  BaiduTime = 5,
  BingTime = 6,
  GoogleTime = 7,
  NoSync = 8,
};

const char* SyncTypeName(SyncType type);

}  // namespace daily
