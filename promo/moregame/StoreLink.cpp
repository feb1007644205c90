/*
 * Builds store addresses in three steps: check the package id, put it into an address template,
 * append a referrer carrying six tags. The two public builders share these steps and differ in
 * where the tags come from and which template they take. A refused id yields an empty string, so a
 * caller has to test the result before opening it.
 */
#include "promo/moregame/StoreLink.h"

#include <array>
#include <cctype>

#include "engine/core/Log.h"
#include "profile/AppConfig.h"

namespace promo {

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
  // Equal sizes let the loop index both strings by one counter.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string StoreLink::UrlEncode(const std::string& value) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : value) {
    // The loop variable is unsigned because std::isalnum must not be given a negative value, which
    // a plain char above 0x7F could be.
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High four bits first, then the low four: a space, 0x20, becomes "%20".
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

bool StoreLink::IsValidPackageId(const std::string& package) {
  if (package.empty() || package.size() > 200) return false;
  for (unsigned char c : package)
    if (!std::isalnum(c) && c != '.' && c != '_' && c != '-') return false;
  return true;
}

std::string StoreLink::Template(bool amazon) {
  const std::string& t = profile::AppConfig::Remote().AppMoreGameLink[amazon ? 1 : 0];
  if (!t.empty()) return t;
  return amazon ? kAmazonTemplate : kDefaultTemplate;
}

namespace {

std::string Fill(const std::string& pattern, const std::string& package) {
  std::string out = pattern;
  // Just the first "{0}" is replaced; a template without one gets the package appended at its end.
  const auto at = out.find("{0}");
  if (at == std::string::npos) return out + package;
  out.replace(at, 3, package);
  return out;
}

std::string Referrer(const std::array<std::string, 6>& values) {
  static const char* names[] = {"utm_source", "utm_medium", "utm_term", "utm_content", "utm_campaign", "anid"};
  std::string out = "&referrer=";
  for (size_t i = 0; i < values.size(); ++i) {
    // "%26" and "%3D" are an already encoded '&' and '=', so the six pairs stay inside the single
    // referrer parameter instead of splitting the outer address.
    if (i) out += "%26";
    out += names[i];
    out += "%3D";
    out += StoreLink::UrlEncode(values[i]);
  }
  return out;
}

}  // namespace

std::string StoreLink::AppDetails(const std::string& package, const std::string& tag, bool amazon) {
  if (!IsValidPackageId(package)) {
    engine::Log::Warning("promo: refused store link for package \"" + package + "\"");
    return "";
  }
  return Fill(Template(amazon), package) + Referrer({tag, tag, tag, tag, tag, tag});
}

std::string StoreLink::HouseAdLink(const std::map<std::string, std::string>& params) {
  // A missing key reads as an empty string: without "packageId" the link is refused, while a
  // missing tag just leaves its name with no value.
  auto value = [&](const char* key) {
    auto it = params.find(key);
    return it == params.end() ? std::string() : it->second;
  };
  const std::string package = value("packageId");
  if (!IsValidPackageId(package)) {
    engine::Log::Warning("ads: house ad click with an unusable package \"" + package + "\"");
    return "";
  }
  // Values are matched to names by position, so this order must follow the names array in
  // Referrer.
  return Fill(Template(false), package) + Referrer({value("utmSource"), value("utmMedium"), value("utmTerm"),
                                                    value("utmContent"), value("utmCampaign"), value("anid")});
}

}  // namespace promo
