// The built program in headless command mode, as a script runs it: commands on
// standard input, one JSON answer a line on standard output.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct RunResult {
  std::vector<json> answers;
  int exitCode = -1;
};

RunResult RunProgram(const std::string& script, const std::string& extraArgs = "") {
  const fs::path dir = fs::temp_directory_path() / ("quenby-cmd-test-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path input = dir / "commands.txt";
  std::ofstream(input) << script;
  const std::string command = std::string("'") + QUENBY_EXECUTABLE + "' --commands --data-dir '" + dir.string() +
                              "' " + extraArgs + " < '" + input.string() + "' 2>/dev/null";
  RunResult r;
  FILE* out = popen(command.c_str(), "r");
  if (!out) return r;
  char buf[65536];
  while (std::fgets(buf, sizeof buf, out)) r.answers.push_back(json::parse(buf));
  const int status = pclose(out);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  fs::remove_all(dir);
  return r;
}

TEST(CommandModeProcess, AnswersEachCommandAndStopsAtQuit) {
  const RunResult r = RunProgram(
      "state\n"
      "\n"
      "# comments are skipped\n"
      "wait 0.5\n"
      "tap 100 100\n"
      "back\n"
      "rotate landscape\n"
      "frobnicate 1 2\n"
      "state\n"
      "quit\n"
      "state\n");
  ASSERT_EQ(r.answers.size(), 8u);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.answers[0]["screen"]["width"], 540);
  EXPECT_EQ(r.answers[0]["screen"]["orientation"], "portrait");
  EXPECT_EQ(r.answers[0]["scene"], "NewMain");
  EXPECT_EQ(r.answers[1]["frames"], 30);
  EXPECT_EQ(r.answers[5]["ok"], false);
  EXPECT_EQ(r.answers[5]["cmd"], "frobnicate");
  EXPECT_EQ(r.answers[6]["screen"]["orientation"], "landscape");
  EXPECT_EQ(r.answers[6]["frame"], 31);
  EXPECT_EQ(r.answers[7]["cmd"], "quit");
  for (size_t i = 0; i < r.answers.size(); ++i)
    if (i != 5) EXPECT_EQ(r.answers[i]["ok"], true) << r.answers[i].dump();
}

TEST(CommandModeProcess, StartSizeOptionsAndEndOfInput) {
  RunResult r = RunProgram("state\n", "--landscape");
  ASSERT_EQ(r.answers.size(), 1u);
  EXPECT_EQ(r.answers[0]["screen"]["width"], 960);
  EXPECT_EQ(r.exitCode, 0);  // end of input ends the run like a quit
  r = RunProgram("state\n", "--headless 300x200");
  ASSERT_EQ(r.answers.size(), 1u);
  EXPECT_EQ(r.answers[0]["screen"]["height"], 200);
  r = RunProgram("state\n", "--headless 300by200");
  EXPECT_TRUE(r.answers.empty());
  EXPECT_EQ(r.exitCode, 2);
}

}  // namespace
