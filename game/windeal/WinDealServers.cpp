/*
 * Builds the addresses from which winnable deals are fetched. Each configured base, a web address
 * or a local folder, becomes a format with {0} for the server variant and {1} for the deal index.
 * ApplyDealServerSettings stores the two formats in AppConfig, and FormatDealUrl fills one in for
 * each request.
 */
#include "game/windeal/WinDealServers.h"

#include <cstdio>
#include <filesystem>

#include "engine/platform/BuildSettings.h"
#include "profile/AppConfig.h"

namespace game {

namespace {

constexpr const char* kDealPath = "data{0}/{1}";

bool HasScheme(const std::string& s) { return s.find("://") != std::string::npos; }

void ReplaceAll(std::string& s, const std::string& what, const std::string& with) {
  // The search resumes after the inserted text, so a replacement that contains the pattern cannot
  // loop forever.
  for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
    s.replace(at, what.size(), with);
}

}  // namespace

int ServerVariantOf(int cardMode) {
  switch (cardMode) {
    case 1: return 1;
    case 2: return 2;
    case 4: return 3;
    default: return 0;
  }
}

// Bytes outside the plain set are percent-encoded one by one, so a space becomes %20 and a
// two-byte UTF-8 letter becomes two escapes.
std::string FileUrlOf(const std::string& absolutePath) {
  std::string out = "file://";
  for (unsigned char c : absolutePath) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
                       c == '.' || c == '_' || c == '~' || c == '-';
    if (plain) {
      out.push_back(static_cast<char>(c));
    } else {
      // Room for the percent sign, two hex digits and the terminating null.
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

std::string DealUrlFormatFromBase(const std::string& base, const std::string& resourceRoot) {
  if (base.empty()) return {};
  // A base that already has both placeholders is a complete format and is used unchanged.
  if (base.find("{0}") != std::string::npos && base.find("{1}") != std::string::npos) return base;
  std::string url = base;
  if (!HasScheme(url)) {
    std::filesystem::path p(url);
    // A relative folder is taken from the resource root, or from the working directory when no
    // root is given.
    if (p.is_relative()) p = std::filesystem::path(resourceRoot.empty() ? "." : resourceRoot) / p;
    std::error_code ec;
    std::filesystem::path abs = std::filesystem::absolute(p, ec);
    url = FileUrlOf((ec ? p : abs).lexically_normal().generic_string());
  }
  if (url.back() != '/') url.push_back('/');
  // Added after FileUrlOf has run, since encoding would turn the braces into escapes and
  // FormatDealUrl would no longer find them.
  return url + kDealPath;
}

std::array<std::string, 2> DealUrlFormats(const engine::BuildSettings* settings, const std::string& resourceRoot) {
  if (!settings) return {};
  return {DealUrlFormatFromBase(settings->Get(engine::BuildSettings::kDealServer), resourceRoot),
          DealUrlFormatFromBase(settings->Get(engine::BuildSettings::kDealServerBackup), resourceRoot)};
}

// Variant 3 and index 12 turn "data{0}/{1}" into "data3/12"; an empty format stays empty, which
// the loader treats as no server.
std::string FormatDealUrl(const std::string& format, int serverVariant, int index) {
  if (format.empty()) return {};
  std::string url = format;
  ReplaceAll(url, "{0}", std::to_string(serverVariant));
  ReplaceAll(url, "{1}", std::to_string(index));
  return url;
}

void ApplyDealServerSettings(const engine::BuildSettings& settings, const std::string& resourceRoot) {
  // Starts from the current addresses so that the other remote settings survive the update.
  profile::AppConfig::RemoteAddresses remote = profile::AppConfig::Remote();
  remote.WinDealServerLoadUrl = DealUrlFormats(&settings, resourceRoot);
  profile::AppConfig::SetRemote(std::move(remote));
}

}  // namespace game
