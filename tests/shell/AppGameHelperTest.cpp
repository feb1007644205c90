/*
 * Checks the static helpers of AppGameHelper: time text, screen shape, the support mail link and
 * the Android calls on a desktop. A helper that needs services gets a bare World holding just
 * those, and a recording URL opener takes the place of the mail program.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/BuildSettings.h"
#include "engine/platform/Device.h"
#include "engine/screen/Screen.h"
#include "game/AppGameHelper.h"

namespace {

using game::AppGameHelper;

TEST(CaculateTime, Cases) {
  // Fractions are cut, not rounded: 59.9 gives 00:59. Hours appear from 3600 s on, or earlier when
  // showHour asks for them, and do not wrap at a day, so 360000 s reads 100:00:00. Negative times
  // count as zero.
  struct Case {
    float seconds;
    bool showHour;
    const char* text;
  } cases[] = {
      {75, false, "01:15"},      {3725, false, "01:02:05"}, {59.9f, false, "00:59"}, {3599.5f, false, "59:59"},
      {0, true, "00:00:00"},     {0, false, "00:00"},       {3600, false, "01:00:00"}, {61, true, "00:01:01"},
      {360000, false, "100:00:00"}, {-5, false, "00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(AppGameHelper::CaculateTime(c.seconds, c.showHour), c.text) << c.seconds;
}

TEST(ScreenRatio, LongSideOverShortSide) {
  struct Case {
    int w, h;
    float ratio;
  } cases[] = {{720, 1280, 1280.f / 720}, {1280, 720, 1280.f / 720}, {1000, 1000, 1}, {1080, 2340, 2340.f / 1080},
               {0, 0, 1}};
  // The ratio ignores orientation, and a 0 x 0 screen gives 1 instead of a division by zero.
  for (const Case& c : cases) EXPECT_FLOAT_EQ(AppGameHelper::GetScreenRatio(c.w, c.h), c.ratio);
  engine::World world;
  auto* screen = world.EmplaceService<engine::Screen>();
  // 2340 / 1080 is about 2.17 and counts as long, while 2048 / 1536 is about 1.33 and counts as
  // wide; neither screen may be both.
  screen->SetSize(1080, 2340);
  EXPECT_TRUE(AppGameHelper::ScreenLong(world));
  EXPECT_FALSE(AppGameHelper::ScreenWide(world));
  screen->SetSize(1536, 2048);
  EXPECT_FALSE(AppGameHelper::ScreenLong(world));
  EXPECT_TRUE(AppGameHelper::ScreenWide(world));
  EXPECT_EQ(AppGameHelper::GetWidthByRatio(123.5f), 123.5f);
  EXPECT_EQ(AppGameHelper::GetHeightByRatio(7), 7);
}

TEST(ContactUs, SubjectIsUrlEncoded) {
  EXPECT_EQ(AppGameHelper::ContactUsUrl("help@example.com", "2.0.3", "Linux 6.1", "Desktop", "PC"),
            "mailto:help@example.com?subject=Quenby%20Verandole%20-%20Support%202.0.3-Linux%206.1DesktopPC&body=");
  // The letter ü is two bytes in UTF-8, and each is escaped by itself as %C3 and %BC.
  EXPECT_EQ(AppGameHelper::UrlEncode("a&b=c?d#e/f ü"), "a%26b%3Dc%3Fd%23e%2Ff%20%C3%BC");
}

TEST(ContactUs, OpensTheMailOnlyForAPlainAddress) {
  engine::World world;
  auto* app = world.EmplaceService<engine::AppInfo>();
  auto* settings = world.EmplaceService<engine::BuildSettings>();
  world.EmplaceService<engine::Device>();
  std::string opened;
  app->SetUrlOpener([&](const std::string& url) {
    opened = url;
    return true;
  });
  EXPECT_FALSE(AppGameHelper::ContactUs(world));  // no address configured
  // A question mark would begin the link's header fields inside the address and add a second
  // recipient, so the whole address is refused and the opener is not called.
  settings->Set(engine::BuildSettings::kSupportMail, "help@example.com?cc=other@example.com");
  EXPECT_FALSE(AppGameHelper::ContactUs(world));
  EXPECT_TRUE(opened.empty());
  settings->Set(engine::BuildSettings::kSupportMail, "help@example.com");
  EXPECT_TRUE(AppGameHelper::ContactUs(world));
  // With start position 0, rfind can match only at the beginning, which makes this a prefix test.
  // The rest of the subject depends on the machine, so it is only checked for unescaped spaces.
  EXPECT_EQ(opened.rfind("mailto:help@example.com?subject=Quenby%20Verandole%20-%20Support%20", 0), 0u);
  EXPECT_EQ(opened.find(' '), std::string::npos);
}

TEST(AndroidPlugin, AnswersNotInstalledOnTheDesktop) {
  EXPECT_FALSE(AppGameHelper::initContext());
  EXPECT_FALSE(AppGameHelper::CheckAppInstalled("com.example.other"));
  AppGameHelper::QuitGame();  // does nothing, never fails
}

}  // namespace
