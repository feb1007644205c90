/*
 * Sends log lines to standard error and to an optional file, and remembers counts and the last
 * message. All of this state sits in one static object. The public methods hold its mutex while
 * they use it, so lines from several threads do not mix.
 */
#include "engine/core/Log.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::FILE* file = nullptr;
  LogLevel consoleLevel = LogLevel::Info;
  bool quiet = false;
  std::array<int, 3> counts{};
  std::string last;
  ~LogState() {
    if (file) std::fclose(file);
  }
};

LogState& State() {
  static LogState s;
  return s;
}

const char* LevelName(LogLevel l) {
  switch (l) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);  // HTTP workers may log
  // Counted and remembered before the filters below, so lines hidden from the console still show
  // up in Count and LastMessage.
  s.counts[static_cast<int>(level)]++;
  s.last.assign(message);
  if (level >= s.consoleLevel && !s.quiet)
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
  if (s.file) {
    char stamp[32];
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
    std::fprintf(s.file, "%s [%s] %.*s\n", stamp, LevelName(level), static_cast<int>(message.size()),
                 message.data());
    // Hands the line to the system at once, so it is not lost in the buffer if the program
    // crashes.
    std::fflush(s.file);
  }
}

void Log::OpenFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  // When fopen fails, file is null and Write skips the file part.
  s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void Log::SetConsoleLevel(LogLevel level) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.consoleLevel = level;
}

void Log::SetConsoleQuiet(bool quiet) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.quiet = quiet;
}

int Log::Count(LogLevel level) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return s.counts[static_cast<int>(level)];
}

std::string Log::LastMessage() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return s.last;
}

}  // namespace engine
