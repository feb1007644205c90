#pragma once
// Headless commands of the daily challenge:
//   time [sync]          the trusted clock: "sync" (TimeSync), "source", the
//                        attempts, "now" (Now()) and "today"; with "sync" a new
//                        synchronisation starts first (as the alert's "Try again")
// and the `state` member "daily" (trusted clock, calendar, daily deal).
#include "engine/app/Json.h"

namespace engine {
class World;
}

namespace daily {

void RegisterDailyCommands(engine::World& world);
engine::Json TimeState();

}  // namespace daily
