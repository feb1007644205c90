/*
 * Chooses and creates the data folder, and filters addresses before they leave the program. The
 * folder is the caller's override or, when that is empty, one derived from the environment; it is
 * not created until EnsureDataFolder runs. OpenUrl passes an address to the replaceable opener
 * only after IsOpenableUrl accepts it.
 */
#include "engine/platform/AppInfo.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"

namespace engine {
namespace {

// Lower-cases the part before the first colon, so "MailTo:x" gives "mailto" and the comparisons
// below ignore case.
std::string SchemeOf(const std::string& url) {
  size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return {};
  std::string scheme;
  for (size_t i = 0; i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(url[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
    scheme.push_back(static_cast<char>(std::tolower(c)));
  }
  return scheme;
}

}  // namespace

AppInfo::AppInfo(const std::string& dataFolderOverride)
    : version_(QUENBY_VERSION),
      dataFolder_(dataFolderOverride.empty() ? DefaultDataFolder() : dataFolderOverride),
      opener_(&OpenUrlWithSystem) {}

std::string AppInfo::DefaultDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
  if (xdg && *xdg == '/') return (std::filesystem::path(xdg) / "quenby").string();
  const char* home = std::getenv("HOME");
  if (home && *home) return (std::filesystem::path(home) / ".local" / "share" / "quenby").string();
  Log::Warning("Neither XDG_DATA_HOME nor HOME is set; data goes to ./quenby-data");
  return "quenby-data";
}

void AppInfo::SetDataFolder(const std::string& folder) {
  dataFolder_ = folder.empty() ? DefaultDataFolder() : folder;
}

bool AppInfo::EnsureDataFolder() const {
  std::error_code ec;
  std::filesystem::create_directories(dataFolder_, ec);
  // The return value of create_directories is no help, since it is false for a folder that already
  // exists. The error code and a direct check decide instead.
  if (ec || !std::filesystem::is_directory(dataFolder_, ec)) {
    Log::Error("Cannot create the data folder " + dataFolder_ + (ec ? ": " + ec.message() : std::string()));
    return false;
  }
  return true;
}

bool AppInfo::IsOpenableUrl(const std::string& url) {
  for (char c : url)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  std::string scheme = SchemeOf(url);
  if (scheme == "http" || scheme == "https") return url.size() > scheme.size() + 3 &&
                                                    url.compare(scheme.size(), 3, "://") == 0;
  if (scheme == "mailto" || scheme == kStoreScheme) return url.size() > scheme.size() + 1;
  return false;
}

bool AppInfo::OpenUrl(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    Log::Warning("Not opening " + url + ": only http, https, mailto and " + kStoreScheme + " addresses are opened");
    return false;
  }
  // Recorded before the opener runs, so it also holds an address the opener failed on, but never a
  // refused one.
  lastOpened_ = url;
  // Calling an empty std::function would throw, so a cleared opener counts as failure.
  return opener_ ? opener_(url) : false;
}

}  // namespace engine
