// The saved game across starts of the built program: a start that is stopped
// before its first frame leaves the stored game as it was.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class SavedGameProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("quenby-saved-process-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::vector<json> Run(const std::string& script) {
    const fs::path input = dir_ / "commands.txt";
    std::ofstream(input) << script;
    const std::string command = std::string("'") + QUENBY_EXECUTABLE + "' --commands --headless 720x1280 --data-dir '" +
                                (dir_ / "data").string() + "' < '" + input.string() + "' 2>/dev/null";
    std::vector<json> answers;
    FILE* out = popen(command.c_str(), "r");
    if (!out) return answers;
    char buf[1 << 16];
    std::string line;
    while (std::fgets(buf, sizeof buf, out)) {
      line += buf;
      if (!line.empty() && line.back() == '\n') {
        answers.push_back(json::parse(line));
        line.clear();
      }
    }
    pclose(out);
    return answers;
  }
  fs::path dir_;
};

TEST_F(SavedGameProcess, AStopBeforeTheFirstFrameKeepsTheStoredGame) {
  // A game with a few moves, stored on quit.
  const auto first = Run("wait 2\nclick NewPlayerPanel 2\nwait 3\nstock\nwait 1\nstate\nquit\n");
  ASSERT_GE(first.size(), 6u);
  const json table = first[5]["table"];
  ASSERT_EQ(table["state"], "Playing");
  ASSERT_EQ(table["steps"], 1);
  for (const char* stop : {"quit", "pause", "state", "wait 0"}) {
    SCOPED_TRACE(stop);
    Run(std::string(stop) + "\n");
    const auto again = Run("wait 1\nstate\nquit\n");
    ASSERT_GE(again.size(), 2u);
    const json now = again[1]["table"];
    EXPECT_EQ(now["columns"], table["columns"]);
    EXPECT_EQ(now["stock"], table["stock"]);
    EXPECT_EQ(now["undo"], table["undo"]);
    EXPECT_EQ(now["steps"], 1);
    EXPECT_EQ(now["state"], "Playing");
  }
}

}  // namespace
