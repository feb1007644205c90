/*
 * Checks how CommonSetting starts without a stored record, how it upgrades older ones and how it
 * survives a save and reload. Each reload goes through ResetInstance, so that the next Instance()
 * call reads the store again. Version flags that are absent from a stored record trigger the
 * upgrades, while a fresh record starts with them set.
 */
#include <gtest/gtest.h>

#include <string>

#include "ProfileFixture.h"
#include "profile/PreferenceKeys.h"

using namespace profile;

namespace {

// Adds nothing to ProfileTest, which supplies the store helpers; it only gives the tests their
// group name.
class CommonSettingTest : public profile_test::ProfileTest {};

TEST_F(CommonSettingTest, FreshDefaults) {
  const CommonSetting& s = CommonSetting::Instance();
  EXPECT_EQ(s.PlayCardMode, 1);
  EXPECT_EQ(s.CardBack, 22);
  EXPECT_EQ(s.Background, 1);
  EXPECT_EQ(s.CardFace, 1);
  EXPECT_TRUE(s.IsSound);
  EXPECT_TRUE(s.UnlimitedDealCard);
  EXPECT_EQ(s.ScreenOrientation, 0);
  EXPECT_EQ(s.ThemeIndex, -1);
  // Set flags mean that a new player has nothing to upgrade.
  EXPECT_TRUE(s.Version124 && s.Version128 && s.Version130 && s.Version203 && s.VersionMoreGameAB203);
  EXPECT_FALSE(s.CanPlayVideoAd());
}

TEST_F(CommonSettingTest, MigrationsOfOlderRecords) {
  struct Case {
    const char* what;
    std::string body;
    bool winAnimation, tapToMove;
    // Expected values after loading. Without Version124, WinAnimation and TapToMove are forced to
    // true; without Version130, ThemeIndex goes back to -1. The two upgrades are independent of
    // each other.
    int themeIndex;
  } cases[] = {
      {"neither flag", "<WinAnimation>false</WinAnimation><TapToMove>false</TapToMove><ThemeIndex>3</ThemeIndex>",
       true, true, -1},
      {"only Version124", "<WinAnimation>false</WinAnimation><TapToMove>false</TapToMove><ThemeIndex>3</ThemeIndex>"
                          "<Version124>true</Version124>",
       false, false, -1},
      {"only Version130", "<WinAnimation>false</WinAnimation><ThemeIndex>3</ThemeIndex><Version130>true</Version130>",
       true, true, 3},
      {"both", "<WinAnimation>false</WinAnimation><TapToMove>true</TapToMove><ThemeIndex>3</ThemeIndex>"
               "<Version130>true</Version130><Version124>true</Version124>",
       false, true, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CommonSetting::ResetInstance();
    StoreXml(PreferenceKeys::CommonSetting, "<CommonSetting><Coin>250</Coin>" + c.body + "</CommonSetting>");
    CommonSetting& s = CommonSetting::Instance();
    EXPECT_EQ(s.WinAnimation, c.winAnimation);
    EXPECT_EQ(s.TapToMove, c.tapToMove);
    EXPECT_EQ(s.ThemeIndex, c.themeIndex);
    EXPECT_TRUE(s.Version124 && s.Version130);
    EXPECT_EQ(s.Coin, 250);
    // The migrated values reach the store with the next save, and then stay.
    s.WinAnimation = false;
    s.SaveData();
    // The save also stored the raised flags. Otherwise this reload would upgrade again and turn
    // WinAnimation back to true.
    CommonSetting::ResetInstance();
    EXPECT_FALSE(CommonSetting::Instance().WinAnimation);
  }
}

TEST_F(CommonSettingTest, SettingsRoundTrip) {
  CommonSetting& s = CommonSetting::Instance();
  s.PlayCardMode = 4;
  s.CardBack = 7;
  s.Background = 9;
  s.CardFace = 2;
  s.LaunchCount = 31;
  s.IsRated = true;
  s.IsSound = false;
  s.LeftHand = true;
  s.ScreenOrientation = 2;
  s.TapToMove = false;
  // More than 32 bits can hold, so a narrower type anywhere on the way would show up.
  s.Coin = 5'000'000'000LL;
  s.ThemeIndex = 4;
  s.ThemeUnlockList = {true, false, false, true};
  s.Version128 = false;
  s.VersionMoreGameAB203 = false;
  // Copied because s refers to the instance that is reset below.
  const std::vector<bool> unlocks = s.ThemeUnlockList;
  s.SaveData();
  const std::string before = StoredXml(PreferenceKeys::CommonSetting);
  CommonSetting::ResetInstance();
  CommonSetting& b = CommonSetting::Instance();
  b.SaveData();
  // Comparing the whole text also covers the fields that have no check of their own here.
  EXPECT_EQ(StoredXml(PreferenceKeys::CommonSetting), before);
  EXPECT_EQ(b.Coin, 5'000'000'000LL);
  EXPECT_EQ(b.ThemeUnlockList, unlocks);
  EXPECT_FALSE(b.Version128);
  EXPECT_TRUE(b.LeftHand);
}

}  // namespace
