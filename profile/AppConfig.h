#pragma once
// The fixed constants of the game: rewards, counts, sizes, colours, the
// packaged and remote deal counts, and the remote addresses. Server addresses
// are settings of the build: they start empty ("no server") and the
// application sets them from its build settings at start.
#include <array>
#include <string>

#include "engine/core/Math.h"
#include "profile/DateTime.h"

namespace profile {

struct AppConfig {
  static constexpr const char* AppSymbol = "Quenby";
  static constexpr int WinCoin = 100;
  static constexpr int VideoCoin = 50;
  static constexpr int ReplayCount = 5;
  static constexpr float ReplayTotalTime = 30.0f;
  static constexpr int VideoPlayCount = 1;
  static constexpr int VideoRewardPlayCount = 3;
  static constexpr int NoAdsGameCount = 5;

  static constexpr int ScreenWidth = 720;
  static constexpr int ScreenHeight = 1280;
  static constexpr engine::Vec2 PortraitScreen{720, 1280};
  static constexpr engine::Vec2 LandscapeScreen{1280, 720};
  // Half the real screen size; the application sets the size at start.
  static engine::Vec3 CurrentScreenCenter();
  static void SetCurrentScreenSize(int width, int height);

  // Origin of the time server's answer: 1970-01-01 00:00.
  static constexpr DateTime BaseTime{DateTime::UnixEpochTicks, DateTimeKind::Unspecified};
  static constexpr const char* DailyChallengePath = "DailyChallenge/";

  static constexpr int WinDealDraw1LocalCount = 6;
  static constexpr int WinDealDraw2LocalCount = 10;
  static constexpr int WinDealDraw4LocalCount = 1;
  // Deals on the deal server for variant index 1 (one suit), 2 (two), 3 (four).
  static constexpr std::array<int, 3> WinDealDrawServerCount{2068, 4430, 65};

  // Face styles (setting CardFace): 0 "card", 1 "bigcard" (the default), 2
  // "standard" (classic corners) and 3 "fourcolor" (the big index in four suit
  // colours: black spades, red hearts, green clubs, blue diamonds).
  static constexpr std::array<const char*, 4> CardFaceHead{"card", "bigcard", "standard", "fourcolor"};
  static constexpr std::array<const char*, 4> CardDir{"Card", "GameScreen", "StandardCard", "FourColorCard"};
  static constexpr engine::Vec3 CardCommonScale{1, 1, 1};
  static constexpr engine::Vec3 CardCollectScale{1, 1, 0};
  static constexpr engine::Vec3 CommonCardSize{66, 95, 0};
  static constexpr float DealNotShowSpace = 10;
  static constexpr float DealShowSpace = 25;
  static constexpr float DealDescendingShowSpace = 40;

  static constexpr std::array<engine::Color, 5> BackgroundColor{
      engine::Color::Rgb255(71, 184, 248), engine::Color::Rgb255(105, 193, 61), engine::Color::Rgb255(248, 214, 71),
      engine::Color::Rgb255(253, 153, 61), engine::Color::Rgb255(61, 134, 253)};
  static constexpr engine::Color Color1Alpha0{1, 1, 1, 0};
  static constexpr engine::Color Color0Alpha0{0, 0, 0, 0};
  static constexpr engine::Color PopStepGrayColor{1, 1, 1, 1};
  static constexpr engine::Color CardGray = engine::Color::Rgb255(199, 199, 199);
  static constexpr engine::Color DailyChallengeNotCompleteColor = engine::Color::Rgb255(38, 91, 144);
  static constexpr engine::Color DailyChallengeNotReachColor = engine::Color::Rgb255(73, 102, 70);
  static constexpr engine::Color DailyChallengeReachClickColor = engine::Color::Rgb255(7, 202, 34);
  static constexpr engine::Color DailyChallengeCompleteNotClickColor{1, 1, 1, 1};
  static constexpr engine::Color DailyChallengeCompleteClickColor = engine::Color::Rgb255(0, 33, 255);

  // Remote sources. Each deal server template ends in "data{0}/{1}" ({0} the
  // variant index 1..3, {1} the deal number); the time sources are web servers
  // whose "Date" header serves as the time (0 BingTime, 1 BaiduTime, 2 GoogleTime)
  // and the game's own "/time" endpoint; the store link templates take the
  // other game's identifier as {0}.
  struct RemoteAddresses {
    std::array<std::string, 2> WinDealServerLoadUrl;
    std::array<std::string, 3> CheckTimeUrl{"https://www.bing.com/", "https://www.baidu.com/",
                                            "https://www.google.com/"};
    std::string TimeServer;
    std::array<std::string, 2> AppMoreGameLink;
    std::string SupportMail;
    std::string OtherStoreAppId;
    std::string VideoNetworkAppId;
    std::string VideoNetworkPlacementId;
    std::string VideoNetworkRewardPlacementId;
  };
  static const RemoteAddresses& Remote();
  static void SetRemote(RemoteAddresses addresses);
};

}  // namespace profile
