#include "daily/DailyCommands.h"

#include "daily/DailyDeals.h"
#include "daily/TimeManager.h"
#include "engine/app/CommandMode.h"
#include "engine/app/Json.h"
#include "engine/core/World.h"
#include "engine/net/Http.h"

namespace daily {

namespace {

std::string DateOnly(profile::DateTime t) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.Year(), t.Month(), t.Day());
  return text;
}

// Lets requests under way come back before the answer is read, as the frames
// of the command mode do.
void SettleRequests(engine::World& world) {
  if (auto* http = world.FindService<engine::HttpClient>()) http->WaitUntilIdle(30);
}

}  // namespace

engine::Json TimeState() {
  engine::Json r = engine::Json::object();
  TimeManager* m = TimeManager::Init();
  r["exists"] = m != nullptr;
  if (!m) return r;
  r["sync"] = m->TimeSync;
  r["complete"] = m->SyncTimeComplete;
  r["source"] = m->TimeSync ? SyncTypeName(m->LastSource()) : "NoSync";
  r["trycount"] = m->trycount;
  const profile::DateTime now = m->Now();
  r["now"] = profile::RoundTripText(now);
  r["today"] = DateOnly(now);
  engine::Json asked = engine::Json::array();
  for (const std::string& url : m->AskedUrls()) asked.push_back(url);
  r["asked"] = asked;
  return r;
}

void RegisterDailyCommands(engine::World& world) {
  auto* cmd = world.FindService<engine::CommandMode>();
  if (!cmd) return;
  engine::World* w = &world;
  cmd->Register(
      "time",
      [w](const engine::CommandMode::Args& args) {
        if (!args.empty()) {
          if (args[0] != "sync") throw engine::CommandError("usage: time [sync]");
          TimeManager* m = TimeManager::Init();
          if (!m) throw engine::CommandError("no trusted clock");
          m->StartTimeSync();
          SettleRequests(*w);
        }
        engine::Json r = engine::Json::object();
        r["time"] = TimeState();
        return r;
      },
      "time [sync]: the trusted clock (TimeSync, source, Now()); \"sync\" starts a new synchronisation first");
  cmd->AddStateProvider("daily", [w] {
    engine::Json r = engine::Json::object();
    r["time"] = TimeState();
    if (auto* deals = w->FindService<DailyDeals>()) {
      engine::Json d = engine::Json::object();
      d["loading"] = deals->IsLoading();
      d["source"] = deals->LastSource();
      engine::Json asked = engine::Json::array();
      for (const auto& a : deals->Attempts()) asked.push_back(a.url);
      d["asked"] = asked;
      r["deal"] = d;
    }
    return r;
  });
}

}  // namespace daily
