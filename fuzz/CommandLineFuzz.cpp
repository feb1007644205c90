// The headless mode's two command lines: the program's options (one argument a
// line) and the command lines read from standard input, each answered with one
// line of JSON whatever its words.
#include <nlohmann/json.hpp>

#include "engine/app/CommandMode.h"
#include "engine/app/LaunchOptions.h"
#include "fuzz/FuzzCheck.h"

namespace {

// Built on the first call and never deleted, so one set of commands answers the lines of every
// input and nothing is torn down at exit.
engine::CommandMode& Commands() {
  static engine::CommandMode* mode = [] {
    auto* m = new engine::CommandMode;
    using Args = engine::CommandMode::Args;
    m->Register("tap", [](const Args& a) {
      engine::CommandMode::ExpectCount(a, 2, "tap X Y");
      engine::Json r;
      r["x"] = engine::CommandMode::NumberArg(a, 0, "X");
      r["y"] = engine::CommandMode::NumberArg(a, 1, "Y");
      return r;
    });
    m->Register("press", [](const Args& a) {
      engine::Json r;
      r["column"] = engine::CommandMode::IntArg(a, 0, "COLUMN");
      r["words"] = a;
      return r;
    });
    // Hands back its words as they came, while the check on each answer still wants an object
    // holding "ok".
    m->Register("echo", [](const Args& a) { return engine::Json(a); });
    return m;
  }();
  return *mode;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::string text = fuzz::Text(data, size);

  std::vector<std::string> args;
  // Splits at line feeds: "a\n\nb" gives "a", "" and "b", while a closing line feed adds no empty
  // argument. Without a further line feed, end becomes the text's size and the loop stops.
  for (size_t at = 0, end; at < text.size(); at = end + 1) {
    end = std::min(text.find('\n', at), text.size());
    args.push_back(text.substr(at, end - at));
  }
  engine::LaunchOptions options;
  std::string error;
  if (engine::ParseLaunchOptions(args, options, error)) {
    FUZZ_CHECK(options.width >= 1 && options.width <= 16384);
    FUZZ_CHECK(options.height >= 1 && options.height <= 16384);
  } else {
    FUZZ_CHECK(!error.empty());
  }
  int w = 0, h = 0;
  // Takes the whole text, line feeds included, and checks the bounds only when it is accepted.
  if (engine::ParseSize(text, w, h)) FUZZ_CHECK(w >= 1 && w <= 16384 && h >= 1 && h <= 16384);

  engine::CommandMode& mode = Commands();
  for (const std::string& line : args) {
    const std::string answer = mode.Execute(line);
    if (answer.empty()) continue;
    FUZZ_CHECK(answer.find('\n') == std::string::npos);
    // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
    // check reports.
    const auto parsed = nlohmann::json::parse(answer, nullptr, false);
    FUZZ_CHECK(!parsed.is_discarded() && parsed.is_object() && parsed.contains("ok"));
  }
  return 0;
}
