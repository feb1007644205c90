/*
 * Reads the settings JSON into a map from key to a list of texts. A file is read whole and handed
 * to LoadFromText, so both sources follow the same rules. Each load empties the map first, so
 * settings of an earlier load or Set do not survive, even on failure. A single text is stored as a
 * list of one, which lets Get and GetList share the map.
 */
#include "engine/platform/BuildSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The text of a scalar, false for objects and null.
bool ScalarText(const nlohmann::json& v, std::string& out) {
  if (v.is_string()) {
    out = v.get<std::string>();
    return true;
  }
  // dump gives the JSON spelling, 8080 as "8080" and true as "true". Strings are handled above
  // because dump would put quotes around them.
  if (v.is_number() || v.is_boolean()) {
    out = v.dump();
    return true;
  }
  return false;
}

}  // namespace

bool BuildSettings::LoadFromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    values_.clear();
    source_ = path;
    Log::Error("Build settings " + path + " not found; every server and identifier is empty");
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return LoadFromText(text.str(), path);
}

bool BuildSettings::LoadFromText(const std::string& json, const std::string& label) {
  values_.clear();
  source_ = label;
  // With exceptions off, malformed input yields a discarded value, which the next test catches.
  nlohmann::json doc = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Error("Build settings " + label + " are not a JSON object; every server and identifier is empty");
    return false;
  }
  for (const auto& [key, value] : doc.items()) {
    std::vector<std::string> list;
    std::string text;
    if (ScalarText(value, text)) {
      list.push_back(text);
    } else if (value.is_array()) {
      for (const auto& item : value) {
        if (ScalarText(item, text))
          list.push_back(text);
        else
          Log::Warning("Build settings " + label + ": an item of " + key + " is not a text; skipped");
      }
    } else {
      Log::Warning("Build settings " + label + ": " + key + " is not a text; read as empty");
      continue;
    }
    // An empty array is stored as an empty list, so Has is true while Get returns "". An object or
    // null was skipped above and leaves Has false.
    values_[key] = std::move(list);
  }
  return true;
}

std::string BuildSettings::Get(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end() || it->second.empty()) return {};
  return it->second.front();
}

std::vector<std::string> BuildSettings::GetList(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? std::vector<std::string>{} : it->second;
}

}  // namespace engine
