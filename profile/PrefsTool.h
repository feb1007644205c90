#pragma once
// The command-line inspector and repair tool over a data folder's preference
// store (quenby-prefs). It runs the same store, cipher and record code as the
// game. Kept as a function over streams so it can be driven without a process.
#include <iosfwd>
#include <string>
#include <vector>

namespace profile {

// args without the program name. Returns the exit status: 0 done, 1 the key or
// the store is missing or a value is refused, 2 bad usage or unusable store.
int RunPrefsTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

std::string PrefsToolUsage();

}  // namespace profile
