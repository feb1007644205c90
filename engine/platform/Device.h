#pragma once
// What the program knows about the machine it runs on, a WorldService.
//
//   Device& d = world.Service<Device>();
//   d.SystemLanguage();      // "English", "ChineseSimplified", ... or "Unknown"
//   d.SetLanguageOverride("fr_FR");  // or a name: "French"; "" returns to the system's
//   d.BatteryLevel();        // 0..1, or -1 when there is no battery reading
//   d.IsCharging();
//   d.Model(); d.OperatingSystem(); d.TypeName();  // "Desktop"
//   d.Dpi();                 // display density, 96 when unknown
//
// The language comes from SDL's preferred locales, then LC_ALL, LC_MESSAGES and
// LANG. Power comes from SDL_GetPowerInfo, read on every call (cheap); tests and
// headless scenarios can pin it with SetPowerOverride.
#include <optional>
#include <string>

#include "engine/core/World.h"

namespace engine {

enum class BatteryStatus { Unknown, Discharging, Charging, NotCharging, Full };

struct PowerInfo {
  float level = -1;  // 0..1, -1 when unknown or no battery
  BatteryStatus status = BatteryStatus::Unknown;
};

class Device : public WorldService {
 public:
  Device();

  std::string SystemLanguage() const;
  // The locale the language was taken from ("" when none was found).
  const std::string& SystemLocale() const { return locale_; }
  void SetLanguageOverride(const std::string& languageOrLocale);

  PowerInfo Power() const;
  float BatteryLevel() const { return Power().level; }
  bool IsCharging() const { return Power().status == BatteryStatus::Charging; }
  void SetPowerOverride(std::optional<PowerInfo> power) { powerOverride_ = power; }

  const std::string& Model() const { return model_; }
  const std::string& OperatingSystem() const { return os_; }
  const std::string& TypeName() const { return type_; }

  float Dpi() const;
  void SetDpiOverride(std::optional<float> dpi) { dpiOverride_ = dpi; }

 private:
  std::string locale_;
  std::string detectedLanguage_;
  std::string languageOverride_;
  std::optional<PowerInfo> powerOverride_;
  std::optional<float> dpiOverride_;
  std::string model_;
  std::string os_;
  std::string type_ = "Desktop";
};

}  // namespace engine
