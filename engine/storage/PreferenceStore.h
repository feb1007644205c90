#pragma once
// The persistent key-value preference store: strings and integers by key.
// Writes become durable at Flush(); a crash before Flush() keeps the values of
// the last flush, never a half-written one.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;
  virtual bool HasKey(const std::string& key) const = 0;
  // The stored text, or `fallback` when the key is missing or holds an integer.
  virtual std::string GetString(const std::string& key, const std::string& fallback = "") const = 0;
  // The stored integer, or `fallback` when the key is missing or holds a text.
  virtual int GetInt(const std::string& key, int fallback = 0) const = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
  virtual std::vector<std::string> Keys() const = 0;
  // Makes every write so far durable.
  virtual void Flush() = 0;
};

// A store kept only in memory (tests, and the fall-back when no file can be opened).
std::unique_ptr<PreferenceStore> MakeMemoryPreferenceStore();

// The SQLite-backed store in `path`. A damaged or unreadable database is logged,
// moved aside (".damaged" suffix) and replaced by a fresh one.
// Writes wait in an open transaction until Flush() commits them; destroying the
// store commits as well (a clean close). Older damaged files are kept as
// ".damaged.1", ".damaged.2", ... A database locked by another running process
// is left untouched and a memory store is returned instead (logged); so is a
// path that cannot be opened at all (missing permissions, a folder). A database
// that can be read but not written (a read-only folder) comes back as a memory
// copy of its rows: the session sees what was stored and saves nothing (logged).
std::unique_ptr<PreferenceStore> OpenSqlitePreferenceStore(const std::string& path);

}  // namespace engine
