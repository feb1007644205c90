#pragma once
// The theme catalogue for the whole run (a persistent component made with the
// boot scene). It keeps the catalogue cached in the data folder and fetches it
// from the configuration host at most every three days, keeps the thumbnail
// bundle (fetched again when the catalogue's ThemeBgVersion changes, retried
// up to five times a run), fetches each theme's files (portrait and landscape
// background, card bundle) through a queue worked off one file at a time, and
// hands the table the chosen theme's background and card pictures.
//
// Addresses: ConfigBaseUrl = the build settings' ThemeHost + "/Android"; the
// catalogue is ConfigBaseUrl + "/ssf/themeconfig?t=N", any other file
// ConfigBaseUrl + "/ssf/" + file (a queue entry's backslash becomes "/") +
// "?t=N". A ThemeHost without a scheme is a folder below the resources (the
// packaged themes, reached through file://).
//
// What comes from the host is checked before it is kept: the catalogue must
// read, pictures must decode, bundles must open as zips, each under its size
// cap; a file is written under a temporary name and renamed, so a failed or
// partial download never replaces a good file. A damaged file found on disk is
// deleted and fetched again. Pictures are decoded only when asked for, and not
// before the game page has shown its first frame.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/bundle/ResourceBundle.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Sprite.h"
#include "profile/DateTime.h"
#include "themes/ThemeConfig.h"
#include "themes/ThemeFiles.h"

namespace engine {
class HttpClient;
class Random;
}  // namespace engine

namespace themes {

class ThemeManager : public engine::Component {
 public:
  static constexpr int TryDownloadMaxCount = 5;
  static constexpr int kCheckDays = 3;
  static constexpr const char* kCardBackName = "cardback";
  // Largest picture side accepted (pixels).
  static constexpr int kMaxPictureSide = 4096;

  static ThemeManager* Instance() { return instance_.Get(); }

  // Surroundings, taken from the world in Awake unless set before.
  std::string SaveDataPath;
  std::string ConfigBaseUrl;  // "" = no host: every request fails at once
  std::function<profile::DateTime()> Now;  // local time
  std::function<bool()> IsLandscape;       // none: the orientation watcher
  double TimeoutSeconds = 20;

  // The catalogue in use (none: no themes).
  std::optional<ThemeConfig> currenConfig;
  std::vector<std::string> downloadList;
  bool checkLocalResource = false;
  bool checkDownloadResource = false;
  bool startDownload = false;
  bool loadThemeing = false;
  int trydownload = 0;
  bool canTryDownload = false;
  int currentThemeIndex = -1;

  // Pictures of the chosen theme and the thumbnails (none when missing).
  engine::SpritePtr GetBackground(int index);
  engine::SpritePtr GetThemeBg(const std::string& thumb);
  engine::SpritePtr GetCardFace(const std::string& name);
  engine::SpritePtr GetCardBack();
  void InitCardBundle(int index);
  void UnloadCardBundle();
  void ResetCardBundle() { currentThemeIndex = -1; }
  void UnloadBackground();
  // Whether both background pictures and the card bundle of `item` are on
  // disk; with `download`, the missing ones are queued.
  bool CheckResourceLoad(const ThemeItem* item, bool download);

  // The theme with this Id, or null.
  const ThemeItem* Item(int index) const;
  int ThemeCount() const { return currenConfig ? static_cast<int>(currenConfig->ThemeItemList.size()) : 0; }
  bool IsUnlocked(int index) const;
  // Spends the price and unlocks; false (nothing spent) when the coins do not
  // suffice or there is no such theme. An unlocked theme costs nothing again.
  bool Unlock(int index);
  // Sets ThemeIndex when the theme is unlocked and all its files are there.
  bool Choose(int index);
  bool HasThumbBundle() const { return ThemeBgBundle.IsLoaded(); }
  bool HasCardBundle() const { return CardBundle.IsLoaded(); }
  const engine::SpritePtr& CurrentBackground() const { return background2D; }
  // True once the game page has drawn a frame: before that no picture is decoded.
  bool PicturesAllowed() const { return picturesAllowed_; }
  void AllowPictures() { picturesAllowed_ = true; }

  // The steps of the start-up and the downloads, callable on their own.
  void CheckVersion();
  void DownloadConfig();
  void DownloadThumbBundle();
  void CheckAllResources();
  void StartDownloadWorker();
  std::string ConfigUrl();
  std::string FileUrl(const std::string& file);
  ThemeFiles& Files() { return files_; }

  // The ThemeCheckVersionTime text of a local time, and back.
  static std::string FormatCheckTime(profile::DateTime local);
  static std::optional<profile::DateTime> ParseCheckTime(const std::string& text);
  // The configuration host of a ThemeHost setting (a folder below the
  // resources becomes a file:// address), with "/Android" appended.
  static std::string ConfigBaseUrlOf(const std::string& themeHost, const std::string& resourceRoot);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnConfigAnswer(bool ok, const std::string& text);
  void OnThumbAnswer(bool ok, const std::vector<std::uint8_t>& bytes, const std::string& error);
  void DownloadNext();
  void OnFileAnswer(const std::string& entry, bool ok, const std::vector<std::uint8_t>& bytes,
                    const std::string& error);
  bool Queue(const std::string& folder, const std::string& file);
  void LoadCardBundle();
  bool LoadThumbBundle();
  engine::SpritePtr DecodeSprite(const std::string& name, const std::vector<std::uint8_t>& encoded) const;
  bool Landscape() const;
  int RandomT();
  void ReleaseUnused();
  profile::DateTime LocalNow() const { return Now ? Now() : profile::DateTime::Now(); }
  void SavePrefs();

  static inline engine::Weak<ThemeManager> instance_;
  ThemeFiles files_;
  // The catalogue in use is the one in the data folder (false after a failed write).
  bool configStored_ = true;
  engine::HttpClient* http_ = nullptr;
  engine::Random* random_ = nullptr;
  engine::ResourceBundle ThemeBgBundle;
  std::map<std::string, engine::SpritePtr> ThemeBgDic;
  bool themeBgDicBuilt_ = false;
  engine::SpritePtr background2D;
  std::string backgroundFile_;
  engine::ResourceBundle CardBundle;
  std::map<std::string, engine::SpritePtr> cardInfoDic;
  bool picturesAllowed_ = false;
  bool pageSeen_ = false;
};

}  // namespace themes
