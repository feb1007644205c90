// A daily win across starts of the built program: the program ends during the
// win's celebration, the next start has no trusted clock, and the start after
// that (whose clock answers) still records the day on the calendar.
#ifdef QUENBY_HAVE_CONTENT_SERVER
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/ProgramRun.h"
#include "tools/server/ContentServer.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Starts the program several times on one data directory, with a content server in this process as
// its clock. A run picks its settings file, and with it whether the time can be fetched; what one
// run saves is there for the next.
class DailyWinProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("quenby-daily-process-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
    server_.unixNow = [] { return int64_t{1931936400}; };  // Sat, 22 Mar 2031 09:00:00 GMT
    server_.log = [](const std::string&) {};
    // Port 0 lets the system pick a free one. Binding comes before the thread starts because the
    // settings below need the number.
    port_ = server_.Bind("127.0.0.1", 0);
    ASSERT_GT(port_, 0);
    // Listen runs on its own thread so that the test can go on and start the program meanwhile.
    thread_ = std::thread([this] { server_.Listen(); });
    json settings = json::parse(std::ifstream(fs::path(QUENBY_RESOURCE_DIR) / "settings.json"));
    // With the server list empty, the endpoint is the only time source left in these settings; the
    // offline file clears that as well.
    settings["TimeServers"] = json::array();
    settings["TimeEndpoint"] = "http://127.0.0.1:" + std::to_string(port_) + "/time";
    std::ofstream(dir_ / "online.json") << settings.dump();
    settings["TimeEndpoint"] = "";
    std::ofstream(dir_ / "offline.json") << settings.dump();
  }
  void TearDown() override {
    // Stop has to come before join, which would otherwise wait for a Listen that goes on. The
    // thread may not exist at all if the bind check ended SetUp early.
    server_.Stop();
    if (thread_.joinable()) thread_.join();
    fs::remove_all(dir_);
  }
  // Rewrites only the command file; the data directory is kept between calls, which is what links
  // the three starts.
  std::vector<json> Run(const std::string& settings, const std::string& script) {
    const fs::path input = dir_ / "commands.txt";
    std::ofstream(input) << script;
    const std::string command = std::string("'") + QUENBY_EXECUTABLE + "' --commands --headless 720x1280 --data-dir '" +
                                (dir_ / "data").string() + "' --settings '" + (dir_ / settings).string() + "' < '" +
                                input.string() + "' 2>/dev/null";
    return quenby::test::RunForAnswers(command);
  }
  fs::path dir_;
  quenby::server::ContentServer server_{{}};
  int port_ = -1;
  std::thread thread_;
};

TEST_F(DailyWinProcess, AWinEndedInItsCelebrationIsRecordedAfterAnOfflineStart) {
  const auto first = Run("online.json",
                         "wait 2\nclick NewPlayerPanel 2\nwait 3\ndaily play 20310322\nwait 3\ncelebrate 3\nwait 1\n"
                         "state\npause\nquit\n");
  ASSERT_GE(first.size(), 8u);
  // Answer 7 is the state, after three waits, click, daily, celebrate and one more wait. "Win"
  // shows that the celebration has not yet finished when the program quits.
  ASSERT_EQ(first[7]["table"]["state"], "Win");
  ASSERT_EQ(first[7]["daily"]["time"]["sync"], true);

  const auto offline = Run("offline.json", "wait 2\ntime\nquit\n");
  ASSERT_GE(offline.size(), 2u);
  // The test means nothing if this start still gets a time, so that is asserted before going on.
  ASSERT_EQ(offline[1]["time"]["sync"], false);

  const auto online = Run("online.json", "wait 3\ntime\ndaily open 20310322\nwait 1\nstate\nquit\n");
  ASSERT_GE(online.size(), 5u);
  ASSERT_EQ(online[1]["time"]["sync"], true);
  // -1 remains if the calendar has no cell for day 22, so a missing day fails the check like an
  // unwon one.
  int state = -1;
  for (const json& cell : online[4]["daily"]["calendar"]["cells"])
    if (cell["day"] == 22) state = cell["state"];
  EXPECT_EQ(state, 1) << "the day is won, on its own date";
}

}  // namespace
#endif
