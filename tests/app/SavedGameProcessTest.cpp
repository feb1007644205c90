// The saved game across starts of the built program: a start that is stopped
// before its first frame leaves the stored game as it was.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/ProgramRun.h"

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

  std::vector<json> Run(const std::string& script, const std::string& env = "",
                        const std::string& errFile = "/dev/null") {
    return RunIn(dir_ / "data", script, env, errFile);
  }
  std::vector<json> RunIn(const fs::path& data, const std::string& script, const std::string& env = "",
                          const std::string& errFile = "/dev/null") {
    const fs::path input = dir_ / "commands.txt";
    std::ofstream(input) << script;
    const std::string command = env + " '" + QUENBY_EXECUTABLE + "' --commands --headless 720x1280 --data-dir '" +
                                data.string() + "' < '" + input.string() + "' 2>'" + errFile + "'";
    return quenby::test::RunForAnswers(command);
  }
  static std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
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

// SIGTERM soon after a plain start (before or about the first frame) saves as
// a quit does, and so leaves the stored game as it was.
TEST_F(SavedGameProcess, ATerminationSoonAfterTheStartKeepsTheStoredGame) {
  const auto first = Run("wait 2\nclick NewPlayerPanel 2\nwait 3\nstock\nwait 1\nstate\nquit\n");
  ASSERT_GE(first.size(), 6u);
  const json table = first[5]["table"];
  for (int ms : {5, 20, 25, 30, 60}) {
    SCOPED_TRACE(ms);
    int in[2];
    ASSERT_EQ(pipe(in), 0);
    fcntl(in[1], F_SETFD, FD_CLOEXEC);
    const pid_t pid = quenby::test::StartHeadlessProgram(dir_ / "data", in[0], -1);
    ASSERT_GE(pid, 0);
    close(in[0]);
    usleep(ms * 1000);
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    close(in[1]);
    const auto again = Run("wait 1\nstate\nquit\n");
    ASSERT_GE(again.size(), 2u);
    EXPECT_EQ(again[1]["table"]["columns"], table["columns"]);
    EXPECT_EQ(again[1]["table"]["steps"], 1);
  }
}

// A stop signal while the command mode waits for its next line ends the
// program at once and saves, whichever of its threads the signal lands on
// (the input stays open: nothing else would end the wait).
TEST_F(SavedGameProcess, AStopSignalWhileWaitingForALineSavesAndEnds) {
  for (const bool toAWorkerThread : {true, false}) {
    SCOPED_TRACE(toAWorkerThread ? "signal to a worker thread" : "signal to the process");
    fs::remove_all(dir_ / "data");
    fs::create_directories(dir_ / "data");
    int in[2], out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    fcntl(in[1], F_SETFD, FD_CLOEXEC);
    fcntl(out[0], F_SETFD, FD_CLOEXEC);
    const pid_t pid = quenby::test::StartHeadlessProgram(dir_ / "data", in[0], out[1]);
    ASSERT_GE(pid, 0);
    close(in[0]);
    close(out[1]);
    const std::string script = "wait 2\nclick NewPlayerPanel 2\nwait 3\nstock\nwait 1\nstate\n";
    ASSERT_EQ(write(in[1], script.data(), script.size()), static_cast<ssize_t>(script.size()));
    FILE* answers = fdopen(out[0], "r");
    ASSERT_NE(answers, nullptr);
    std::string last;
    char buf[1 << 16];
    for (int i = 0; i < 6 && std::fgets(buf, sizeof buf, answers); ++i) last = buf;
    const json table = json::parse(last)["table"];
    ASSERT_EQ(table["steps"], 1);

    // Now the program waits for a line that never comes.
    pid_t target = pid;
    if (toAWorkerThread) {
      for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task"))
        if (const pid_t tid = std::stoi(task.path().filename().string()); tid != pid) target = tid;
      ASSERT_NE(target, pid) << "the program runs no worker thread to send the signal to";
    }
    ASSERT_EQ(syscall(SYS_tgkill, pid, target, SIGTERM), 0);
    int status = 0;
    pid_t ended = 0;
    for (int i = 0; i < 400 && ended == 0; ++i) {
      ended = waitpid(pid, &status, WNOHANG);
      if (ended == 0) usleep(50 * 1000);
    }
    if (ended == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
    close(in[1]);
    std::fclose(answers);
    ASSERT_EQ(ended, pid) << "the program still waited for input 20 s after the signal";
    EXPECT_TRUE(WIFEXITED(status)) << status;

    const auto again = Run("wait 1\nstate\nquit\n");
    ASSERT_GE(again.size(), 2u);
    EXPECT_EQ(again[1]["table"]["columns"], table["columns"]);
    EXPECT_EQ(again[1]["table"]["steps"], 1);
  }
}

// A data folder that cannot be made never leads to a shared, guessable one
// (another user could have planted a link there): the session runs in a
// private folder of its own, removed at exit.
TEST_F(SavedGameProcess, AnUnusableDataFolderFallsBackToAPrivateSessionFolder) {
  const fs::path tmp = dir_ / "tmp";
  const fs::path planted = dir_ / "planted";
  fs::create_directories(tmp);
  fs::create_directories(planted);
  fs::create_directory_symlink(planted, tmp / ("quenby-" + std::to_string(getuid())));
  std::ofstream(dir_ / "file") << "not a folder";
  const auto answers =
      RunIn(dir_ / "file" / "data", "state\nquit\n", "TMPDIR='" + tmp.string() + "'", (dir_ / "err.txt").string());
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0]["ok"], true);
  EXPECT_TRUE(fs::is_empty(planted)) << "nothing was written through the planted link";
  const std::string err = ReadFile(dir_ / "err.txt");
  EXPECT_NE(err.find("quenby-session-"), std::string::npos) << err;
  EXPECT_NE(err.find("nothing of it will be kept"), std::string::npos) << err;
  // The session folder went with the session.
  for (const auto& entry : fs::directory_iterator(tmp))
    EXPECT_EQ(entry.path().filename().string().rfind("quenby-session-", 0), std::string::npos) << entry.path();
}

// A data folder that can be read but not written shows the stored game and
// settings and says that nothing will be saved.
TEST_F(SavedGameProcess, AReadOnlyDataFolderStillShowsTheStoredGame) {
  const auto first = Run("wait 2\nclick NewPlayerPanel 2\nwait 3\nset CardBack 5\nstock\nwait 1\nstate\nquit\n");
  ASSERT_GE(first.size(), 7u);
  const json table = first[6]["table"];
  ASSERT_EQ(table["steps"], 1);
  const fs::path data = dir_ / "data";
  // Permission bits do not stop the super-user; the immutable mark does.
  const bool root = geteuid() == 0;
  const std::string lock = root ? "chattr +i '" + (data / "prefs.sqlite").string() + "' '" + data.string() + "' 2>/dev/null"
                                : "chmod a-w '" + (data / "prefs.sqlite").string() + "' '" + data.string() + "'";
  const std::string unlock = root ? "chattr -i '" + (data / "prefs.sqlite").string() + "' '" + data.string() + "' 2>/dev/null"
                                  : "chmod u+w '" + (data / "prefs.sqlite").string() + "' '" + data.string() + "'";
  if (std::system(lock.c_str()) != 0) GTEST_SKIP() << "cannot make the data folder read-only here";
  const auto again = Run("wait 1\nstate\nstock\nwait 1\nquit\n", "", (dir_ / "err.txt").string());
  std::system(unlock.c_str());
  ASSERT_GE(again.size(), 2u);
  const json now = again[1]["table"];
  EXPECT_EQ(now["columns"], table["columns"]);
  EXPECT_EQ(now["steps"], 1);
  const std::string err = ReadFile(dir_ / "err.txt");
  EXPECT_NE(err.find("nothing of this session will be saved"), std::string::npos) << err;
  // The store is as it was: the deal made while it was read-only is not in it.
  const auto after = Run("wait 1\nstate\nquit\n");
  ASSERT_GE(after.size(), 2u);
  EXPECT_EQ(after[1]["table"]["steps"], 1);
  EXPECT_EQ(after[1]["table"]["columns"], table["columns"]);
}

}  // namespace
