/*
 * Keeps preferences in the browser's localStorage, working from a copy in memory. Opening a store
 * reads the values under its prefix into a map, and from then on lookups are answered from that
 * map alone. Changes alter the map and mark the key dirty; nothing reaches the browser until a
 * flush, which writes or removes the dirty keys. Open stores also register in a shared set, so
 * that one call can flush them together.
 */
#include "engine/web/storage/LocalStoragePreferenceStore.h"

#include <cerrno>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include "engine/app/Json.h"
#include "engine/core/Log.h"

extern "C" {
// engine/web/storage/web_storage.js
int quenby_web_storage_usable();
// The keys under the prefix (without it) as a JSON list of texts (malloc'ed, caller frees).
char* quenby_web_storage_keys(const char* prefix);
// The stored value, or nullptr (malloc'ed, caller frees).
char* quenby_web_storage_get(const char* key);
// 1 when written, 0 when the browser refused (full, blocked).
int quenby_web_storage_set(const char* key, const char* value);
void quenby_web_storage_remove(const char* key);
}

namespace engine::web {

namespace {

// The flag decides which field counts: number may be stale after SetString, which does not reset
// it.
struct Value {
  bool integer = false;
  std::string text;
  int number = 0;
};

class LocalStoragePreferenceStore;
// Holds plain pointers without owning them; the constructor adds each store and the destructor
// takes it out.
std::set<LocalStoragePreferenceStore*>& OpenStores() {
  static std::set<LocalStoragePreferenceStore*> stores;
  return stores;
}

// Copies the malloc'ed text and frees it. Null becomes an empty string, which Decode rejects as
// too short and the JSON parse turns into a non-array, so no keys are loaded.
std::string Take(char* p) {
  if (!p) return {};
  std::string s(p);
  std::free(p);
  return s;
}

// Reads a type letter, a colon and the payload: "i:42" gives 42, "s:" a valid empty text, while
// "i:42x" fails because parsing stops before the end. The out value is touched only on success.
bool Decode(const std::string& stored, Value& out) {
  if (stored.size() < 2 || stored[1] != ':') return false;
  if (stored[0] == 's') {
    out.integer = false;
    out.text = stored.substr(2);
    return true;
  }
  if (stored[0] == 'i') {
    const char* begin = stored.c_str() + 2;
    char* end = nullptr;
    // strtol does not clear errno on success, so an old error would otherwise reject a good
    // number.
    errno = 0;
    const long n = std::strtol(begin, &end, 10);
    if (end == begin || *end != 0 || errno != 0 || n < INT32_MIN || n > INT32_MAX) return false;
    out.integer = true;
    out.number = static_cast<int>(n);
    return true;
  }
  return false;
}

std::string Encode(const Value& v) { return v.integer ? "i:" + std::to_string(v.number) : "s:" + v.text; }

class LocalStoragePreferenceStore final : public PreferenceStore {
 public:
  explicit LocalStoragePreferenceStore(std::string prefix) : prefix_(std::move(prefix)) {
    const Json keys = Json::parse(Take(quenby_web_storage_keys(prefix_.c_str())), nullptr, false);
    for (const Json& k : keys.is_array() ? keys : Json::array()) {
      if (!k.is_string() || k.get<std::string>().empty()) continue;
      const std::string key = k.get<std::string>();
      Value v;
      // An unreadable entry is not marked dirty, so loading leaves its stored text as it was.
      if (Decode(Take(quenby_web_storage_get((prefix_ + key).c_str())), v))
        values_[key] = std::move(v);
      else
        Log::Warning("preferences: stored value of '" + key + "' is not readable; left out");
    }
    OpenStores().insert(this);
  }
  ~LocalStoragePreferenceStore() override {
    // Last chance to write: values refused here are lost with the object.
    Flush();
    OpenStores().erase(this);
  }

  bool HasKey(const std::string& key) const override { return values_.count(key) != 0; }
  std::string GetString(const std::string& key, const std::string& fallback) const override {
    // Types are not converted: a key holding an integer yields the fallback here.
    auto it = values_.find(key);
    return it == values_.end() || it->second.integer ? fallback : it->second.text;
  }
  int GetInt(const std::string& key, int fallback) const override {
    auto it = values_.find(key);
    return it == values_.end() || !it->second.integer ? fallback : it->second.number;
  }
  void SetString(const std::string& key, const std::string& value) override {
    Value& v = values_[key];
    v.integer = false;
    v.text = value;
    dirty_.insert(key);
  }
  void SetInt(const std::string& key, int value) override {
    Value& v = values_[key];
    v.integer = true;
    v.text.clear();
    v.number = value;
    dirty_.insert(key);
  }
  void DeleteKey(const std::string& key) override {
    values_.erase(key);
    // A dirty key without a map entry is what tells Flush to remove it from storage.
    dirty_.insert(key);
  }
  void DeleteAll() override {
    // Must run before the clear, which would lose the names to remove.
    for (const auto& [key, v] : values_) dirty_.insert(key);
    values_.clear();
  }
  std::vector<std::string> Keys() const override {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [key, v] : values_) keys.push_back(key);
    return keys;
  }
  void Flush() override {
    if (dirty_.empty()) return;
    std::set<std::string> refused;
    // Only the final state counts: a key set and then deleted between flushes is just removed.
    for (const std::string& key : dirty_) {
      const std::string stored = prefix_ + key;
      auto it = values_.find(key);
      if (it == values_.end()) {
        quenby_web_storage_remove(stored.c_str());
      } else if (!quenby_web_storage_set(stored.c_str(), Encode(it->second).c_str())) {
        refused.insert(key);
      }
    }
    // Logs once per run of failures; a flush with no refusals rearms the message.
    if (!refused.empty() && !refusalLogged_) {
      Log::Error("preferences: the browser's storage refused " + std::to_string(refused.size()) +
                 " value(s) (full or blocked); they are kept for this session and written again at the next save");
      refusalLogged_ = true;
    } else if (refused.empty()) {
      refusalLogged_ = false;
    }
    // Refused keys stay dirty, so the next flush retries them even without new changes.
    dirty_ = std::move(refused);
  }

 private:
  std::string prefix_;
  std::map<std::string, Value> values_;
  std::set<std::string> dirty_;
  bool refusalLogged_ = false;
};

}  // namespace

// Callers must handle nullptr, returned when storage is unusable.
std::unique_ptr<PreferenceStore> OpenLocalStoragePreferenceStore(const std::string& prefix) {
  if (!quenby_web_storage_usable()) {
    Log::Error("preferences: this page has no usable localStorage; nothing will be kept after it closes");
    return nullptr;
  }
  return std::make_unique<LocalStoragePreferenceStore>(prefix);
}

void FlushOpenPreferenceStores() {
  for (LocalStoragePreferenceStore* store : OpenStores()) store->Flush();
}

}  // namespace engine::web
