/*
 * Drives the command interpreter in process, without the built program: handlers are registered on
 * a fresh CommandMode, lines go in as text, and the JSON that comes back is checked. Most cases
 * pass single lines to Execute, one feeds a whole stream through Run, and one calls the word
 * splitter directly. Together they pin down how a handler's result is merged with the status
 * members, how errors are reported, and how long a registration lasts.
 */
#include "engine/app/CommandMode.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace {

using engine::CommandMode;
using engine::Json;
using nlohmann::json;

// Only for lines that get an answer: a blank or comment line yields an empty string, on which
// parse throws.
json Answer(CommandMode& mode, const std::string& line) { return json::parse(mode.Execute(line)); }

TEST(CommandMode, AnswersWithTheHandlersMembers) {
  CommandMode mode;
  mode.Register("add", [](const CommandMode::Args& a) {
    Json r;
    // The surrounding blanks and the run of three between the numbers make no empty words, so
    // arguments 0 and 1 are 2 and 3.5.
    r["sum"] = CommandMode::NumberArg(a, 0, "a") + CommandMode::NumberArg(a, 1, "b");
    r["ok"] = false;  // cannot override the status
    return r;
  });
  const json a = Answer(mode, "  add 2   3.5 ");
  EXPECT_EQ(a["ok"], true);
  EXPECT_EQ(a["cmd"], "add");
  EXPECT_DOUBLE_EQ(a["sum"].get<double>(), 5.5);
}

TEST(CommandMode, FailuresAnswerOkFalse) {
  CommandMode mode;
  mode.Register("num", [](const CommandMode::Args& a) {
    CommandMode::ExpectCount(a, 1, "num N");
    return Json(CommandMode::IntArg(a, 0, "N"));
  });
  // In order: an unknown command, a missing argument, a word that is no number, a fraction where
  // an integer is needed, one argument too many, and an open quote.
  for (const char* line : {"nosuch 1", "num", "num x", "num 1.5", "num 1 2", "num \"open"}) {
    const json a = Answer(mode, line);
    EXPECT_EQ(a["ok"], false) << line;
    EXPECT_TRUE(a["error"].is_string()) << line;
  }
  // A handler may return a bare value instead of an object; it is then answered under "result".
  EXPECT_EQ(Answer(mode, "num 7")["result"], 7);
}

TEST(CommandMode, BlankAndCommentLinesAreNotCommands) {
  CommandMode mode;
  EXPECT_EQ(mode.Execute(""), "");
  EXPECT_EQ(mode.Execute("   \t"), "");
  EXPECT_EQ(mode.Execute("# a note"), "");
}

TEST(CommandMode, QuotedWordsKeepTheirBlanks) {
  CommandMode::Args words;
  std::string error;
  // Unescaped, the line is: shot "my dir/a b.png" x"y z" "q\"". Quotes opening inside a word
  // continue it, so the third word is xy z, and a backslash keeps the last inner quote.
  ASSERT_TRUE(CommandMode::SplitLine("shot \"my dir/a b.png\" x\"y z\" \"q\\\"\"", words, error));
  ASSERT_EQ(words.size(), 4u);
  EXPECT_EQ(words[1], "my dir/a b.png");
  EXPECT_EQ(words[2], "xy z");
  EXPECT_EQ(words[3], "q\"");
}

TEST(CommandMode, OwnedCommandsAndProvidersGoAwayWithTheirOwner) {
  CommandMode mode;
  // The test holds the owner, and the registrations must not keep it alive: once it is reset, what
  // was tied to it has to vanish without an unregister call.
  auto owner = std::make_shared<const bool>(true);
  mode.Register("mine", [](const CommandMode::Args&) { return Json(); }, "", owner);
  mode.AddStateProvider("a", [] { return Json(1); });
  mode.AddStateProvider("b", [] { return Json("two"); }, owner);
  mode.AddStateProvider("a", [] { return Json(3); });  // replaces, keeps its place
  EXPECT_TRUE(mode.Has("mine"));
  EXPECT_EQ(engine::DumpLine(mode.State()), R"({"a":3,"b":"two"})");
  owner.reset();
  EXPECT_FALSE(mode.Has("mine"));
  EXPECT_EQ(Answer(mode, "mine")["ok"], false);
  // Provider a was added without an owner, so it outlives the reset.
  EXPECT_EQ(engine::DumpLine(mode.State()), R"({"a":3})");
}

TEST(CommandMode, RunAnswersEveryCommandOnItsOwnLineAndStops) {
  CommandMode mode;
  int count = 0;
  bool stop = false;
  mode.Register("tick", [&](const CommandMode::Args&) {
    ++count;
    return Json();
  });
  mode.Register("quit", [&](const CommandMode::Args&) {
    stop = true;
    return Json();
  });
  std::istringstream in("tick\n\ntick\nquit\ntick\n");
  std::ostringstream out;
  mode.Run(in, out, [&] { return stop; });
  // The tick after quit is never run, because the stop condition turns true while quit is handled.
  EXPECT_EQ(count, 2);
  std::istringstream lines(out.str());
  std::string line;
  int answers = 0;
  while (std::getline(lines, line)) {
    EXPECT_EQ(json::parse(line)["ok"], true);
    ++answers;
  }
  // Two ticks and quit itself. The blank line must not leave an empty output line, since parsing
  // that would throw.
  EXPECT_EQ(answers, 3);
}

// Whatever a handler puts in its answer, the answer is one line of valid JSON:
// quotes, control characters, broken UTF-8 and NaN included.
TEST(CommandMode, AnswerIsOneValidLineWhateverTheText) {
  CommandMode mode;
  mode.Register("odd", [](const CommandMode::Args&) {
    Json v;
    v["s"] = "quote\" back\\ nl\n ctl\x01";
    v["broken"] = std::string("ab\xff\xc3");
    v["n"] = 1.25;
    v["big"] = 1e20;
    // JSON has no way to write NaN, so it is expected back as null.
    v["nan"] = std::nan("");
    v["null"] = nullptr;
    Json arr;
    arr.push_back(1);
    arr.push_back(Json::object());
    arr.push_back(Json::array());
    v["arr"] = arr;
    return v;
  });
  const std::string line = mode.Execute("odd");
  EXPECT_EQ(line.find('\n'), std::string::npos);
  const json j = json::parse(line);
  EXPECT_EQ(j["ok"], true);
  EXPECT_EQ(j["s"], "quote\" back\\ nl\n ctl\x01");
  // Each of the two bad bytes gets a replacement character of its own: ff can never occur in
  // UTF-8, and c3 lacks the byte that must follow it.
  EXPECT_EQ(j["broken"], "ab\xef\xbf\xbd\xef\xbf\xbd");
  EXPECT_DOUBLE_EQ(j["n"].get<double>(), 1.25);
  EXPECT_DOUBLE_EQ(j["big"].get<double>(), 1e20);
  EXPECT_TRUE(j["nan"].is_null());
  EXPECT_TRUE(j["null"].is_null());
  EXPECT_EQ(j["arr"].dump(), "[1,{},[]]");
}

}  // namespace
