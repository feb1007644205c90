/*
 * Checks how locale strings map to language names, and how a Device answers with and without
 * overrides. Real readings vary by machine, so they are checked only for range or for being
 * present, while overridden ones are checked exactly.
 */
#include <gtest/gtest.h>

#include "engine/platform/Device.h"
#include "engine/platform/SystemLanguage.h"

namespace engine {
namespace {

TEST(PlatformLanguage, LocalesMapToLanguageNames) {
  // For Chinese the script outranks the region: zh-Hans-HK is simplified although zh_HK alone is
  // traditional. The last case shows that the language code must match whole, not by its first
  // letters.
  const std::pair<const char*, const char*> cases[] = {
      {"en_US.UTF-8", "English"},
      {"en", "English"},
      {"de_DE@euro", "German"},
      {"pt-BR", "Portuguese"},
      {"zh_CN.UTF-8", "ChineseSimplified"},
      {"zh-Hans-HK", "ChineseSimplified"},
      {"zh_TW", "ChineseTraditional"},
      {"zh-Hant", "ChineseTraditional"},
      {"zh_HK.UTF-8", "ChineseTraditional"},
      {"zh", "ChineseSimplified"},
      {"nb_NO", "Norwegian"},
      {"JA_jp", "Japanese"},
      {"C", "Unknown"},
      {"POSIX", "Unknown"},
      {"", "Unknown"},
      {"xx_YY", "Unknown"},
      {"zhx", "Unknown"},
  };
  for (const auto& [locale, name] : cases) EXPECT_EQ(LanguageNameFromLocale(locale), name) << locale;
}

TEST(PlatformDevice, OverridesWinAndReadingsStayInRange) {
  Device d;
  const std::string system = d.SystemLanguage();
  d.SetLanguageOverride("fr_CA");
  EXPECT_EQ(d.SystemLanguage(), "French");
  // An override may be a locale, as above, or a language name, which comes back unchanged; an
  // empty one restores the system's answer.
  d.SetLanguageOverride("Korean");
  EXPECT_EQ(d.SystemLanguage(), "Korean");
  d.SetLanguageOverride("");
  EXPECT_EQ(d.SystemLanguage(), system);

  PowerInfo real = d.Power();
  EXPECT_TRUE(real.level == -1 || (real.level >= 0 && real.level <= 1)) << real.level;
  d.SetPowerOverride(PowerInfo{0.15f, BatteryStatus::Charging});
  EXPECT_FLOAT_EQ(d.BatteryLevel(), 0.15f);
  EXPECT_TRUE(d.IsCharging());
  d.SetPowerOverride(PowerInfo{0.9f, BatteryStatus::Full});
  EXPECT_FALSE(d.IsCharging()) << "full is not charging";

  EXPECT_GT(d.Dpi(), 0);
  d.SetDpiOverride(420);
  EXPECT_EQ(d.Dpi(), 420);
  EXPECT_FALSE(d.Model().empty());
  EXPECT_FALSE(d.OperatingSystem().empty());
  EXPECT_EQ(d.TypeName(), "Desktop");
}

}  // namespace
}  // namespace engine
