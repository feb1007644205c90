#pragma once
// The application's own facts and requests to the platform, a WorldService.
//
//   AppInfo& app = world.Service<AppInfo>();
//   app.Version();          // QUENBY_VERSION, e.g. "2.0.3"
//   app.Identifier();       // "com.quenby.game"
//   app.DataFolder();       // $XDG_DATA_HOME/quenby, ~/.local/share/quenby, or the override
//   app.EnsureDataFolder(); // creates it; false + log when it cannot
//   app.TargetFrameRate();  // 60 unless set
//   app.OpenUrl(url);       // http, https, mailto and quenby-store only; false + log otherwise
//   app.RequestQuit(); app.QuitRequested();
//
// OpenUrl hands the address to the platform (OpenUrlWithSystem); tests put a
// recording opener in its place with SetUrlOpener. Addresses with control
// characters are refused.
#include <functional>
#include <string>

#include "engine/core/World.h"

namespace engine {

class AppInfo : public WorldService {
 public:
  static constexpr const char* kIdentifier = "com.quenby.game";
  static constexpr const char* kStoreScheme = "quenby-store";

  // An empty `dataFolderOverride` means the XDG default.
  explicit AppInfo(const std::string& dataFolderOverride = "");

  const std::string& Version() const { return version_; }
  const std::string& Identifier() const { return identifier_; }

  const std::string& DataFolder() const { return dataFolder_; }
  void SetDataFolder(const std::string& folder);
  bool EnsureDataFolder() const;

  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps > 0 ? fps : 60; }

  // Whether OpenUrl would pass this address on.
  static bool IsOpenableUrl(const std::string& url);
  bool OpenUrl(const std::string& url);
  const std::string& LastOpenedUrl() const { return lastOpened_; }
  void SetUrlOpener(std::function<bool(const std::string&)> opener) { opener_ = std::move(opener); }

  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // The XDG default data folder for this environment.
  static std::string DefaultDataFolder();

 private:
  std::string version_;
  std::string identifier_ = kIdentifier;
  std::string dataFolder_;
  int targetFrameRate_ = 60;
  std::string lastOpened_;
  std::function<bool(const std::string&)> opener_;
  bool quitRequested_ = false;
};

}  // namespace engine
