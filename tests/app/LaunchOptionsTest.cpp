/*
 * Feeds argument lists to the launch option parser and checks the options it fills in, its verdict
 * and its error text, then tests the size parser it shares a format with on its own.
 */
#include "engine/app/LaunchOptions.h"

#include <gtest/gtest.h>

namespace {

using engine::LaunchOptions;

// A wrong verdict fails the test with the parser's error text, yet the options are still returned,
// so the caller's own checks run too.
LaunchOptions Parse(std::vector<std::string> args, bool expectOk = true) {
  LaunchOptions o;
  std::string error;
  EXPECT_EQ(engine::ParseLaunchOptions(args, o, error), expectOk) << error;
  return o;
}

TEST(LaunchOptions, DefaultsToThePortraitWindow) {
  const LaunchOptions o = Parse({});
  EXPECT_FALSE(o.headless);
  EXPECT_FALSE(o.commands);
  EXPECT_EQ(o.width, 540);
  EXPECT_EQ(o.height, 960);
  EXPECT_TRUE(o.dataDir.empty());
  EXPECT_TRUE(o.settingsFile.empty());
}

TEST(LaunchOptions, ReadsEveryOptionWithSeparateAndInlineValues) {
  const LaunchOptions o = Parse({"--data-dir", "/tmp/d", "--settings=/tmp/s.json", "--lang", "English",
                                 "--headless", "720x1280", "--commands"});
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.settingsFile, "/tmp/s.json");
  EXPECT_EQ(o.language, "English");
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.commands);
  EXPECT_EQ(o.width, 720);
  EXPECT_EQ(o.height, 1280);
}

TEST(LaunchOptions, StartSizesAndHeadlessWithoutSize) {
  LaunchOptions o = Parse({"--landscape"});
  EXPECT_EQ(o.width, 960);
  EXPECT_EQ(o.height, 540);
  // The last orientation wins, giving 540x960. The size after --headless is optional: --portrait
  // is not taken for one and still counts as an option.
  o = Parse({"--landscape", "--headless", "--portrait"});
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.width, 540);
  EXPECT_EQ(o.height, 960);
  // The command mode implies headless.
  EXPECT_TRUE(Parse({"--commands"}).headless);
}

// A zero, missing, oversized or non-numeric dimension is refused, as are an absent or empty value,
// an unknown option and a value given to a plain flag.
TEST(LaunchOptions, RefusesBadInput) {
  for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{
           {"--headless", "0x100"},
           {"--headless=100"},
           {"--headless", "100x"},
           {"--headless", "20000x100"},
           {"--headless", "12ax100"},
           {"--data-dir"},
           {"--settings="},
           {"--bogus"},
           {"--portrait=1"},
       }) {
    LaunchOptions o;
    std::string error;
    EXPECT_FALSE(engine::ParseLaunchOptions(bad, o, error)) << bad[0];
    EXPECT_FALSE(error.empty());
  }
}

TEST(LaunchOptions, ParseSize) {
  int w = 0, h = 0;
  // A capital X separates the numbers as well.
  EXPECT_TRUE(engine::ParseSize("1280X720", w, h));
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  EXPECT_FALSE(engine::ParseSize("x", w, h));
  EXPECT_FALSE(engine::ParseSize("-5x10", w, h));
  EXPECT_EQ(w, 1280);  // untouched on failure
}

}  // namespace
