/*
 * Loads the texts of one language from JSON files and looks them up by file and key, or by key
 * alone. The constructor reads the configuration, chooses a language and passes it to SetLanguage,
 * which refills the tables through LoadFiles. The shared instance takes the resource root and
 * device language as they are at its first use, so a root set later has no effect until
 * RefreshLanguage drops that instance. Unreadable files and missing keys are logged and passed
 * over, and lookups then return the fallback.
 */
#include "shell/localization/LanguageService.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "shell/localization/DeviceLanguage.h"

namespace shell {

const LanguageInfo LanguageInfo::English{"English"};
const LanguageInfo LanguageInfo::Chinese{"Chinese"};

namespace fs = std::filesystem;

namespace {

std::unique_ptr<LanguageService>& Slot() {
  static std::unique_ptr<LanguageService> slot;
  return slot;
}
std::string& RootSlot() {
  static std::string root;
  return root;
}

bool ReadFile(const fs::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// "LocalizationConfig" as is, then with its extensions.
fs::path FindResource(const std::string& root, const std::string& name) {
  for (const char* ext : {"", ".json", ".txt"}) {
    // Tried through an error code, so a path that cannot be examined counts as absent instead of
    // throwing.
    fs::path p = fs::path(root) / (name + ext);
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) return p;
  }
  return {};
}

}  // namespace

LanguageService::LanguageService(std::string resourceRoot, const std::string& deviceLanguage)
    : root_(std::move(resourceRoot)) {
  // English is listed before the configuration is read, so SetLanguage accepts it even when no
  // configuration is found.
  Languages = {LanguageInfo::English};
  LoadConfig(deviceLanguage);
}

LanguageService& LanguageService::Instance() {
  auto& slot = Slot();
  if (!slot) slot = std::make_unique<LanguageService>(RootSlot(), DeviceLanguage::Language());
  return *slot;
}

bool LanguageService::HasInstance() { return Slot() != nullptr; }
// Destroys the shared service. References obtained from Instance earlier are dangling from here
// on, and the next Instance call builds a new one.
void LanguageService::RefreshLanguage() { Slot().reset(); }
void LanguageService::SetResourceRoot(std::string root) { RootSlot() = std::move(root); }
const std::string& LanguageService::ResourceRoot() { return RootSlot(); }

// Later choices override earlier ones: English, then the "Default" member, then a language equal
// to the device's. With German as default and French also listed, a French device gets French and
// an Italian one German.
void LanguageService::LoadConfig(const std::string& deviceLanguage) {
  LanguageInfo chosen = LanguageInfo::English;
  const fs::path config = FindResource(root_, "LocalizationConfig");
  std::string text;
  if (config.empty() || !ReadFile(config, text)) {
    engine::Log::Warning("Localization: LocalizationConfig not found below '" + root_ + "'; using English");
  } else {
    try {
      // Document order matters (the last device match wins), so keep it.
      const auto doc = nlohmann::ordered_json::parse(text);
      if (!doc.is_object()) throw std::runtime_error("not a JSON object");
      for (const auto& [name, value] : doc.items()) {
        if (!value.is_string()) {
          engine::Log::Warning("Localization: LocalizationConfig member '" + name + "' is not a text");
          continue;
        }
        LanguageInfo info{value.get<std::string>()};
        Languages.push_back(info);
        LanguageNames.push_back(info.Name);
        if (name == "Default") chosen = info;
      }
    } catch (const std::exception& e) {
      engine::Log::Warning(std::string("Localization: LocalizationConfig unreadable: ") + e.what());
    }
  }
  for (const LanguageInfo& l : Languages)
    if (l.Name == deviceLanguage) chosen = l;
  SetLanguage(chosen);
}

bool LanguageService::HasLanguage(const LanguageInfo& language) const {
  return std::any_of(Languages.begin(), Languages.end(), [&](const LanguageInfo& l) { return l.Equals(language); });
}

void LanguageService::SetLanguage(const LanguageInfo& language) {
  // An unknown language falls back to English, and the files are loaded in either case.
  if (!HasLanguage(language)) {
    engine::Log::Error("Invalid Language " + language.Name);
    Language_ = LanguageInfo::English;
  } else {
    Language_ = language;
  }
  LoadFiles();
}

void LanguageService::LoadFiles() {
  // Emptied before any check, so a refused or missing folder leaves no texts of the previous
  // language behind.
  FileName.clear();
  AllDataByFile.clear();
  AllKeyDictionary.clear();
  // The folder name comes from the packaged configuration; refuse anything
  // that would leave the Localization folder.
  if (Language_.Name.empty() || Language_.Name.find_first_of("/\\") != std::string::npos || Language_.Name == "..") {
    engine::Log::Error("Localization Files Not Found : " + Language_.Name);
    return;
  }
  const fs::path folder = fs::path(root_) / "Localization" / Language_.Name;
  std::vector<fs::path> files;
  std::error_code ec;
  if (fs::is_directory(folder, ec))
    for (const auto& entry : fs::directory_iterator(folder, ec))
      if (entry.is_regular_file(ec)) {
        const auto ext = entry.path().extension().string();
        if (ext == ".json" || ext == ".txt") files.push_back(entry.path());
      }
  // Directory order is unspecified. Sorting makes it repeatable which file wins when two define
  // the same key.
  std::sort(files.begin(), files.end());
  if (files.empty()) {
    engine::Log::Error("Localization Files Not Found : " + Language_.Name);
    return;
  }
  for (const fs::path& f : files) LoadFile(f.string(), f.stem().string());
}

bool LanguageService::LoadFile(const std::string& path, const std::string& group) {
  std::string text;
  if (!ReadFile(path, text)) {
    engine::Log::Warning("Localization: cannot read " + path);
    return false;
  }
  nlohmann::ordered_json doc;
  try {
    doc = nlohmann::ordered_json::parse(text);
  } catch (const std::exception& e) {
    engine::Log::Warning("Localization: " + path + " is not JSON: " + e.what());
    return false;
  }
  if (!doc.is_object()) {
    engine::Log::Warning("Localization: " + path + " is not a JSON object of texts");
    return false;
  }
  // Reached only once the file has parsed as an object, so a broken file adds no group. Files that
  // differ only in extension share one: for a key in both, the .txt loaded later replaces the
  // .json text in the group, while the key-only table keeps the .json text.
  FileName.push_back(group);
  auto& file = AllDataByFile[group];
  for (const auto& [key, value] : doc.items()) {
    if (!value.is_string()) {
      engine::Log::Warning("Localization: " + group + " : " + key + " is not a text");
      continue;
    }
    const std::string s = value.get<std::string>();
    file[key] = s;
    if (AllKeyDictionary.count(key)) {
      engine::Log::Warning("Duplicate string : " + group + " : " + key);
    } else {
      AllKeyDictionary[key] = s;
    }
  }
  return true;
}

std::string LanguageService::GetTextFromFile(const std::string& groupId, const std::string& key) const {
  // Passing one argument sends the text through Format, so doubled braces are reduced. With an
  // empty list the text would come back as stored.
  return GetTextFromFile(groupId, key, "", {""});
}

std::string LanguageService::GetTextFromFile(const std::string& groupId, const std::string& key,
                                             const std::string& fallback,
                                             const std::vector<std::string>& args) const {
  auto file = AllDataByFile.find(groupId);
  if (file == AllDataByFile.end()) {
    engine::Log::Warning("Localization File Not Found : " + groupId);
    return fallback;
  }
  auto it = file->second.find(key);
  if (it == file->second.end()) {
    engine::Log::Warning("Localization Key Not Found : " + key);
    return fallback;
  }
  if (args.empty()) return it->second;
  return Format(it->second, args);
}

std::string LanguageService::GetStringByKey(const std::string& key, const std::string& fallback) const {
  auto it = AllKeyDictionary.find(key);
  if (it != AllKeyDictionary.end()) return it->second;
  engine::Log::Warning("Localization Key Not Found " + Language_.Name + " : " + key + " ");
  return fallback;
}

// Replaces {0}, {1} and so on, all or nothing: "{0} of {1}" with "3" and "10" gives "3 of 10", but
// with "3" alone the whole pattern comes back unchanged. The same happens for "{}", an unclosed
// brace or anything but digits inside.
std::string LanguageService::Format(const std::string& pattern, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(pattern.size() + 16);
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '{') {
      if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
        out += '{';
        ++i;
        continue;
      }
      const size_t close = pattern.find('}', i);
      if (close == std::string::npos || close == i + 1) return pattern;
      size_t index = 0;
      for (size_t k = i + 1; k < close; ++k) {
        if (pattern[k] < '0' || pattern[k] > '9') return pattern;
        index = index * 10 + static_cast<size_t>(pattern[k] - '0');
        // Stops long digit runs before the index can overflow.
        if (index > 1000) return pattern;
      }
      if (index >= args.size()) return pattern;
      out += args[index];
      // Continues at the closing brace, which the loop's own step then passes.
      i = close;
    } else if (c == '}') {
      // A doubled closing brace becomes one, and a single one is kept as it is.
      if (i + 1 < pattern.size() && pattern[i + 1] == '}') ++i;
      out += '}';
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace shell
