/*
 * Finds the time from outside sources, one attempt after another, and carries it forward with a
 * monotonic clock. StartTimeSync resets the state and StartAttempt sends one request; its answer,
 * or the watchdog in Update, leads to TimeCheckComplete, which either fixes the time or starts the
 * next attempt. Two counters sort the answers: one with an old generation_ is dropped, while one
 * with an old attempt_ may still bring the time but cannot count as a failure again. Now() rests
 * on netTimeNow and baseTime, which belong together and are set on success.
 */
#include "daily/TimeManager.h"

#include <charconv>

#include "daily/DailyPrune.h"
#include "daily/HttpDate.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "game/DeviceIndicators.h"
#include "profile/AppConfig.h"
#include "shell/PromoCalls.h"

namespace daily {

namespace {

constexpr std::size_t kWebPageBytes = 4u << 20;
constexpr std::size_t kOwnAnswerBytes = 1024;

std::string Trim(const std::string& s) {
  const char* ws = " \t\r\n";
  const std::size_t a = s.find_first_not_of(ws);
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(ws) - a + 1);
}

}  // namespace

const char* SyncTypeName(SyncType type) {
  switch (type) {
    case SyncType::EATime: return "EATime";
    case SyncType::ALiTime: return "ALiTime";
    case SyncType::WifiTime: return "WifiTime";
    case SyncType::GovTime: return "GovTime";
    case SyncType::BaiduTime: return "BaiduTime";
    case SyncType::BingTime: return "BingTime";
    case SyncType::GoogleTime: return "GoogleTime";
    case SyncType::NoSync: return "NoSync";
  }
  return "NoSync";
}

void TimeManager::Awake() {
  // Start makes the same comparison, so a second instance sends no requests of its own.
  if (instance_ && instance_.Get() != this) {
    engine::Log::Warning("TimeManager: a second instance is ignored");
    return;
  }
  instance_ = engine::Weak<TimeManager>(this);
}

void TimeManager::Start() {
  if (instance_.Get() == this) StartTimeSync();
}

void TimeManager::OnDestroy() {
  // Answers still under way carry the old generation and are dropped, even if the object can still
  // be reached through the weak handle.
  ++generation_;
  if (instance_.Get() == this) instance_ = {};
}

double TimeManager::Monotonic() const {
  // baseTime and later readings must come from the same clock, so monotonicNow has to be set
  // before a synchronisation and not swapped after one.
  if (monotonicNow) return monotonicNow();
  return GetWorld() ? GetWorld()->GetClock().RealtimeSinceStartup() : 0.0;
}

SyncType TimeManager::SourceOf(int count) {
  // Remainders 4 and 0 both give Bing, so attempts 4 and 5 ask it twice in a row.
  switch (count % 5) {
    case 0: return SyncType::BingTime;
    case 1: return SyncType::GoogleTime;
    case 2: return SyncType::BaiduTime;
    case 3: return SyncType::EATime;
    default: return SyncType::BingTime;
  }
}

void TimeManager::StartTimeSync() {
  ++generation_;
  syncWaitTime = 0;
  // From here until the next success Now() falls back to the device clock, while lastSource_ keeps
  // its old value.
  TimeSync = false;
  startSync = true;
  SyncTimeComplete = false;
  trycount = 0;
  waitingOwnServer_ = false;
  asked_.clear();
  engine::Log::Info("TimeManager: synchronising");
  StartAttempt();
}

void TimeManager::StartAttempt() {
  ++attempt_;
  waitingOwnServer_ = false;
  const SyncType source = SourceOf(trycount);
  switch (source) {
    // The index follows the order of CheckTimeUrl (Bing, Baidu, Google), which is not the order in
    // which the servers are tried.
    case SyncType::BingTime: AskWebServer(0, source); break;
    case SyncType::BaiduTime: AskWebServer(1, source); break;
    case SyncType::GoogleTime: AskWebServer(2, source); break;
    default: AskOwnServer(); break;
  }
}

void TimeManager::AskWebServer(int index, SyncType source) {
  engine::World* world = GetWorld();
  const std::string& base = profile::AppConfig::Remote().CheckTimeUrl[static_cast<std::size_t>(index)];
  const int salt = world ? game::UniformRandom(*world, 0, 100000) : 0;
  const std::string url = base.empty() ? std::string() : base + "?t=" + std::to_string(salt);
  asked_.push_back(url);
  auto* http = world ? world->FindService<engine::HttpClient>() : nullptr;
  if (!http) {
    // Without a client the attempt fails at once, and TimeCheckComplete starts the next one from
    // inside this call, so the attempts run out in one nested chain that kMaxAttempts bounds.
    TimeCheckComplete(false, {}, source);
    return;
  }
  engine::HttpOptions options;
  options.timeoutSeconds = webTimeoutSeconds;
  options.maxBytes = kWebPageBytes;
  options.allowFileUrls = false;
  // Copied now, because the members may have moved on when the answer comes; the weak handle
  // covers a component destroyed in the meantime.
  const unsigned generation = generation_, attempt = attempt_;
  engine::Weak<TimeManager> self(this);
  http->Get(url, options, [self, generation, attempt, source, url](const engine::HttpResponse& r) {
    TimeManager* m = self.Get();
    if (!m || generation != m->generation_) return;
    if (attempt != m->attempt_ && !r.Ok()) return;  // a late failure was already counted
    std::optional<int64_t> seconds;
    if (r.Ok() && r.status == 200) seconds = ParseHttpDate(Trim(r.date));
    if (!seconds) {
      engine::Log::Info("TimeManager: " + url + " gave no usable date (" + engine::HttpErrorName(r.error) +
                        ", status " + std::to_string(r.status) + ", Date \"" + r.date + "\")");
      // This attempt was already counted as failed; counting it again would skip a source.
      if (attempt != m->attempt_) return;
      m->TimeCheckComplete(false, {}, source);
      return;
    }
    m->TimeCheckComplete(true, profile::DateTime::FromUnixSeconds(*seconds, profile::DateTimeKind::Utc), source);
  });
}

void TimeManager::AskOwnServer() {
  engine::World* world = GetWorld();
  const std::string url = profile::AppConfig::Remote().TimeServer;
  asked_.push_back(url);
  auto* http = world ? world->FindService<engine::HttpClient>() : nullptr;
  if (!http) {
    TimeCheckComplete(false, {}, SyncType::EATime);
    return;
  }
  // Set before the request goes out, so that Update can time it out and the answer finds a flag to
  // clear.
  waitingOwnServer_ = true;
  engine::HttpOptions options;
  options.timeoutSeconds = kWatchdogSeconds;
  options.maxBytes = kOwnAnswerBytes;
  options.allowFileUrls = false;
  const unsigned generation = generation_, attempt = attempt_;
  engine::Weak<TimeManager> self(this);
  http->Get(url, options, [self, generation, attempt, url](const engine::HttpResponse& r) {
    TimeManager* m = self.Get();
    if (!m || generation != m->generation_) return;
    // An older answer must not clear the flag, which may by now belong to a newer attempt at the
    // own endpoint.
    const bool current = attempt == m->attempt_;
    if (current) m->waitingOwnServer_ = false;
    int64_t n = 0;
    bool ok = r.Ok();
    if (ok) {
      const std::string body = Trim(r.text);
      // The body must be one whole number: "1715076000" passes, while "1715076000.5" leaves end
      // short of the text's end and is refused.
      const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), n);
      // Whole seconds after 1970 up to the last representable day.
      ok = !body.empty() && ec == std::errc() && end == body.data() + body.size() && n >= 0 &&
           n < (profile::DateTime::MaxTicks - profile::DateTime::UnixEpochTicks) / profile::DateTime::TicksPerSecond;
    }
    if (!ok) {
      engine::Log::Info("TimeManager: " + url + " gave no usable time (" + engine::HttpErrorName(r.error) +
                        ", status " + std::to_string(r.status) + ")");
      if (current) m->TimeCheckComplete(false, {}, SyncType::EATime);
      return;
    }
    m->TimeCheckComplete(true, profile::DateTime::FromUnixSeconds(n, profile::DateTimeKind::Utc), SyncType::EATime);
  });
}

void TimeManager::TimeCheckComplete(bool success, profile::DateTime time, SyncType source) {
  // A late answer of an attempt that was already failed by the watchdog may
  // still bring the time; once synchronised, further answers change nothing.
  if (SyncTimeComplete && TimeSync) return;
  SyncTimeComplete = true;
  TimeSync = success;
  if (success) {
    ++attempt_;  // answers still under way belong to no attempt now
    waitingOwnServer_ = false;
    engine::Log::Info("TimeManager: trusted time " + profile::RoundTripText(time) + " from " + SyncTypeName(source));
    netTimeNow = time;
    // Read together with the time it belongs to. Both values and TimeSync must be set before Now()
    // is called for the pruning below.
    baseTime = Monotonic();
    lastSource_ = source;
    PruneDailyRecords(Now());
    shell::PromoCalls::LogEvent("TimeManager", SyncTypeName(source), trycount);
    // Called last, so the listener sees the new time and the pruned records.
    if (onSynced) onSynced();
    return;
  }
  // Rises on failure only, so a success at the first source reports 0.
  ++trycount;
  if (trycount < kMaxAttempts) {
    // Reopened for the next attempt, or Update would stop watching it. After the last failure it
    // stays true with TimeSync false, so a late valid answer is still accepted.
    SyncTimeComplete = false;
    StartAttempt();
    return;
  }
  engine::Log::Warning("TimeManager: no time source answered; the device clock is used");
  shell::PromoCalls::LogEvent("TimeManager", SyncTypeName(SyncType::NoSync), trycount);
}

void TimeManager::Update() {
  if (!startSync || SyncTimeComplete || !GetWorld()) return;
  syncWaitTime += GetWorld()->GetClock().UnscaledDeltaTime();
  if (syncWaitTime >= kWatchdogSeconds && waitingOwnServer_) {
    engine::Log::Info("TimeManager: the own time endpoint took too long");
    waitingOwnServer_ = false;
    // Makes the request's own later failure stale, so that one attempt raises trycount only once.
    ++attempt_;
    TimeCheckComplete(false, {}, SyncType::EATime);
  }
}

profile::DateTime TimeManager::Now() const {
  if (TimeSync) {
    const double elapsed = Monotonic() - baseTime;
    // With netTimeNow at 10:00:00, baseTime 50 and a clock reading of 80 this gives 10:00:30. A
    // result outside DateTime's range falls through to the device clock.
    const profile::DateTime t = netTimeNow.AddSeconds(elapsed);
    if (t.Ticks() >= 0 && t.Ticks() <= profile::DateTime::MaxTicks) return t;
  }
  return deviceNow ? deviceNow() : profile::DateTime::Now();
}

}  // namespace daily
