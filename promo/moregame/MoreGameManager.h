#pragma once
// The catalogue of our other games for the more-games button, the list panel,
// the recommendation cards and the full-screen panel. It lives for the whole
// run (a persistent component). The remote catalogue (an XML record sent with
// its characters reversed) and its resource bundle (a zip with icons,
// promotional pictures and one JSON text file per language) come from the
// configuration host of the build settings and are cached in the data folder;
// two built-in entries serve until they are there.
//
// Start: the one-time VersionMoreGameAB203 reset; the cached catalogue when it
// was fetched less than two days ago, else a new download. A catalogue whose
// Version equals the stored "MoreGameConfigVersion" uses the cached bundle;
// another version fetches the bundle, retried from the frame loop until five
// attempts have failed. A bundle that is too large or not a zip is refused and
// the bundle in use stays.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/bundle/ResourceBundle.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/platform/Random.h"
#include "engine/render/Sprite.h"
#include "profile/DateTime.h"
#include "promo/moregame/MoreGameFiles.h"
#include "promo/moregame/MoreGameItem.h"

namespace engine {
class HttpClient;
}  // namespace engine

namespace promo {

class MoreGameManager : public engine::Component {
 public:
  static constexpr int TryDownloadMaxCount = 5;
  static constexpr const char* kBundleFile = "MoreGameAB";
  static constexpr const char* kConfigFile = "MoreGameConfig";
  static constexpr size_t kMaxBundleBytes = 16u << 20;
  static constexpr size_t kMaxConfigBytes = 1u << 20;
  static constexpr int kCheckDays = 2;
  // The bundle text asset read beneath the player's language.
  static constexpr const char* kTextFallbackLanguage = "English";

  static MoreGameManager* Instance() { return instance_.Get(); }

  // Surroundings, taken from the world in Awake; a test or the shell may set
  // them before the first frame.
  std::string SaveDataPath;  // the data folder
  std::string Host;          // configuration host; empty: no request
  std::function<bool(const std::string& package)> IsAppInstalled;  // none: nothing is installed
  std::function<std::string()> LanguageName;                        // none: "English"
  std::function<profile::DateTime()> Now;                           // local time
  std::function<bool()> IsAmazon;                                   // none: the default store
  std::function<bool(const std::string& url)> OpenUrl;              // none: the world's AppInfo
  double TimeoutSeconds = 15;

  // An entry to promote: kind 1 a game to advertise (weighted among the games
  // not installed unless `mustOne`), kind 0 any entry. None only when there is
  // no entry at all.
  std::optional<MoreGameItem> GetRandomMoreGameItem(int kind, bool mustOne);
  engine::SpritePtr GetMoreGameItemIconSprite(const MoreGameItem& item);
  engine::SpritePtr GetMoreGameItemAdSprite(const MoreGameItem& item);
  std::string GetMoreGameItemNameText(const MoreGameItem& item) const;
  std::string GetMoreGameItemShortNameText(const MoreGameItem& item) const;
  std::string GetMoreGameItemShortDescText(const MoreGameItem& item) const;
  std::string GetMoreGameItemDescText(const MoreGameItem& item) const;
  // Opens the entry's store page (none: the first built-in entry) tagged
  // "Quenby" + utm ("_FullAdPanel", "_MoreGameItem", ...).
  void OnClick(const MoreGameItem* item, const std::string& utm);
  // Releases the bundle with its pictures and empties the offer.
  void OnClose();

  // Preferences, stored after every write.
  std::string GetPlayPrefs(const std::string& key, const std::string& fallback) const;
  int GetPlayPrefs(const std::string& key, int fallback) const;
  void SetPlayPrefs(const std::string& key, const std::string& value);
  void SetPlayPrefs(const std::string& key, int value);

  // The two addresses, each with a fresh "t" so that no cache answers.
  std::string ConfigUrl();
  std::string DataUrl();
  const std::vector<MoreGameItem>& LocalAds() const { return localAds_; }
  MoreGameFiles& Files() { return files_; }
  bool HasBundle() const { return moreGameBundle.IsLoaded(); }

  // The steps of the start-up, callable on their own.
  void CheckStart();
  void DownloadConfig();
  void LoadLocalBundle();
  void DownloadBundle();
  void BuildOffer();

  std::optional<MoreGameConfig> currenConfig;
  engine::ResourceBundle moreGameBundle;
  std::vector<MoreGameItem> MoreGameItemList;
  std::vector<int> AppNotInstalledIndex;
  int totalProbability = 0;
  std::map<std::string, std::string> textDictionary;
  bool canTryDownload = false;
  int trydownload = 0;
  bool tryDownloading = false;

  // The "LastCheckVersionTime" text of a local time, and back (none when it
  // does not parse).
  static std::string FormatCheckTime(profile::DateTime local);
  static std::optional<profile::DateTime> ParseCheckTime(const std::string& text);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnConfigAnswer(bool ok, const std::string& text);
  void OnBundleAnswer(bool ok, std::vector<std::uint8_t> bytes, const std::string& error);
  void ReadTexts();
  bool Installed(const MoreGameItem& item) const;
  bool Amazon() const { return IsAmazon && IsAmazon(); }
  int RandomRange(int min, int max);
  engine::SpritePtr BundleSprite(const std::string& name);
  profile::DateTime LocalNow() const { return Now ? Now() : profile::DateTime::Now(); }

  static inline engine::Weak<MoreGameManager> instance_;
  std::vector<MoreGameItem> localAds_;
  MoreGameFiles files_;
  engine::HttpClient* http_ = nullptr;
  engine::Random* random_ = nullptr;
  std::unique_ptr<engine::Random> ownRandom_;
  std::map<std::string, engine::SpritePtr> sprites_;
};

}  // namespace promo
