#pragma once
// The trusted clock. The daily challenge must not open by changing the device
// clock, so the time is taken from outside sources, one after the other, and
// then carried on with a monotonic clock:
//
//   attempt  0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15
//   source   Bi Go Ba Ow Bi Bi Go Ba Ow Bi Bi Go Ba Ow Bi Bi   (Bi/Go/Ba web
//   servers whose "Date" header is read, Ow the game's own "/time" endpoint)
//
// A web-server attempt asks base + "?t=" + a random number below 100000 and
// reads the header of a 200 answer; the own endpoint answers whole seconds
// since 1970 as decimal text. After 16 failed attempts the game runs on the
// device's local time and the daily challenge stays closed until the next
// StartTimeSync (start, resume after more than two minutes, the alert's
// "Try again"). Every success prunes the daily records and cached deals and
// reports the "TimeManager" analytics event with the source and the attempt
// number; the final failure reports "NoSync" with 16.
//
// One persistent component, reached through Init(). Requests run on the HTTP
// client's workers; their answers are handled on the main loop.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "daily/SyncType.h"
#include "profile/DateTime.h"

namespace daily {

class TimeManager : public engine::Component {
 public:
  static constexpr int kMaxAttempts = 16;
  // Frame seconds after which an own-endpoint attempt counts as failed.
  static constexpr double kWatchdogSeconds = 20;
  // The transport's limit for a web-server request.
  static constexpr double kWebTimeoutSeconds = 8;
  double webTimeoutSeconds = kWebTimeoutSeconds;

  static TimeManager* Init() { return instance_.Get(); }

  // The last synchronisation succeeded: Now() is the trusted time.
  bool TimeSync = false;
  profile::DateTime netTimeNow;
  double baseTime = 0;
  bool startSync = false;
  bool SyncTimeComplete = false;
  double syncWaitTime = 0;
  int trycount = 0;

  // Starts a new synchronisation (also while one runs: its answers are dropped).
  void StartTimeSync();
  // The trusted time (universal) while synchronised, the device's local time otherwise.
  profile::DateTime Now() const;
  // The source of attempt `trycount` (by trycount mod 5).
  static SyncType SourceOf(int trycount);
  // The outcome of one attempt.
  void TimeCheckComplete(bool success, profile::DateTime time, SyncType source);

  // What the last answering source was (NoSync before any success), and the
  // addresses asked in this synchronisation, oldest first.
  SyncType LastSource() const { return lastSource_; }
  const std::vector<std::string>& AskedUrls() const { return asked_; }

  // Seams: the device's local clock and the monotonic clock (seconds). The
  // default monotonic clock is the world's unscaled clock, which the headless
  // mode and the tests drive by hand; the window program uses the system's
  // steady clock.
  std::function<profile::DateTime()> deviceNow;
  std::function<double()> monotonicNow;
  // Called after every successful synchronisation (the calendar refreshes).
  std::function<void()> onSynced;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void StartAttempt();
  void AskWebServer(int index, SyncType source);
  void AskOwnServer();
  double Monotonic() const;

  static inline engine::Weak<TimeManager> instance_;
  // Answers carry the synchronisation and the attempt they belong to.
  unsigned generation_ = 0;
  unsigned attempt_ = 0;
  bool waitingOwnServer_ = false;
  SyncType lastSource_ = SyncType::NoSync;
  std::vector<std::string> asked_;
};

}  // namespace daily
