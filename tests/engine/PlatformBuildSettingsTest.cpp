/*
 * Checks how BuildSettings turns a JSON object into text and list lookups, and what is left after
 * a load fails. The first test writes a real file and reads values of several JSON types back
 * through Get, GetList and Has. The second feeds broken input to settings that already hold a
 * value, which a failed load must clear.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/BuildSettings.h"

namespace engine {
namespace {

TEST(PlatformBuildSettings, ReadsTextsListsAndLeavesTheRestEmpty) {
  std::string path = (std::filesystem::temp_directory_path() / ("quenby-settings-" + std::to_string(getpid()) + ".json")).string();
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before LoadFromFile opens it.
  std::ofstream(path) << R"({
    "DealServer": "https://deals.example/quenby/",
    "TimeServers": ["https://a.example", "https://b.example", 7],
    "VideoPlacementId": 1234,
    "Nested": {"no": "objects"},
    "SupportMail": ""
  })";
  BuildSettings s;
  ASSERT_TRUE(s.LoadFromFile(path));
  std::filesystem::remove(path);
  EXPECT_EQ(s.Get(BuildSettings::kDealServer), "https://deals.example/quenby/");
  EXPECT_EQ(s.GetList(BuildSettings::kTimeServers),
            (std::vector<std::string>{"https://a.example", "https://b.example", "7"}));
  EXPECT_EQ(s.Get(BuildSettings::kTimeServers), "https://a.example");
  EXPECT_EQ(s.Get(BuildSettings::kVideoPlacementId), "1234");
  EXPECT_EQ(s.Get("Nested"), "");
  EXPECT_EQ(s.Get(BuildSettings::kThemeHost), "") << "missing keys are empty";
  EXPECT_TRUE(s.GetList(BuildSettings::kPromoHost).empty());
  EXPECT_EQ(s.GetList(BuildSettings::kDealServer), (std::vector<std::string>{"https://deals.example/quenby/"}));
  // Has tells a key with an empty text from a missing key; Get gives an empty text for both.
  EXPECT_TRUE(s.Has(BuildSettings::kSupportMail));
}

TEST(PlatformBuildSettings, BadFilesLeaveEverythingEmpty) {
  // Valid JSON fails too when its top level is an array or a text, as does an object followed by a
  // stray brace.
  const char* bad[] = {"{\"DealServer\": \"x\",", "[\"DealServer\"]", "", "\"text\"", "{\"a\":1}}"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    BuildSettings s;
    s.Set(BuildSettings::kDealServer, "stale");
    int errors = Log::Count(LogLevel::Error);
    EXPECT_FALSE(s.LoadFromText(text));
    EXPECT_GT(Log::Count(LogLevel::Error), errors);
    EXPECT_EQ(s.Get(BuildSettings::kDealServer), "") << "no half-old settings";
  }
  BuildSettings s;
  s.Set(BuildSettings::kDealServer, "stale");
  EXPECT_FALSE(s.LoadFromFile("/nonexistent/quenby/settings.json"));
  EXPECT_EQ(s.Get(BuildSettings::kDealServer), "");
}

}  // namespace
}  // namespace engine
