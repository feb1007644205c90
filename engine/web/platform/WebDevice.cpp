// Device in the browser: the language from navigator.languages, power from
// the Battery Status API where the browser has it (else "no battery reading",
// as on a desktop without one), the browser's own description of the machine.
#include <cstdlib>
#include <string>

#include "engine/platform/Device.h"
#include "engine/platform/SystemLanguage.h"

extern "C" {
// engine/web/platform/web_device.js (each text malloc'ed, the caller frees)
char* quenby_web_device_locale();
char* quenby_web_device_os();
char* quenby_web_device_model();
int quenby_web_device_handheld();
// level 0..1 or -1; charging 1, discharging 0, unknown -1
double quenby_web_device_battery_level();
int quenby_web_device_battery_charging();
double quenby_web_device_pixel_ratio();
}

namespace engine {
namespace {

std::string Take(char* p) {
  if (!p) return {};
  std::string s(p);
  std::free(p);
  return s;
}

}  // namespace

Device::Device()
    : locale_(Take(quenby_web_device_locale())),
      model_(Take(quenby_web_device_model())),
      os_(Take(quenby_web_device_os())) {
  detectedLanguage_ = LanguageNameFromLocale(locale_);
  if (quenby_web_device_handheld()) type_ = "Handheld";
}

PowerInfo Device::Power() const {
  if (powerOverride_) return *powerOverride_;
  PowerInfo info;
  const double level = quenby_web_device_battery_level();
  if (level < 0) return info;  // no Battery Status API, or no battery
  info.level = static_cast<float>(level > 1 ? 1 : level);
  const int charging = quenby_web_device_battery_charging();
  if (charging > 0)
    info.status = info.level >= 1 ? BatteryStatus::Full : BatteryStatus::Charging;
  else if (charging == 0)
    info.status = BatteryStatus::Discharging;
  return info;
}

float Device::Dpi() const {
  if (dpiOverride_) return *dpiOverride_;
  const double ratio = quenby_web_device_pixel_ratio();
  return static_cast<float>(96.0 * (ratio > 0 ? ratio : 1.0));
}

}  // namespace engine
