#pragma once
// Every analytics event the game sends, by the text it is sent as.
#include <string>

namespace promo::AnalyticsEvents {

// Start-up: the app-open event, and the Amazon store build.
inline constexpr const char* AppOpen = "app_open";
inline constexpr const char* AmazonPlatform = "AmazonPlatform";
// The trusted clock: parameter = the source that answered ("BingTime",
// "BaiduTime", "GoogleTime", ...) or NoSync, value = the attempt count.
inline constexpr const char* TimeManager = "TimeManager";
inline constexpr const char* TimeManagerNoSync = "NoSync";
// A daily challenge is started: the prefix followed by the day, yyyyMMdd.
inline constexpr const char* NewGamePageDailyChallenge = "NewGamePage-DailyChallenge";
inline std::string DailyChallengeEvent(const std::string& dayText) { return NewGamePageDailyChallenge + dayText; }
// The game-over panel.
inline constexpr const char* GameOverShowRewardAndReStart = "GameOver-ShowRewardAndReStart";
inline constexpr const char* GameOverReStart = "GameOver-ReStart";
inline constexpr const char* GameOverStartNewGame = "GameOver-StartNewGame";
// The settings panel: left hand switched on; orientation 0 auto, 1 portrait, 2 landscape.
inline constexpr const char* LeftHand = "LeftHand";
inline std::string ScreenRotateEvent(int orientation) { return "ScreenRotate - " + std::to_string(orientation); }
// The theme panel opens: value = the coin balance.
inline constexpr const char* Coins = "Coins";

}  // namespace promo::AnalyticsEvents
