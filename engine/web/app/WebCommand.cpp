// quenby_command: one line of the headless command mode, run from the page's
// scripts (the browser tests read `state` with it). The answer is the same
// JSON text the command mode writes; it stays valid until the next call.
#include <emscripten/emscripten.h>

#include <string>

#include "engine/app/CommandMode.h"
#include "engine/web/app/WebPage.h"
#include "engine/web/platform/WebBackgroundJobs.h"

extern "C" EMSCRIPTEN_KEEPALIVE const char* quenby_command(const char* line) {
  static std::string answer;
  engine::CommandMode* commands = engine::web::RunningCommandMode();
  if (!commands) {
    answer = R"({"ok":false,"cmd":"","error":"the game has not started yet"})";
  } else {
    engine::web::BackgroundJobsAtOnce atOnce;
    answer = commands->Execute(line ? line : "");
  }
  return answer.c_str();
}
