#pragma once
// The analytics service: named events, optionally with one integer (and a
// parameter name), written as JSON lines to "analytics.jsonl" in the data
// folder. Nothing leaves the machine. Events sent before Initialize are kept
// (the first 256) and written when the file is known.
//
//   Analytics::Instance().Initialize(app.DataFolder());
//   Analytics::Instance().LogEvent("LeftHand");
//   Analytics::Instance().LogEvent("Coins", 250);
//   Analytics::Instance().LogEvent("TimeManager", "BingTime", 2);
//
// One line: {"time":"2026-12-22T21:03:04Z","event":"Coins","value":250}
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace promo {

class Analytics {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr size_t kMaxPending = 256;

  static Analytics& Instance();

  // Later calls with the same folder do nothing; another folder moves the file.
  void Initialize(const std::string& dataFolder);
  bool IsInitialized() const { return !path_.empty(); }
  const std::string& FilePath() const { return path_; }

  void LogEvent(const std::string& name);
  void LogEvent(const std::string& name, int value);
  void LogEvent(const std::string& name, const std::string& parameter, int value);

  // The time stamp of a line (universal time, round-trip text); tests fix it.
  std::function<std::string()> Now;
  // Forgets the file and the pending events (tests).
  void Reset();

  // The JSON line of one event (no newline).
  static std::string FormatLine(const std::string& time, const std::string& name, const std::string& parameter,
                                std::optional<int> value);

 private:
  void Write(const std::string& line);

  std::string path_;
  std::vector<std::string> pending_;
};

}  // namespace promo
