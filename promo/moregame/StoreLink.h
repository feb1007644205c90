#pragma once
// Store pages of other games: the app-details address for a package with the
// referrer that tells where the click came from. The address templates are
// AppConfig's AppMoreGameLink (default store, Amazon store), "{0}" standing for
// the package; an empty template falls back to the desktop store scheme.
// Package identifiers come from downloaded data: anything but letters, digits,
// '.', '_' and '-' is refused; referrer values are URL-encoded.
#include <map>
#include <string>

namespace promo {

bool EqualsIgnoreCase(const std::string& a, const std::string& b);

struct StoreLink {
  static constexpr const char* kDefaultTemplate = "quenby-store://details?id={0}";
  static constexpr const char* kAmazonTemplate = "quenby-store://amazon/details?id={0}";

  // Percent-encoding of everything but the unreserved characters.
  static std::string UrlEncode(const std::string& value);
  static bool IsValidPackageId(const std::string& package);
  static std::string Template(bool amazon);

  // The store page of `package` with every referrer tag set to `tag`
  // ("Quenby_FullAdPanel"); empty (logged) for an invalid package.
  static std::string AppDetails(const std::string& package, const std::string& tag, bool amazon);
  // A house ad's click: "packageId" with the tags "utmSource", "utmMedium",
  // "utmTerm", "utmContent", "utmCampaign" and "anid"; default store.
  static std::string HouseAdLink(const std::map<std::string, std::string>& params);
};

}  // namespace promo
