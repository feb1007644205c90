// quenby-prefs: see profile/PrefsTool.h.
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "profile/PrefsTool.h"

int main(int argc, char** argv) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  // Skips the program name, so RunPrefsTool gets just the user's arguments; its result becomes the
  // exit status.
  std::vector<std::string> args(argv + 1, argv + argc);
  return profile::RunPrefsTool(args, std::cin, std::cout, std::cerr);
}
