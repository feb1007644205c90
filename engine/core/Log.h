#pragma once
// The program's log: information, warning and error lines to standard error and,
// once a file is opened, to a log file in the data folder.
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }
  static void Write(LogLevel level, std::string_view message);

  // Also write to this file (appending); an empty path stops file logging.
  static void OpenFile(const std::string& path);
  // Lines below this level are not written to standard error (the file gets all).
  static void SetConsoleLevel(LogLevel level);
  // Nothing at all on standard error (the file still gets every line).
  static void SetConsoleQuiet(bool quiet);
  // Tests read back what was logged: a count of lines per level since start.
  static int Count(LogLevel level);
  static std::string LastMessage();
};

}  // namespace engine
