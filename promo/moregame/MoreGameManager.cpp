/*
 * Fetches the catalogue and its bundle, merges the catalogue with the built-in entries into an
 * offer, and serves draws, pictures, texts and clicks. CheckStart uses the cached catalogue or
 * calls DownloadConfig; from there LoadLocalBundle or DownloadBundle leads to BuildOffer, which
 * needs catalogue and bundle together. Answers arrive in OnConfigAnswer and OnBundleAnswer, and
 * Update repeats a failed bundle download when canTryDownload is set. While the offer is empty,
 * draws come from localAds_. The sprite cache belongs to the loaded bundle, so it is cleared
 * whenever the bundle is replaced.
 */
#include "promo/moregame/MoreGameManager.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/BuildSettings.h"
#include "engine/platform/Random.h"
#include "engine/resources/Resources.h"
#include "profile/AppConfig.h"
#include "profile/CommonSetting.h"
#include "profile/PreferenceKeys.h"
#include "profile/ProfileStorage.h"
#include "promo/moregame/MoreGameLocalAdsList.h"
#include "promo/moregame/StoreLink.h"

namespace promo {

using engine::Log;
namespace keys = profile::PreferenceKeys;

// Start-up -------------------------------------------------------------------

void MoreGameManager::Awake() {
  // The latest instance to wake takes over Instance(). Without a world the rest is skipped, and
  // CheckStart fills localAds_ itself.
  instance_ = this;
  engine::World* world = GetWorld();
  if (!world) return;
  if (GetNode() && !GetNode()->Parent()) world->DontDestroyOnLoad(GetNode());
  const auto* settings = world->FindService<engine::BuildSettings>();
  localAds_ = MoreGameLocalAdsList::MoreGameAds(settings);
  // Host and SaveDataPath are filled only while empty, so values set before Awake win over those
  // of the world.
  if (Host.empty() && settings) Host = settings->Get(engine::BuildSettings::kPromoHost);
  if (SaveDataPath.empty())
    if (auto* app = world->FindService<engine::AppInfo>()) SaveDataPath = app->DataFolder();
  http_ = world->FindService<engine::HttpClient>();
  random_ = world->FindService<engine::Random>();
}

void MoreGameManager::Start() { CheckStart(); }

void MoreGameManager::OnDestroy() {
  OnClose();
  // Cleared only while it still points here, so that destroying an older component does not
  // unregister a newer one.
  if (instance_.Get() == this) instance_ = {};
}

void MoreGameManager::Update() {
  if (!canTryDownload) return;
  // Lowered before the call, so each request gives one attempt; only a new failure or a missing
  // icon raises it again.
  canTryDownload = false;
  DownloadBundle();
}

void MoreGameManager::CheckStart() {
  files_.SaveDataPath = SaveDataPath;
  if (localAds_.empty()) localAds_ = MoreGameLocalAdsList::MoreGameAds();
  auto& setting = profile::CommonSetting::Instance();
  // Runs once per profile. Deleting the check time makes the freshness test below fail and forces
  // a download, and version -1 makes an ordinary catalogue version count as new, so its bundle is
  // fetched too. The flag is saved last, so an interrupted reset is repeated at the next start.
  if (!setting.VersionMoreGameAB203) {
    profile::ProfileStorage::Store().DeleteKey(keys::LastCheckVersionTime);
    files_.DeleteBundle(kBundleFile);
    files_.DeleteFile(kConfigFile);
    SetPlayPrefs(keys::MoreGameConfigVersion, -1);
    setting.VersionMoreGameAB203 = true;
    setting.SaveData();
  }
  auto& store = profile::ProfileStorage::Store();
  if (store.HasKey(keys::LastCheckVersionTime)) {
    const auto last = ParseCheckTime(store.GetString(keys::LastCheckVersionTime));
    const profile::DateTime now = LocalNow();
    // A time in the future (a clock set back) counts as old.
    if (last && *last <= now && now.Ticks() - last->Ticks() < kCheckDays * profile::DateTime::TicksPerDay) {
      // The check time alone is not enough: when the file is missing or empty, control falls
      // through to DownloadConfig. The text is stored as it was received, hence the ReverseText
      // before parsing.
      const std::string text = files_.LoadTxtFile(kConfigFile);
      if (!text.empty()) {
        currenConfig = DeserializeMoreGameConfig(ReverseText(text));
        LoadLocalBundle();
        return;
      }
    }
  }
  DownloadConfig();
}

// Catalogue ------------------------------------------------------------------

std::string MoreGameManager::ConfigUrl() {
  // An empty address tells DownloadConfig and DownloadBundle to send no request.
  if (Host.empty()) return "";
  return Host + (Amazon() ? "/Amazon/moregameconfig?t=" : "/Android/moregameconfig?t=") +
         std::to_string(RandomRange(1, 10000));
}

std::string MoreGameManager::DataUrl() {
  if (Host.empty()) return "";
  return Host + (Amazon() ? "/Amazon/moregamedata?t=" : "/Android/moregamedata?t=") +
         std::to_string(RandomRange(1, 10000));
}

void MoreGameManager::DownloadConfig() {
  const std::string url = ConfigUrl();
  if (url.empty() || !http_) {
    Log::Info("promo: no configuration host, using the cached or built-in entries");
    // Takes the same path as a failed download, so the cached catalogue is tried here as well.
    OnConfigAnswer(false, "");
    return;
  }
  engine::HttpOptions options;
  options.timeoutSeconds = TimeoutSeconds;
  options.maxBytes = kMaxConfigBytes;
  http_->Get(url, options, engine::Weak<MoreGameManager>(this), [this](const engine::HttpResponse& r) {
    if (!r.Ok()) Log::Warning("promo: catalogue download failed: " + r.errorMessage);
    OnConfigAnswer(r.Ok(), r.Ok() ? r.text : std::string());
  });
}

void MoreGameManager::OnConfigAnswer(bool ok, const std::string& text) {
  currenConfig.reset();
  if (ok) {
    currenConfig = DeserializeMoreGameConfig(ReverseText(text));
    if (!currenConfig) {
      Log::Warning("promo: the downloaded catalogue does not read, keeping the cached one");
      // Counts as a check although nothing usable came, so with a cached catalogue on disk the
      // next start does not ask again until kCheckDays have passed. Control then goes on to the
      // cached copy below.
      SetPlayPrefs(keys::LastCheckVersionTime, FormatCheckTime(LocalNow()));
    }
  }
  if (currenConfig) {
    SetPlayPrefs(keys::Kind1LunchCount, currenConfig->Kind1LunchCount);
    // The catalogue is on disk before its time counts it as fresh: a failed
    // write (or a crash before it) leaves the next start asking again.
    const bool sameVersion = currenConfig->Version == GetPlayPrefs(keys::MoreGameConfigVersion, -1);
    // The file is written only when its text differs from the answer; an identical copy already
    // counts as stored.
    const bool stored = files_.LoadTxtFile(kConfigFile) == text || files_.SaveTxtFile(kConfigFile, text);
    if (stored) SetPlayPrefs(keys::LastCheckVersionTime, FormatCheckTime(LocalNow()));
    // The stored version is set only after a bundle was accepted. With 7 stored and a catalogue of
    // version 8, the bundle is fetched; if that fails, 7 remains and the next downloaded catalogue
    // of version 8 asks for the bundle again.
    if (sameVersion) LoadLocalBundle();
    else DownloadBundle();
    return;
  }
  // Reached when the download failed or its text did not read. Without a usable cached copy there
  // is no offer, and draws use the built-in entries.
  const std::string cached = files_.LoadTxtFile(kConfigFile);
  if (cached.empty()) return;
  currenConfig = DeserializeMoreGameConfig(ReverseText(cached));
  if (!currenConfig) return;
  LoadLocalBundle();
}

// Bundle ---------------------------------------------------------------------

void MoreGameManager::LoadLocalBundle() {
  engine::BundleLimits limits;
  limits.maxBundleBytes = kMaxBundleBytes;
  if (files_.ExistFile(kBundleFile)) {
    engine::ResourceBundle loaded = files_.LoadBundle(kBundleFile, limits);
    if (loaded.IsLoaded()) {
      // The cached sprites were decoded from the previous bundle under the same names, so they
      // must go before the new one answers lookups. If the file does not load, the bundle in
      // memory and its sprites both stay.
      sprites_.clear();
      moreGameBundle = std::move(loaded);
    }
  } else {
    Log::Info("AssetBundle is not exist." + files_.GetPath(kBundleFile));
  }
  // This tests the bundle in memory, not the file: one loaded earlier still gives an offer when
  // the cached file is missing or unreadable.
  if (moreGameBundle.IsLoaded()) BuildOffer();
  else DownloadBundle();
}

void MoreGameManager::DownloadBundle() {
  // Allows one bundle request at a time. OnBundleAnswer lowers the flag on success and failure
  // alike; a call without an address returns before raising it.
  if (tryDownloading) return;
  const std::string url = DataUrl();
  if (url.empty() || !http_) {
    Log::Info("promo: no configuration host, bundle not downloaded");
    return;
  }
  // The cached file stays until a good bundle replaces it.
  tryDownloading = true;
  engine::HttpOptions options;
  options.timeoutSeconds = TimeoutSeconds;
  options.maxBytes = kMaxBundleBytes;
  options.body = engine::HttpBody::Bytes;
  http_->Get(url, options, engine::Weak<MoreGameManager>(this), [this](const engine::HttpResponse& r) {
    OnBundleAnswer(r.Ok(), r.bytes, r.Ok() ? "" : r.errorMessage);
  });
}

void MoreGameManager::OnBundleAnswer(bool ok, std::vector<std::uint8_t> bytes, const std::string& error) {
  tryDownloading = false;
  engine::ResourceBundle fresh;
  if (ok) {
    engine::BundleLimits limits;
    limits.maxBundleBytes = kMaxBundleBytes;
    // Loading consumes its vector, and the original bytes are still needed for SaveBundle further
    // down.
    std::vector<std::uint8_t> copy = bytes;
    if (!fresh.LoadFromBytes(std::move(copy), limits, "downloaded cross-promotion bundle")) {
      Log::Error("promo: the downloaded bundle is not a usable zip, refused");
      // Sends a refused bundle down the same path as a failed download, so it counts as an attempt
      // too.
      ok = false;
    }
  } else {
    Log::Warning("promo: bundle download failed: " + error);
  }
  if (!ok) {
    ++trydownload;
    // Failures one to four ask Update for another attempt; the fifth leaves the flag down. A good
    // bundle does not set the count back.
    canTryDownload = trydownload < TryDownloadMaxCount;
    // Meanwhile the cached bundle serves what it can.
    if (!moreGameBundle.IsLoaded() && files_.ExistFile(kBundleFile)) {
      engine::BundleLimits limits;
      limits.maxBundleBytes = kMaxBundleBytes;
      moreGameBundle = files_.LoadBundle(kBundleFile, limits);
      sprites_.clear();
      if (moreGameBundle.IsLoaded()) BuildOffer();
    }
    return;
  }
  // By now the new bundle has proved loadable, so the old one can go. It is unloaded, its sprites
  // dropped and unused resources released before the new one moves in.
  moreGameBundle.Unload();
  sprites_.clear();
  if (engine::World* w = GetWorld())
    if (auto* res = w->FindService<engine::Resources>()) res->UnloadUnused();
  moreGameBundle = std::move(fresh);
  files_.SaveBundle(kBundleFile, bytes);
  BuildOffer();
  if (currenConfig) SetPlayPrefs(keys::MoreGameConfigVersion, currenConfig->Version);
}

// The offer ------------------------------------------------------------------

bool MoreGameManager::Installed(const MoreGameItem& item) const {
  const std::string& package = item.Package(Amazon());
  return IsAppInstalled && !package.empty() && IsAppInstalled(package);
}

void MoreGameManager::BuildOffer() {
  // Without both parts the previous offer is left as it is.
  if (!moreGameBundle.IsLoaded() || !currenConfig) return;
  totalProbability = 0;
  AppNotInstalledIndex.clear();
  std::vector<MoreGameItem> list = currenConfig->MoreGameList;
  for (const MoreGameItem& local : localAds_) {
    // Names decide what is a duplicate: a catalogue entry replaces the built-in one of the same
    // name, whatever their ids.
    const bool present = std::any_of(list.begin(), list.end(), [&](const MoreGameItem& i) { return i.Name == local.Name; });
    if (!present) list.push_back(local);
  }
  MoreGameItemList.clear();
  for (MoreGameItem& item : list) {
    if (item.Name == profile::AppConfig::AppSymbol) continue;
    // Negative weights become 0 here, so that totalProbability equals the sum of the weights the
    // draw subtracts.
    if (item.Probability < 0) item.Probability = 0;
    if (Installed(item)) {
      Log::Info("Install: " + item.Name);
    } else {
      Log::Info("Is Not Install: " + item.Name);
      // The size before the push below is the position this item is about to get. Pushing the item
      // first would make every index one too high.
      AppNotInstalledIndex.push_back(static_cast<int>(MoreGameItemList.size()));
      totalProbability += item.Probability;
    }
    MoreGameItemList.push_back(std::move(item));
  }
  ReadTexts();
}

namespace {
// The name/text pairs of one language's text asset; false when the bundle has
// none or it is not a JSON object.
bool ReadLanguageTexts(const engine::ResourceBundle& bundle, const std::string& language,
                       std::map<std::string, std::string>& texts) {
  std::vector<std::uint8_t> bytes;
  if (!bundle.ReadAsset(language, bytes)) {
    Log::Warning("promo: the bundle has no texts for " + language);
    return false;
  }
  // With exceptions switched off, malformed text gives a discarded value instead of throwing.
  auto json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    Log::Warning("promo: the bundle's texts for " + language + " are not a JSON object");
    return false;
  }
  for (auto it = json.begin(); it != json.end(); ++it)
    if (it.value().is_string()) texts[it.key()] = it.value().get<std::string>();
  return true;
}
}  // namespace

void MoreGameManager::ReadTexts() {
  const std::string language = LanguageName ? LanguageName() : kTextFallbackLanguage;
  // The fallback language's texts lie underneath, so a language the bundle
  // lacks (or a text it lacks) reads in English rather than as the bare name.
  std::map<std::string, std::string> texts;
  // Skipped when the player's language is the fallback itself, which the next read covers. With
  // "A" and "ADesc" in English and only "A" in the own language, "A" is replaced and "ADesc" stays
  // English.
  bool any = language != kTextFallbackLanguage && ReadLanguageTexts(moreGameBundle, kTextFallbackLanguage, texts);
  std::map<std::string, std::string> own;
  if (ReadLanguageTexts(moreGameBundle, language, own)) {
    any = true;
    for (auto& [key, text] : own) texts[key] = std::move(text);
  }
  // When neither language could be read, the texts of an earlier bundle stay in use.
  if (any) textDictionary = std::move(texts);
}

// The upper bound must be exclusive, because callers pass a container's size and use the result as
// an index. Without a random service, a generator is created on first use and kept.
int MoreGameManager::RandomRange(int min, int max) {
  if (!random_) {
    if (!ownRandom_) ownRandom_ = std::make_unique<engine::Random>();
    random_ = ownRandom_.get();
  }
  return random_->Range(min, max);
}

std::optional<MoreGameItem> MoreGameManager::GetRandomMoreGameItem(int kind, bool mustOne) {
  if (!MoreGameItemList.empty()) {
    // Kind 0, mustOne, or having every game installed skips the weighting and draws evenly from
    // the whole offer, installed games included.
    if (kind != 0 && !mustOne && !AppNotInstalledIndex.empty()) {
      auto weight = [&](int index) { return std::max(0, MoreGameItemList[index].Probability); };
      // Recounts the weights when no total is set. If the sum is still 0, every candidate has
      // weight 0 and the draw is even.
      if (totalProbability <= 0) {
        totalProbability = 0;
        for (int index : AppNotInstalledIndex) totalProbability += weight(index);
      }
      const int n = static_cast<int>(AppNotInstalledIndex.size());
      if (totalProbability <= 0) return MoreGameItemList[AppNotInstalledIndex[RandomRange(0, n)]];
      // With weights 50, 0 and 30 the total is 80 and r lies in 0 to 79. At 49 the first
      // subtraction gives -1 and picks the first entry; at 50 the results are 0, 0 and -30, which
      // picks the third.
      int r = RandomRange(0, totalProbability);
      // r falls in one entry's share of [0, total): a weight of 0 is never drawn.
      for (int index : AppNotInstalledIndex) {
        r -= weight(index);
        if (r < 0) return MoreGameItemList[index];
      }
      // Reached only if totalProbability is larger than the sum of the current weights; an even
      // draw then still gives an entry.
      return MoreGameItemList[AppNotInstalledIndex[RandomRange(0, n)]];
    }
    return MoreGameItemList[RandomRange(0, static_cast<int>(MoreGameItemList.size()))];
  }
  if (localAds_.empty()) return std::nullopt;
  std::vector<const MoreGameItem*> installed;
  for (const MoreGameItem& item : localAds_)
    if (Installed(item)) installed.push_back(&item);
  if (!installed.empty()) return *installed[RandomRange(0, static_cast<int>(installed.size()))];
  return localAds_[RandomRange(0, static_cast<int>(localAds_.size()))];
}

// Pictures and texts -----------------------------------------------------------

engine::SpritePtr MoreGameManager::BundleSprite(const std::string& name) {
  if (!moreGameBundle.IsLoaded() || name.empty()) return nullptr;
  if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
  engine::DecodedPicture picture;
  engine::SpritePtr sprite;
  if (moreGameBundle.DecodePicture(name, picture))
    sprite = engine::Sprite::FromRgba(name, picture.rgba.data(), picture.width, picture.height);
  // A failed decode is stored as null too, so a missing picture is not decoded again until the
  // cache is cleared.
  sprites_[name] = sprite;
  return sprite;
}

engine::SpritePtr MoreGameManager::GetMoreGameItemIconSprite(const MoreGameItem& item) {
  if (!moreGameBundle.IsLoaded()) return nullptr;
  engine::SpritePtr s = BundleSprite(item.Icon);
  // A bundle without the icon is probably older than the catalogue.
  if (!s && trydownload < TryDownloadMaxCount && !tryDownloading) canTryDownload = true;
  return s;
}

// Unlike a missing icon, a missing promotional picture does not ask for a new bundle.
engine::SpritePtr MoreGameManager::GetMoreGameItemAdSprite(const MoreGameItem& item) {
  return BundleSprite(item.DescIcon);
}

namespace {
// The plain name must exist before a suffixed text is looked up. With "A" and "ADesc" present,
// "Desc" gives the text of "ADesc" and "Short" gives "A"; with only "ADesc" present, both give
// "A".
std::string Lookup(const std::map<std::string, std::string>& texts, const std::string& name, const char* suffix) {
  if (texts.empty() || !texts.count(name)) return name;
  auto it = texts.find(name + suffix);
  return it == texts.end() ? name : it->second;
}
}  // namespace

std::string MoreGameManager::GetMoreGameItemNameText(const MoreGameItem& item) const {
  return Lookup(textDictionary, item.Name, "");
}
std::string MoreGameManager::GetMoreGameItemShortNameText(const MoreGameItem& item) const {
  return Lookup(textDictionary, item.Name, "Short");
}
std::string MoreGameManager::GetMoreGameItemShortDescText(const MoreGameItem& item) const {
  return Lookup(textDictionary, item.Name, "ShortDesc");
}
std::string MoreGameManager::GetMoreGameItemDescText(const MoreGameItem& item) const {
  return Lookup(textDictionary, item.Name, "Desc");
}

// Clicks and closing -----------------------------------------------------------

void MoreGameManager::OnClick(const MoreGameItem* item, const std::string& utm) {
  if (!item) {
    if (localAds_.empty()) localAds_ = MoreGameLocalAdsList::MoreGameAds();
    item = &localAds_.front();
  }
  const bool amazon = Amazon();
  const std::string url =
      StoreLink::AppDetails(item->Package(amazon), std::string(profile::AppConfig::AppSymbol) + utm, amazon);
  if (url.empty()) return;
  // Checked before either way of opening, so the OpenUrl callback does not receive a refused
  // address either.
  if (!engine::AppInfo::IsOpenableUrl(url)) {
    Log::Warning("promo: refused to open " + url);
    return;
  }
  if (OpenUrl) {
    OpenUrl(url);
    return;
  }
  if (engine::World* w = GetWorld())
    if (auto* app = w->FindService<engine::AppInfo>()) app->OpenUrl(url);
}

// The catalogue, texts and built-in entries stay. Draws then come from localAds_ until
// LoadLocalBundle or a download builds the offer again.
void MoreGameManager::OnClose() {
  sprites_.clear();
  moreGameBundle.Unload();
  MoreGameItemList.clear();
  AppNotInstalledIndex.clear();
  totalProbability = 0;
}

// Preferences and times ----------------------------------------------------------

std::string MoreGameManager::GetPlayPrefs(const std::string& key, const std::string& fallback) const {
  return profile::ProfileStorage::Store().GetString(key, fallback);
}
int MoreGameManager::GetPlayPrefs(const std::string& key, int fallback) const {
  return profile::ProfileStorage::Store().GetInt(key, fallback);
}
void MoreGameManager::SetPlayPrefs(const std::string& key, const std::string& value) {
  auto& store = profile::ProfileStorage::Store();
  store.SetString(key, value);
  store.Flush();
}
void MoreGameManager::SetPlayPrefs(const std::string& key, int value) {
  auto& store = profile::ProfileStorage::Store();
  store.SetInt(key, value);
  store.Flush();
}

// Month first and zero-padded, so the ninth of March starts "03/09/". ParseCheckTime reads the
// fields in this same order.
std::string MoreGameManager::FormatCheckTime(profile::DateTime t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", t.Month(), t.Day(), t.Year(), t.Hour(), t.Minute(),
                t.Second());
  return buf;
}

std::optional<profile::DateTime> MoreGameManager::ParseCheckTime(const std::string& text) {
  int mo = 0, d = 0, y = 0, h = 0, mi = 0, s = 0;
  char tail = 0;
  // The extra %c catches trailing text: exactly 6 means six numbers and nothing after them, while
  // a seventh match moves on to the round-trip format.
  if (std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d%c", &mo, &d, &y, &h, &mi, &s, &tail) == 6) {
    const auto t = profile::DateTime::FromParts(y, mo, d, h, mi, s, profile::DateTimeKind::Local);
    // Zero ticks are treated as parts that form no valid time. CheckStart takes the empty result
    // as a reason to download.
    if (t.Ticks() != 0) return t;
    return std::nullopt;
  }
  if (auto t = profile::ParseRoundTripText(text)) return t;
  return std::nullopt;
}

}  // namespace promo
