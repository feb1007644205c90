#pragma once
// Every preference key the game itself reads or writes. A cross-promoted game's
// name is a key too (see the cross-promotion catalogue).

namespace profile::PreferenceKeys {

inline constexpr const char* PlayerData = "PlayerData";
inline constexpr const char* CommonSetting = "CommonSetting";
inline constexpr const char* GameData = "GameData";
// Local date-time of the last pause as its tick count in decimal.
inline constexpr const char* GamePuaseTime = "GamePuaseTime";
// Prefix of the daily-deal keys: "DailyChallenge/" + yyyyMMdd + mode digit (1, 2, 3).
inline constexpr const char* DailyChallengePrefix = "DailyChallenge/";
// A daily win credited at start-up whose day still waits for the trusted
// clock: the challenge date's tick count in decimal.
inline constexpr const char* DailyWinPending = "DailyWinPending";
inline constexpr const char* ThemeConfigVersion = "ThemeConfigVersion";
inline constexpr const char* ThemeCheckVersionTime = "ThemeCheckVersionTime";
inline constexpr const char* MoreGameConfigVersion = "MoreGameConfigVersion";
inline constexpr const char* LastCheckVersionTime = "LastCheckVersionTime";
inline constexpr const char* Kind1LunchCount = "Kind1LunchCount";

}  // namespace profile::PreferenceKeys
