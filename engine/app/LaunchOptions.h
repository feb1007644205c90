#pragma once
// What the command line asks of a run: where data and settings live, the
// language, the window or the headless virtual screen, and automation flags.
#include <string>
#include <vector>

namespace engine {

struct LaunchOptions {
  std::string dataDir;       // empty: $XDG_DATA_HOME/quenby (or ~/.local/share/quenby)
  std::string settingsFile;  // empty: the packaged resources/settings.json
  std::string language;      // empty: the system language
  std::string resourceDir;   // empty: the resources folder beside the program
  bool headless = false;
  int width = 540;           // window or virtual screen size in pixels
  int height = 960;
  bool commands = false;     // headless command mode on standard input
  bool exitAfterFirstFrame = false;
  bool demo = false;         // the demo table instead of the game
  bool accelerated = false;  // GPU renderer instead of the quick-starting software one
  bool showHelp = false;
  bool showVersion = false;
};

// Parses argv (without the program name). On a bad option returns false and
// fills `error`; `out` keeps the defaults for what was not given.
bool ParseLaunchOptions(const std::vector<std::string>& args, LaunchOptions& out, std::string& error);

// Accepts "WIDTHxHEIGHT" with both parts between 1 and 16384.
bool ParseSize(const std::string& text, int& width, int& height);

// The usage text for --help.
std::string LaunchUsage();

}  // namespace engine
