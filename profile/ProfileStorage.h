#pragma once
// The preference store behind the stored records. The application opens the
// SQLite store in its data folder at start and hands it over with Use(); tests
// hand over a memory store. Until a store is set the records live in a memory
// store of their own (and a warning is logged once).
#include <string>

#include "engine/storage/PreferenceStore.h"

namespace profile {

class ProfileStorage {
 public:
  // File name of the store inside the data folder.
  static constexpr const char* kPreferenceFileName = "prefs.sqlite";

  // The store stays owned by the caller and must outlive its use; nullptr
  // returns to the built-in memory store.
  static void Use(engine::PreferenceStore* store);
  static engine::PreferenceStore& Store();

  // $XDG_DATA_HOME/quenby, else $HOME/.local/share/quenby, else ./quenby-data.
  static std::string DefaultDataDir();
  static std::string PreferenceFilePath(const std::string& dataDir);

  // Reads the record text stored under `key`: true with the decrypted text, false
  // when the key holds nothing. A text that cannot be decrypted is logged and
  // reported as nothing; it stays in the store until the next save.
  static bool ReadRecordText(const char* key, std::string& xml);
  // Stores the enciphered `xml` under `key` (not flushed). An empty `xml` (a
  // failed serialisation) leaves the stored record as it was.
  static void WriteRecordText(const char* key, const std::string& xml);
};

}  // namespace profile
