/*
 * Storage for the three clock hooks, empty until other code assigns them.
 */
#include "shell/TimeCalls.h"

namespace shell {

std::function<bool()> TimeCalls::timeSync;
std::function<bool()> TimeCalls::exists;
std::function<void()> TimeCalls::startTimeSync;

}  // namespace shell
