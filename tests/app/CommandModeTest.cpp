#include "engine/app/CommandMode.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace {

using engine::CommandMode;
using engine::JsonValue;
using nlohmann::json;

json Answer(CommandMode& mode, const std::string& line) { return json::parse(mode.Execute(line)); }

TEST(CommandMode, AnswersWithTheHandlersMembers) {
  CommandMode mode;
  mode.Register("add", [](const CommandMode::Args& a) {
    JsonValue r;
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
    return JsonValue(CommandMode::IntArg(a, 0, "N"));
  });
  for (const char* line : {"nosuch 1", "num", "num x", "num 1.5", "num 1 2", "num \"open"}) {
    const json a = Answer(mode, line);
    EXPECT_EQ(a["ok"], false) << line;
    EXPECT_TRUE(a["error"].is_string()) << line;
  }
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
  ASSERT_TRUE(CommandMode::SplitLine("shot \"my dir/a b.png\" x\"y z\" \"q\\\"\"", words, error));
  ASSERT_EQ(words.size(), 4u);
  EXPECT_EQ(words[1], "my dir/a b.png");
  EXPECT_EQ(words[2], "xy z");
  EXPECT_EQ(words[3], "q\"");
}

TEST(CommandMode, OwnedCommandsAndProvidersGoAwayWithTheirOwner) {
  CommandMode mode;
  auto owner = std::make_shared<const bool>(true);
  mode.Register("mine", [](const CommandMode::Args&) { return JsonValue(); }, "", owner);
  mode.AddStateProvider("a", [] { return JsonValue(1); });
  mode.AddStateProvider("b", [] { return JsonValue("two"); }, owner);
  mode.AddStateProvider("a", [] { return JsonValue(3); });  // replaces, keeps its place
  EXPECT_TRUE(mode.Has("mine"));
  EXPECT_EQ(mode.State().Dump(), R"({"a":3,"b":"two"})");
  owner.reset();
  EXPECT_FALSE(mode.Has("mine"));
  EXPECT_EQ(Answer(mode, "mine")["ok"], false);
  EXPECT_EQ(mode.State().Dump(), R"({"a":3})");
}

TEST(CommandMode, RunAnswersEveryCommandOnItsOwnLineAndStops) {
  CommandMode mode;
  int count = 0;
  bool stop = false;
  mode.Register("tick", [&](const CommandMode::Args&) {
    ++count;
    return JsonValue();
  });
  mode.Register("quit", [&](const CommandMode::Args&) {
    stop = true;
    return JsonValue();
  });
  std::istringstream in("tick\n\ntick\nquit\ntick\n");
  std::ostringstream out;
  mode.Run(in, out, [&] { return stop; });
  EXPECT_EQ(count, 2);
  std::istringstream lines(out.str());
  std::string line;
  int answers = 0;
  while (std::getline(lines, line)) {
    EXPECT_EQ(json::parse(line)["ok"], true);
    ++answers;
  }
  EXPECT_EQ(answers, 3);
}

TEST(JsonValue, DumpsValidJson) {
  JsonValue v;
  v["s"] = "quote\" back\\ nl\n ctl\x01";
  v["n"] = 1.25;
  v["i"] = 42;
  v["big"] = 1e20;
  v["nan"] = std::nan("");
  v["b"] = true;
  v["null"] = nullptr;
  JsonValue arr;
  arr.Push(1);
  arr.Push(JsonValue::MakeObject());
  arr.Push(JsonValue::MakeArray());
  v["arr"] = arr;
  const json j = json::parse(v.Dump());
  EXPECT_EQ(j["s"], "quote\" back\\ nl\n ctl\x01");
  EXPECT_DOUBLE_EQ(j["n"].get<double>(), 1.25);
  EXPECT_EQ(j["i"], 42);
  EXPECT_DOUBLE_EQ(j["big"].get<double>(), 1e20);
  EXPECT_TRUE(j["nan"].is_null());
  EXPECT_EQ(j["b"], true);
  EXPECT_EQ(j["arr"].dump(), "[1,{},[]]");
  EXPECT_EQ(v.Dump().find('\n'), std::string::npos);
}

}  // namespace
