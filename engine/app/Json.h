#pragma once
// JSON values of the headless command mode. The ordered flavour keeps the
// members of an answer in the order they were written, so answers read the
// same every run.
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

// Compact text on one line. Bytes that are not UTF-8 become U+FFFD instead of
// making the answer fail.
std::string DumpLine(const Json& value);

}  // namespace engine
