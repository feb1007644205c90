/*
 * Keeps the one preference store that the records share and moves their text through the cipher on
 * the way in and out. Reading and writing both go through Store(), so a store has to be handed to
 * Use() before the first record is loaded, or the records come from the memory fallback.
 */
#include "profile/ProfileStorage.h"

#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"
#include "profile/Security.h"

namespace profile {

namespace {

struct StorageState {
  engine::PreferenceStore* current = nullptr;
  std::unique_ptr<engine::PreferenceStore> fallback;
};

// A static inside the function is built on first use, so the order in which static objects of
// other files start does not matter.
StorageState& State() {
  static StorageState s;
  return s;
}

}  // namespace

void ProfileStorage::Use(engine::PreferenceStore* store) { State().current = store; }

engine::PreferenceStore& ProfileStorage::Store() {
  StorageState& s = State();
  if (s.current) return *s.current;
  // Created once and kept, so a later Use(nullptr) finds the same fallback with its contents.
  if (!s.fallback) {
    engine::Log::Warning("ProfileStorage: no preference store set, records are kept in memory only");
    s.fallback = engine::MakeMemoryPreferenceStore();
  }
  return *s.fallback;
}

std::string ProfileStorage::DefaultDataDir() {
  // A relative XDG_DATA_HOME is ignored and HOME decides.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/quenby";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/quenby";
  return "quenby-data";
}

std::string ProfileStorage::PreferenceFilePath(const std::string& dataDir) {
  if (dataDir.empty()) return kPreferenceFileName;
  // "/a" and "/a/" both give "/a/prefs.sqlite".
  return dataDir.back() == '/' ? dataDir + kPreferenceFileName : dataDir + "/" + kPreferenceFileName;
}

bool ProfileStorage::ReadRecordText(const char* key, std::string& xml) {
  const std::string stored = Store().GetString(key, "");
  // A missing key and an empty text look alike here, and neither is logged.
  if (stored.empty()) return false;
  std::string error;
  if (!Security::TryDecrypt(stored, xml, error)) {
    engine::Log::Error(std::string("Stored record ") + key + " cannot be read: " + error);
    return false;
  }
  return true;
}

void ProfileStorage::WriteRecordText(const char* key, const std::string& xml) {
  // A record that could not be serialised (already logged) would be stored as
  // the empty text and load as a fresh record; the previous text is kept instead.
  if (xml.empty()) {
    engine::Log::Error(std::string("Stored record ") + key + " is not saved; the previous one stays");
    return;
  }
  // Encrypt throws when the cipher fails; caught here, the failure of one record does not reach
  // the caller.
  try {
    Store().SetString(key, Security::Encrypt(xml));
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Stored record ") + key + " cannot be written: " + e.what());
  }
}

}  // namespace profile
