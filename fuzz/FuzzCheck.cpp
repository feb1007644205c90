/*
 * Turns the log's console output off through a static initialised once per process.
 */
#include "fuzz/FuzzCheck.h"

#include "engine/core/Log.h"

namespace fuzz {

void QuietLog() {
  static const bool done = [] {
    engine::Log::SetConsoleQuiet(true);
    return true;
  }();
  (void)done;
}

}  // namespace fuzz
