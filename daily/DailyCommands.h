#pragma once
// Headless commands of the daily challenge:
//   time [sync]          the trusted clock: "sync" (TimeSync), "source", the
//                        attempts, "now" (Now()) and "today"; with "sync" a new
//                        synchronisation starts first (as the alert's "Try again")
// and the `state` member "daily" (trusted clock, calendar, daily deal).
namespace engine {
class World;
class JsonValue;
}

namespace daily {

void RegisterDailyCommands(engine::World& world);
engine::JsonValue TimeState();

}  // namespace daily
