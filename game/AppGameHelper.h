#pragma once
// Shared formatting of play times: "mm:ss", or "hh:mm:ss" when there are hours
// or they are asked for. Seconds are truncated, never rounded.
#include <string>

namespace engine {
class World;
}

namespace game {

struct AppGameHelper {
  static std::string CaculateTime(float totalTime, bool showHour);

  // Screen shape: long side over short side (never below 1); tall phones above
  // 1.9, tablet-like screens below 1.7.
  static float GetScreenRatio(int width, int height);
  static float GetScreenRatio(const engine::World& world);
  static bool ScreenLong(const engine::World& world);
  static bool ScreenWide(const engine::World& world);
  static float GetWidthByRatio(float width) { return width; }
  static float GetHeightByRatio(float height) { return height; }

  // The support mail: subject "Quenby Verandole - Support " + version + "-" +
  // system + device type + model, URL-encoded, empty body.
  static std::string ContactUsUrl(const std::string& address, const std::string& version, const std::string& os,
                                  const std::string& deviceType, const std::string& model);
  static bool ContactUs(engine::World& world);
  // Percent-encoding of everything but unreserved characters (RFC 3986).
  static std::string UrlEncode(const std::string& text);

  // The Android plug-in: not present on the desktop, so no app counts as
  // installed and quitting is left to the application.
  static bool initContext();
  static bool CheckAppInstalled(const std::string& package);
  static void QuitGame();
};

}  // namespace game
