#pragma once
// Settings of the build: server addresses, ad identifiers, support mail, store
// links, theme/deal/promotion hosts. A packaged JSON file, replaceable with
// --settings FILE.
//
//   BuildSettings s;
//   s.LoadFromFile(path);             // false + log when missing or malformed: all empty
//   s.Get(BuildSettings::kDealServer) // "" when missing ("no server")
//   s.GetList(BuildSettings::kTimeServers)
//   s.Set("Key", "value");            // tests and command-line overrides
//
// The file is one JSON object. A member's value is a text, or a list of texts
// for GetList; numbers and booleans read as their JSON text; anything else is
// logged and reads as empty. Get on a list gives its first text; GetList on a
// text gives a one-element list.
#include <map>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class BuildSettings : public WorldService {
 public:
  // The keys the program reads. Other keys are kept and readable as well.
  static constexpr const char* kDealServer = "DealServer";              // winnable/daily deals, first server
  static constexpr const char* kDealServerBackup = "DealServerBackup";  // the second server
  static constexpr const char* kTimeServers = "TimeServers";            // list: pages whose Date header is read
  static constexpr const char* kTimeEndpoint = "TimeEndpoint";          // seconds since 1970 as text
  static constexpr const char* kThemeHost = "ThemeHost";
  static constexpr const char* kPromoHost = "PromoHost";
  static constexpr const char* kSupportMail = "SupportMail";
  static constexpr const char* kStorePage = "StorePage";                // this app's store page
  static constexpr const char* kStorePagePrefix = "StorePagePrefix";    // + package identifier
  static constexpr const char* kAltStorePagePrefix = "AltStorePagePrefix";
  static constexpr const char* kBannerUnitId = "BannerUnitId";
  static constexpr const char* kFullscreenUnitId = "FullscreenUnitId";
  static constexpr const char* kVideoUnitId = "VideoUnitId";
  static constexpr const char* kVideoAppId = "VideoAppId";
  static constexpr const char* kVideoPlacementId = "VideoPlacementId";

  // Replaces every setting by the file's; on failure all settings are empty.
  bool LoadFromFile(const std::string& path);
  bool LoadFromText(const std::string& json, const std::string& label = "settings text");

  std::string Get(const std::string& key) const;
  std::vector<std::string> GetList(const std::string& key) const;
  bool Has(const std::string& key) const { return values_.count(key) != 0; }
  void Set(const std::string& key, const std::string& value) { values_[key] = {value}; }
  void SetList(const std::string& key, std::vector<std::string> values) { values_[key] = std::move(values); }
  void Clear() { values_.clear(); }
  const std::string& Source() const { return source_; }

 private:
  std::map<std::string, std::vector<std::string>> values_;
  std::string source_;
};

}  // namespace engine
