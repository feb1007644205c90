// The built program in headless command mode, as a script runs it: commands on
// standard input, one JSON answer a line on standard output.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/app/CommandMode.h"

namespace {

size_t CommandModeLimit() { return engine::CommandMode::kMaxLineBytes; }

namespace fs = std::filesystem;
using nlohmann::json;

// One finished run: the answers parsed in the order they were printed. exitCode stays -1 when
// popen fails or the shell does not exit normally, so no test can take that for a real status.
struct RunResult {
  std::vector<json> answers;
  int exitCode = -1;
};

// Writes the script to a file and redirects it to the program, because popen gives a pipe in one
// direction only and that one is needed for the answers. The directory is named by process id and
// serves as the data directory too. It is removed at the end, so a second call in the same test
// starts with no saved data.
RunResult RunProgram(const std::string& script, const std::string& extraArgs = "") {
  const fs::path dir = fs::temp_directory_path() / ("quenby-cmd-test-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path input = dir / "commands.txt";
  std::ofstream(input) << script;
  // The single quotes keep paths with blanks in one word, while extraArgs stands outside them on
  // purpose: "--headless 300x200" has to reach the program as two arguments.
  const std::string command = std::string("'") + QUENBY_EXECUTABLE + "' --commands --data-dir '" + dir.string() +
                              "' " + extraArgs + " < '" + input.string() + "' 2>/dev/null";
  RunResult r;
  FILE* out = popen(command.c_str(), "r");
  if (!out) return r;
  char buf[65536];
  std::string line;
  // fgets hands over at most 65535 characters at a time, so a longer answer comes in pieces. They
  // are joined until one ends in a newline, and only then is the whole line parsed.
  while (std::fgets(buf, sizeof buf, out)) {
    line += buf;
    if (line.back() != '\n') continue;
    r.answers.push_back(json::parse(line));  // throws on an answer that is not valid JSON
    line.clear();
  }
  // pclose waits for the command to end and returns a wait status, not the exit code, which is why
  // it is unpacked with the macros.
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
  // Eleven lines give eight answers: the blank line and the comment give none, and the state after
  // quit is never run. Index 5 is therefore frobnicate and index 6 the second state.
  ASSERT_EQ(r.answers.size(), 8u);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.answers[0]["screen"]["width"], 540);
  EXPECT_EQ(r.answers[0]["screen"]["orientation"], "portrait");
  EXPECT_EQ(r.answers[0]["scene"], "NewMain");
  // Half a second of waiting is 30 frames, so a step is a sixtieth of a second however fast the
  // machine runs.
  EXPECT_EQ(r.answers[1]["frames"], 30);
  EXPECT_EQ(r.answers[5]["ok"], false);
  EXPECT_EQ(r.answers[5]["cmd"], "frobnicate");
  EXPECT_EQ(r.answers[6]["screen"]["orientation"], "landscape");
  // The wait accounts for 30 of the 31 frames, which leaves a single one for everything else
  // before this state.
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
  // A size that cannot be read ends the program with status 2 before it answers any command.
  EXPECT_TRUE(r.answers.empty());
  EXPECT_EQ(r.exitCode, 2);
}

}  // namespace

namespace {

// Every line that is not a comment gets one answer: valid UTF-8 JSON with
// "cmd", and a clear error for what cannot be run.
TEST(CommandModeProcess, EveryAnswerIsValidJsonWithItsCommand) {
  const std::string longLine = "state " + std::string(CommandModeLimit() + 10, 'x');
  std::string script;
  script += "frob\xff\xfe le\xc3\n";                    // invalid UTF-8
  script += "# a comment with one \" quote\n";          // no answer
  script += "   # an indented comment \"\n";            // no answer
  script += "tap \"10 20\n";                            // unterminated quote
  script += "press 9999999999 0\n";                     // not a column, not a position
  // The length 13 is given because a string built from the bare literal would stop at the NUL: six
  // bytes of "wait 0", the NUL, five of " oops" and the newline.
  script += std::string("wait 0\0 oops\n", 13);         // a NUL byte
  script += longLine + "\n";                            // over the line limit
  script += "state\n";
  const RunResult r = RunProgram(script);
  // Eight lines less the two comments leave six answers.
  ASSERT_EQ(r.answers.size(), 6u);
  for (const auto& a : r.answers) EXPECT_TRUE(a.contains("cmd")) << a.dump();
  EXPECT_EQ(r.answers[0]["ok"], false);
  // These three bytes are U+FFFD, the replacement character, in UTF-8.
  EXPECT_NE(r.answers[0]["cmd"].get<std::string>().find("\xef\xbf\xbd"), std::string::npos) << "bad bytes replaced";
  EXPECT_EQ(r.answers[1]["cmd"], "tap");
  EXPECT_EQ(r.answers[1]["error"], "unterminated quote");
  EXPECT_EQ(r.answers[2]["cmd"], "press");
  EXPECT_EQ(r.answers[2]["ok"], false);
  // 9999999999 does not fit a 32-bit int. The error has to be worded for the user and not be the
  // bare text of a std::stoi exception, which names the function.
  EXPECT_EQ(r.answers[2]["error"].get<std::string>().find("stoi"), std::string::npos) << r.answers[2].dump();
  EXPECT_EQ(r.answers[3]["cmd"], "wait");
  // The position counts from zero: "wait 0" fills bytes 0 to 5.
  EXPECT_NE(r.answers[3]["error"].get<std::string>().find("NUL byte at byte 6"), std::string::npos)
      << r.answers[3].dump();
  // An overlong line is refused, yet its answer still names the command it began with.
  EXPECT_EQ(r.answers[4]["cmd"], "state");
  EXPECT_NE(r.answers[4]["error"].get<std::string>().find("longer than"), std::string::npos);
  EXPECT_EQ(r.answers[5]["ok"], true) << "the input goes on after the long line";
}

TEST(CommandModeProcess, CelebrateOptionPlaysThatCelebrationOnAWonTable) {
  const RunResult r = RunProgram("wait 7\nstate\nwait 12\nstate\nquit\n", "--headless 720x1280 --celebrate 12");
  // Each wait and quit is answered too, so the two states are answers 1 and 3, taken after 7 and
  // 19 seconds of waiting.
  ASSERT_EQ(r.answers.size(), 5u);
  EXPECT_EQ(r.answers[1]["celebration"]["name"], "CardsMoveOutsiteAnimation");
  EXPECT_EQ(r.answers[1]["celebration"]["running"], true);
  EXPECT_EQ(r.answers[1]["table"]["state"], "Win");
  EXPECT_EQ(r.answers[3]["celebration"]["ended"], true);
  EXPECT_EQ(r.answers[3]["table"]["state"], "LevelClear");
  // Both a number outside the accepted range and a missing number are usage errors with status 2.
  EXPECT_EQ(RunProgram("quit\n", "--headless 720x1280 --celebrate 15").exitCode, 2);
  EXPECT_EQ(RunProgram("quit\n", "--headless 720x1280 --celebrate").exitCode, 2);
}

// A headless run never starts the system's browser or mail program: the
// contact row of the settings, pressed in a script, logs the address instead.
TEST(CommandModeProcess, AHeadlessRunOpensNoAddressWithTheSystem) {
  const fs::path dir = fs::temp_directory_path() / ("quenby-cmd-url-" + std::to_string(getpid()));
  // A directory left by an earlier process with the same id could still hold the marker and fail
  // the last check.
  fs::remove_all(dir);
  fs::create_directories(dir / "bin");
  const fs::path marker = dir / "opened";
  {
    // The inner block closes the script before the program runs, so its text is on disk and no
    // writer holds it open, which Linux would refuse to execute.
    std::ofstream tool(dir / "bin" / "xdg-open");
    tool << "#!/bin/sh\necho \"$@\" >> '" << marker.string() << "'\n";
  }
  fs::permissions(dir / "bin" / "xdg-open", fs::perms::owner_all);
  std::ofstream(dir / "commands.txt") << "wait 2\nclick NewPlayerPanel 2\nwait 1\nopenpanel Prefabs/SettingPanelWSA\n"
                                         "wait 1\nclick SettingPanel 12\nwait 1\nquit\n";
  // The fake xdg-open comes first in PATH, so a lookup by name would find it and leave the marker.
  // $PATH is in double quotes for the shell to expand it.
  const std::string command = "PATH='" + (dir / "bin").string() + "':\"$PATH\" '" + QUENBY_EXECUTABLE +
                              "' --commands --headless 720x1280 --data-dir '" + (dir / "data").string() + "' < '" +
                              (dir / "commands.txt").string() + "' > '" + (dir / "out.txt").string() + "' 2> '" +
                              (dir / "err.txt").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream out(dir / "out.txt");
  std::string line, clicked;
  while (std::getline(out, line))
    if (line.find("SettingPanel") != std::string::npos && line.find("\"click\"") != std::string::npos) clicked = line;
  EXPECT_NE(clicked.find("RowContact"), std::string::npos) << clicked;
  std::ifstream err(dir / "err.txt");
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string log((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find("not opening mailto:"), std::string::npos) << log;
  // A missing marker alone would also fit a click that did nothing; the row name and the log line
  // above show that the address was really asked for.
  EXPECT_FALSE(fs::exists(marker)) << "the system's opener was started";
  fs::remove_all(dir);
}

}  // namespace
