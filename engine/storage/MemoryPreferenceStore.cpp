// The in-memory preference store: a map of key -> text or integer.
#include <map>
#include <variant>

#include "engine/storage/PreferenceStore.h"

namespace engine {
namespace {

// Each key holds one value of one type. Writing the other type replaces it, after which the getter
// for the old type returns its fallback.
class MemoryPreferenceStore final : public PreferenceStore {
 public:
  bool HasKey(const std::string& key) const override { return values_.count(key) != 0; }
  std::string GetString(const std::string& key, const std::string& fallback) const override {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // get_if gives null when the variant holds the integer, so a mismatch needs no exception.
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return fallback;
  }
  int GetInt(const std::string& key, int fallback) const override {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return fallback;
  }
  void SetString(const std::string& key, const std::string& value) override { values_[key] = value; }
  void SetInt(const std::string& key, int value) override { values_[key] = value; }
  void DeleteKey(const std::string& key) override { values_.erase(key); }
  void DeleteAll() override { values_.clear(); }
  std::vector<std::string> Keys() const override {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    // Keys come out in the map's byte order, matching the SQLite store's ORDER BY key.
    for (const auto& [k, v] : values_) keys.push_back(k);
    return keys;
  }
  // Nothing to commit: the values last as long as the object.
  void Flush() override {}

 private:
  std::map<std::string, std::variant<std::string, int>> values_;
};

}  // namespace

// The class is local to this file, so stores are made here and owned by the caller.
std::unique_ptr<PreferenceStore> MakeMemoryPreferenceStore() {
  return std::make_unique<MemoryPreferenceStore>();
}

}  // namespace engine
