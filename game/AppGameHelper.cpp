/*
 * Formats play times, classes the screen by its proportions and opens a support mail. The screen
 * tests share one ratio, taken from the world's Screen service or from a 720 by 1280 default. For
 * the mail, ContactUs gathers address, version and device texts from the world's services,
 * ContactUsUrl joins them into a mailto link with UrlEncode, and AppInfo opens it.
 */
#include "game/AppGameHelper.h"

#include "engine/core/Log.h"

#include <cmath>
#include <cstdio>

#include "engine/core/World.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/BuildSettings.h"
#include "engine/platform/Device.h"
#include "engine/screen/Screen.h"

namespace game {

// Takes out whole hours, then whole minutes, and cuts the fraction: 3725.9 leaves 125.9, then 5.9,
// and gives "01:02:05". Without hours, 125 gives "02:05", or "00:02:05" with showHour. Negative,
// NaN and infinite times count as 0.
std::string AppGameHelper::CaculateTime(float totalTime, bool showHour) {
  double t = totalTime > 0 && std::isfinite(totalTime) ? totalTime : 0.0;
  long long h = 0, m = 0;
  if (t >= 3600) {
    h = static_cast<long long>(t / 3600);
    t -= h * 3600.0;
  }
  if (t >= 60) {
    m = static_cast<long long>(t / 60);
    t -= m * 60.0;
  }
  const long long s = static_cast<long long>(t);
  char buf[64];
  if (h > 0 || showHour)
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", h, m, s);
  else
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", m, s);
  return buf;
}

// Longer side over shorter, so turning the device changes nothing: 720 by 1280 and 1280 by 720
// both give about 1.78. Sizes of zero or less count as 1, which avoids a division by zero.
float AppGameHelper::GetScreenRatio(int width, int height) {
  const float w = static_cast<float>(width > 0 ? width : 1), h = static_cast<float>(height > 0 ? height : 1);
  const float r = w > h ? w / h : h / w;
  return r < 1 ? 1 : r;
}

float AppGameHelper::GetScreenRatio(const engine::World& world) {
  if (auto* screen = world.FindService<engine::Screen>()) return GetScreenRatio(screen->Width(), screen->Height());
  return GetScreenRatio(720, 1280);
}

// Ratios from 1.7 to 1.9 are neither long nor wide, and the default size falls there.
bool AppGameHelper::ScreenLong(const engine::World& world) { return GetScreenRatio(world) > 1.9f; }
bool AppGameHelper::ScreenWide(const engine::World& world) { return GetScreenRatio(world) < 1.7f; }

std::string AppGameHelper::UrlEncode(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // The bytes must be unsigned: a negative char would index before the hex table. A space becomes
  // "%20", and each byte of a UTF-8 character is escaped by itself.
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string AppGameHelper::ContactUsUrl(const std::string& address, const std::string& version, const std::string& os,
                                        const std::string& deviceType, const std::string& model) {
  const std::string subject = "Quenby Verandole - Support " + version + "-" + os + deviceType + model;
  return "mailto:" + address + "?subject=" + UrlEncode(subject) + "&body=" + UrlEncode("");
}

bool AppGameHelper::ContactUs(engine::World& world) {
  auto* app = world.FindService<engine::AppInfo>();
  auto* settings = world.FindService<engine::BuildSettings>();
  const std::string address = settings ? settings->Get(engine::BuildSettings::kSupportMail) : std::string();
  // The address enters the link unencoded, so characters that would start a query or otherwise
  // split the link are refused.
  if (!app || address.empty() || address.find_first_of("?&#/\\ ") != std::string::npos) {
    engine::Log::Warning("ContactUs: no usable support address in the settings (SupportMail \"" + address + "\")");
    return false;
  }
  // Device is optional; without it the subject merely lacks the system, type and model.
  auto* device = world.FindService<engine::Device>();
  return app->OpenUrl(ContactUsUrl(address, app->Version(), device ? device->OperatingSystem() : "",
                                   device ? device->TypeName() : "", device ? device->Model() : ""));
}

bool AppGameHelper::initContext() { return false; }
bool AppGameHelper::CheckAppInstalled(const std::string&) { return initContext() && false; }
void AppGameHelper::QuitGame() {}

}  // namespace game
