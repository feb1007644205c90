// Device on SDL2 and Linux: locale, power, DMI model name, uname.
#include "engine/platform/Device.h"

#include <SDL.h>
#include <sys/utsname.h>

#include <cstdlib>
#include <fstream>

#include "engine/platform/SystemLanguage.h"

namespace engine {
namespace {

// A file that cannot be opened gives an empty string, which DetectModel treats as unknown.
std::string FirstLine(const char* path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
  return line;
}

std::string DetectLocale() {
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    std::string found;
    // The first entry is the most preferred locale. Its strings belong to SDL's array, so they are
    // copied into `found` before the SDL_free. A language "fr" with country "FR" gives "fr_FR".
    if (locales[0].language) {
      found = locales[0].language;
      if (locales[0].country) found += std::string("_") + locales[0].country;
    }
    SDL_free(locales);
    if (!found.empty()) return found;
  }
  // This is the order in which POSIX ranks them, LC_ALL overriding the others. A value such as
  // "fr_FR.UTF-8" is returned whole; LanguageNameFromLocale cuts the suffix.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return v;
  }
  return {};
}

std::string DetectModel() {
  std::string product = FirstLine("/sys/class/dmi/id/product_name");
  std::string vendor = FirstLine("/sys/class/dmi/id/sys_vendor");
  if (product.empty()) return "PC";
  return vendor.empty() ? product : product + " (" + vendor + ")";
}

std::string DetectOs() {
  std::string os = SDL_GetPlatform();
  utsname u;
  // On success the kernel's name and release replace SDL's platform name, which stays as the
  // fallback.
  if (uname(&u) == 0) os = std::string(u.sysname) + " " + u.release;
  std::ifstream release("/etc/os-release");
  std::string line;
  while (std::getline(release, line)) {
    if (line.rfind("PRETTY_NAME=", 0) == 0) {
      // "PRETTY_NAME=" is 12 characters long. The value may be quoted, and one surrounding pair of
      // quotes is removed.
      std::string name = line.substr(12);
      if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
      if (!name.empty()) os += " / " + name;
      break;
    }
  }
  return os;
}

}  // namespace

// The body relies on locale_ already being set by the initializer list.
Device::Device() : locale_(DetectLocale()), model_(DetectModel()), os_(DetectOs()) {
  detectedLanguage_ = LanguageNameFromLocale(locale_);
}

PowerInfo Device::Power() const {
  if (powerOverride_) return *powerOverride_;
  // Stays -1 when SDL cannot tell the charge.
  int percent = -1;
  SDL_PowerState state = SDL_GetPowerInfo(nullptr, &percent);
  PowerInfo info;
  switch (state) {
    case SDL_POWERSTATE_ON_BATTERY: info.status = BatteryStatus::Discharging; break;
    case SDL_POWERSTATE_CHARGING: info.status = BatteryStatus::Charging; break;
    case SDL_POWERSTATE_CHARGED: info.status = BatteryStatus::Full; break;
    default: info.status = BatteryStatus::Unknown; break;
  }
  // Without a battery or a percentage the level keeps its default of -1; otherwise 57 becomes
  // 0.57.
  if (state != SDL_POWERSTATE_NO_BATTERY && percent >= 0) info.level = static_cast<float>(percent) / 100.0f;
  if (info.level > 1) info.level = 1;
  return info;
}

float Device::Dpi() const {
  if (dpiOverride_) return *dpiOverride_;
  // SDL can query displays only once its video part is running; before that, or on failure, 96 is
  // returned.
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    float ddpi = 0;
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) return ddpi;
  }
  return 96.0f;
}

}  // namespace engine
