// Analytics events as JSON lines in the data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "promo/analytics/Analytics.h"
#include "promo/analytics/AnalyticsEvents.h"

namespace promo {
namespace {

// Parses each line on its own. json::parse throws on incomplete JSON, so a record broken over two
// lines fails the test; a file that cannot be opened gives an empty vector.
std::vector<nlohmann::json> ReadLines(const std::string& path) {
  std::vector<nlohmann::json> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

TEST(AnalyticsTest, EventsBecomeJsonLinesIncludingThoseSentBeforeStart) {
  const auto dir = std::filesystem::temp_directory_path() / ("quenby-analytics-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  Analytics a;
  // A fixed clock lets the first line be compared as a whole, time included.
  a.Now = [] { return std::string("2026-12-22T10:00:00Z"); };
  // No folder is known yet, so this event has to be held until Initialize; lines[0] shows that it
  // keeps its place ahead of the later ones.
  a.LogEvent(AnalyticsEvents::AppOpen);
  a.Initialize(dir.string());
  a.LogEvent(AnalyticsEvents::Coins, 250);
  a.LogEvent(AnalyticsEvents::TimeManager, "BingTime", 2);
  a.LogEvent(AnalyticsEvents::DailyChallengeEvent("20261222"));
  a.LogEvent(AnalyticsEvents::ScreenRotateEvent(1));
  // The line feed has to be escaped in the file, as a raw one would split the record in two.
  a.LogEvent("quote \" and \n newline");
  const auto lines = ReadLines(a.FilePath());
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"time":"2026-12-22T10:00:00Z","event":"app_open"})"));
  EXPECT_EQ(lines[1]["value"], 250);
  // An event sent with just a value leaves the parameter key out instead of writing it empty.
  EXPECT_FALSE(lines[1].contains("parameter"));
  EXPECT_EQ(lines[2]["parameter"], "BingTime");
  EXPECT_EQ(lines[2]["value"], 2);
  EXPECT_EQ(lines[3]["event"], "NewGamePage-DailyChallenge20261222");
  EXPECT_EQ(lines[4]["event"], "ScreenRotate - 1");
  EXPECT_EQ(lines[5]["event"], "quote \" and \n newline");
  EXPECT_EQ(std::filesystem::path(a.FilePath()).parent_path(), dir);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace promo
