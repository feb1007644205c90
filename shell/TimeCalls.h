#pragma once
// The shell's calls into the trusted clock. Until the clock is wired in, time
// counts as not synchronised and a resync request does nothing.
#include <functional>

namespace shell {

struct TimeCalls {
  static std::function<bool()> timeSync;        // TimeManager.TimeSync
  static std::function<bool()> exists;          // a trusted-time object exists
  static std::function<void()> startTimeSync;   // TimeManager.StartTimeSync()

  static bool TimeSync() { return timeSync && timeSync(); }
  static bool Exists() { return exists && exists(); }
  static void StartTimeSync() {
    if (startTimeSync) startTimeSync();
  }
};

}  // namespace shell
