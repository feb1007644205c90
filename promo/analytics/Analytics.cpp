/*
 * Turns events into JSON lines and appends them to one file. The LogEvent overloads stamp and
 * format a line and hand it to Write, which queues it while no path is set and appends it to the
 * file afterwards. Initialize sets the path and then sends the queue through Write, so queued
 * events keep their order and the time at which they were logged.
 */
#include "promo/analytics/Analytics.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "profile/DateTime.h"

namespace promo {

Analytics& Analytics::Instance() {
  static Analytics analytics;
  return analytics;
}

void Analytics::Reset() {
  path_.clear();
  pending_.clear();
  Now = nullptr;
}

void Analytics::Initialize(const std::string& dataFolder) {
  if (dataFolder.empty()) {
    engine::Log::Warning("analytics: no data folder, events are not written");
    return;
  }
  const std::string path = (std::filesystem::path(dataFolder) / kFileName).string();
  if (path == path_) return;
  std::error_code ec;
  std::filesystem::create_directories(dataFolder, ec);
  path_ = path;
  // Moved out after the path is set, so Write sends these lines to the file and cannot push into
  // the vector being walked.
  auto pending = std::move(pending_);
  pending_.clear();
  for (const auto& line : pending) Write(line);
}

std::string Analytics::FormatLine(const std::string& time, const std::string& name, const std::string& parameter,
                                  std::optional<int> value) {
  // The ordered type keeps insertion order, so each line begins with time and event; the plain
  // json type would sort the keys by name.
  nlohmann::ordered_json j;
  j["time"] = time;
  j["event"] = name;
  if (!parameter.empty()) j["parameter"] = parameter;
  if (value) j["value"] = *value;
  // Event names come from our own code, but never let odd bytes break a line.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {
std::string Stamp(const std::function<std::string()>& now) {
  return now ? now() : profile::RoundTripText(profile::DateTime::UtcNow());
}
}  // namespace

void Analytics::LogEvent(const std::string& name) { Write(FormatLine(Stamp(Now), name, "", std::nullopt)); }

void Analytics::LogEvent(const std::string& name, int value) { Write(FormatLine(Stamp(Now), name, "", value)); }

void Analytics::LogEvent(const std::string& name, const std::string& parameter, int value) {
  Write(FormatLine(Stamp(Now), name, parameter, value));
}

void Analytics::Write(const std::string& line) {
  if (path_.empty()) {
    if (pending_.size() < kMaxPending) pending_.push_back(line);
    return;
  }
  std::ofstream out(path_, std::ios::app | std::ios::binary);
  if (!out) {
    engine::Log::Warning("analytics: cannot write " + path_);
    return;
  }
  out << line << '\n';
}

}  // namespace promo
