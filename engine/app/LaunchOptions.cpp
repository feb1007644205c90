/*
 * Turns the command line into a LaunchOptions in one pass from left to right. ParseLaunchOptions
 * splits an inline value off each argument, matches the name in one chain of branches and stores
 * the result at once, so a later option overrides an earlier one. Sizes go through ParseSize,
 * which checks both halves with ParseDimension. The first bad argument ends the pass with a
 * message in the error string.
 */
#include "engine/app/LaunchOptions.h"

#include <charconv>

namespace engine {

namespace {

bool ParseDimension(std::string_view s, int& out) {
  // Five characters are enough for the largest accepted value, 16384.
  if (s.empty() || s.size() > 5) return false;
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The end pointer must reach the end of the text, so trailing characters are refused: "54a"
  // parses 54 but stops at the a.
  if (ec != std::errc() || p != s.data() + s.size() || v < 1 || v > 16384) return false;
  out = v;
  return true;
}

}  // namespace

bool ParseSize(const std::string& text, int& width, int& height) {
  // Only the first x separates: "960x540" gives 960 and 540, while "1x2x3" fails because its
  // second half is "2x3".
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  int w = 0, h = 0;
  if (!ParseDimension(std::string_view(text).substr(0, x), w)) return false;
  if (!ParseDimension(std::string_view(text).substr(x + 1), h)) return false;
  // Written only after both halves pass, so a refused text leaves the caller's size as it was.
  width = w;
  height = h;
  return true;
}

// Options stored before a bad one stay in out when this returns false.
bool ParseLaunchOptions(const std::vector<std::string>& args, LaunchOptions& out, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Options that take a value accept both "--opt VALUE" and "--opt=VALUE".
    std::string name = a, value;
    bool inlineValue = false;
    if (a.rfind("--", 0) == 0) {
      // Splits at the first equals sign, so "--data-dir=a=b" gives the value "a=b".
      if (auto eq = a.find('='); eq != std::string::npos) {
        name = a.substr(0, eq);
        value = a.substr(eq + 1);
        inlineValue = true;
      }
    }
    // Captures i by reference: taking the value from the next argument advances the loop too, so
    // that argument is not then read as an option. An empty value is refused in both forms.
    auto takeValue = [&](std::string& dst) {
      if (inlineValue) {
        dst = value;
      } else if (i + 1 < args.size()) {
        dst = args[++i];
      } else {
        error = name + " needs a value";
        return false;
      }
      if (dst.empty()) {
        error = name + " needs a value";
        return false;
      }
      return true;
    };

    if (name == "--data-dir") {
      if (!takeValue(out.dataDir)) return false;
    } else if (name == "--settings") {
      if (!takeValue(out.settingsFile)) return false;
    } else if (name == "--lang") {
      if (!takeValue(out.language)) return false;
    } else if (name == "--resources") {
      if (!takeValue(out.resourceDir)) return false;
    } else if (name == "--headless") {
      out.headless = true;
      // The size is optional: "--headless" alone keeps the start size.
      std::string size;
      if (inlineValue) {
        // Peeks before consuming: in "--headless --demo" the dash shows that no size follows, and
        // --demo is left for the next round. Any other non-empty word is taken as the size and
        // must parse.
        size = value;
      } else if (i + 1 < args.size() && !args[i + 1].empty() && args[i + 1][0] != '-') {
        size = args[++i];
      }
      if (!size.empty() && !ParseSize(size, out.width, out.height)) {
        error = "--headless expects WIDTHxHEIGHT, got '" + size + "'";
        return false;
      }
    } else if (name == "--portrait" && !inlineValue) {
      // Options share width and height, so "--headless 800x600 --portrait" ends at 540x960. Flags
      // test inlineValue so that "--portrait=1" falls through to the unknown option error.
      out.width = 540;
      out.height = 960;
    } else if (name == "--landscape" && !inlineValue) {
      out.width = 960;
      out.height = 540;
    } else if (name == "--commands" && !inlineValue) {
      out.commands = true;
      // Command mode implies headless, so --commands works without --headless.
      out.headless = true;
    } else if (name == "--exit-after-first-frame" && !inlineValue) {
      out.exitAfterFirstFrame = true;
    } else if (name == "--demo" && !inlineValue) {
      out.demo = true;
    } else if (name == "--accelerated" && !inlineValue) {
      out.accelerated = true;
    } else if ((name == "--help" || name == "-h") && !inlineValue) {
      out.showHelp = true;
    } else if (name == "--version" && !inlineValue) {
      out.showVersion = true;
    } else {
      error = "unknown option '" + a + "'";
      return false;
    }
  }
  return true;
}

std::string LaunchUsage() {
  // This text is kept by hand beside the branches above; a new option or a changed default has to
  // be entered here too.
  return "Usage: quenby [OPTION]...\n"
         "Options:\n"
         "  --data-dir DIR           writable data folder (default $XDG_DATA_HOME/quenby)\n"
         "  --settings FILE          build settings JSON (default the packaged settings.json)\n"
         "  --lang NAME              language name, e.g. English or ChineseSimplified\n"
         "  --resources DIR          packaged resources (default: resources/ beside the program,\n"
         "                           else share/quenby of the install prefix)\n"
         "  --portrait               start at 540x960 (the default)\n"
         "  --landscape              start at 960x540\n"
         "  --headless [WxH]         no window: null renderer, virtual screen, hand-driven clock\n"
         "  --commands               headless command mode: one command a line on standard input,\n"
         "                           one JSON answer a line on standard output\n"
         "  --exit-after-first-frame print the time to the first presented frame and quit\n"
         "  --demo                   the demo table (dealing, flipping, dragging) instead of the game\n"
         "  --accelerated            draw with the GPU renderer (slower to start, more memory)\n"
         "  --version                print the version\n"
         "  -h, --help               print this text\n";
}

}  // namespace engine
