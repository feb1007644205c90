/*
 * Runs the theme catalogue, its downloads and its pictures. Start leads through CheckVersion to
 * the cached or a freshly fetched catalogue; flags set on the way are turned into work by Update,
 * which checks the local files, starts the queue and retries the thumbnails. The front entry of
 * downloadList is the one in flight until OnFileAnswer removes it. The picture getters answer null
 * while a file is missing and ask for its download, so their callers have to ask again later.
 * Unlocks, coins and the chosen index live in CommonSetting, not here.
 */
#include "themes/ThemeManager.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/BuildSettings.h"
#include "engine/platform/Random.h"
#include "engine/resources/Resources.h"
#include "game/NewGamePage.h"
#include "game/windeal/WinDealServers.h"
#include "profile/CommonSetting.h"
#include "profile/PreferenceKeys.h"
#include "profile/ProfileStorage.h"
#include "promo/moregame/MoreGameManager.h"
#include "shell/popup/BasePopupPanel.h"

namespace themes {

using engine::Log;
namespace keys = profile::PreferenceKeys;

// Start-up ---------------------------------------------------------------------

void ThemeManager::Awake() {
  if (instance_.Get() && instance_.Get() != this) {
    // One manager per run: a second copy goes at once.
    Destroy();
    return;
  }
  instance_ = this;
  engine::World* world = GetWorld();
  if (!world) return;
  if (GetNode() && !GetNode()->Parent()) world->DontDestroyOnLoad(GetNode());
  if (ConfigBaseUrl.empty())
    if (const auto* settings = world->FindService<engine::BuildSettings>()) {
      const auto* res = world->FindService<engine::Resources>();
      ConfigBaseUrl = ConfigBaseUrlOf(settings->Get(engine::BuildSettings::kThemeHost), res ? res->Root() : "");
    }
  if (SaveDataPath.empty())
    if (auto* app = world->FindService<engine::AppInfo>()) SaveDataPath = app->DataFolder();
  http_ = world->FindService<engine::HttpClient>();
  random_ = world->FindService<engine::Random>();
}

void ThemeManager::Start() {
  // A duplicate that destroyed itself in Awake must not start a second round of checks and
  // downloads.
  if (IsDestroying()) return;
  downloadList.clear();
  CheckVersion();
}

void ThemeManager::OnDestroy() {
  // Only the registered manager clears up. A duplicate on its way out must leave instance_ alone,
  // since that points to the manager still in use.
  if (instance_.Get() != this) return;
  ThemeBgDic.clear();
  ThemeBgBundle.Unload();
  UnloadCardBundle();
  background2D.reset();
  instance_ = {};
}

// Text with "://" is taken as an address; anything else is a path, and a relative one is joined to
// the resource root. With the root "/game/res", the setting "themes/" leads to the folder
// /game/res/themes, written as a file address without the trailing slash and followed by
// "/Android". An empty setting gives "", which the request methods read as no host.
std::string ThemeManager::ConfigBaseUrlOf(const std::string& themeHost, const std::string& resourceRoot) {
  if (themeHost.empty()) return "";
  std::string url = themeHost;
  if (url.find("://") == std::string::npos) {
    std::filesystem::path p(url);
    if (p.is_relative()) p = std::filesystem::path(resourceRoot.empty() ? "." : resourceRoot) / p;
    std::error_code ec;
    const std::filesystem::path abs = std::filesystem::absolute(p, ec);
    url = game::FileUrlOf((ec ? p : abs).lexically_normal().generic_string());
  }
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url + "/Android";
}

std::string ThemeManager::FormatCheckTime(profile::DateTime local) { return promo::MoreGameManager::FormatCheckTime(local); }

std::optional<profile::DateTime> ThemeManager::ParseCheckTime(const std::string& text) {
  return promo::MoreGameManager::ParseCheckTime(text);
}

void ThemeManager::SavePrefs() { profile::ProfileStorage::Store().Flush(); }

void ThemeManager::CheckVersion() {
  // The data folder has to be set before the first read below, as both the cached catalogue and
  // the later downloads go through files_.
  files_.SetDataFolder(SaveDataPath);
  auto& store = profile::ProfileStorage::Store();
  bool due = true;
  if (store.HasKey(keys::ThemeCheckVersionTime)) {
    // A missing or unreadable time leaves due true. With kCheckDays at 3, a check 2 days and 23
    // hours ago is recent enough, while one exactly 3 days ago is due, because the comparison is
    // strict.
    const auto last = ParseCheckTime(store.GetString(keys::ThemeCheckVersionTime));
    const profile::DateTime now = LocalNow();
    // A time in the future (a clock set back) counts as old.
    if (last && *last <= now && now.Ticks() - last->Ticks() < kCheckDays * profile::DateTime::TicksPerDay) due = false;
  }
  const std::string cached = files_.ReadText(ThemeFiles::kConfigFile);
  if (!cached.empty()) {
    currenConfig = UnpackThemeConfig(cached);
    if (!currenConfig) {
      Log::Warning("themes: the cached catalogue does not read; fetching it again");
      store.DeleteKey(keys::ThemeCheckVersionTime);
      SavePrefs();
      DownloadConfig();
      return;
    }
    // The cached catalogue is put to use at once, even when a download follows; OnConfigAnswer
    // replaces it when a new one arrives.
    checkLocalResource = true;
  }
  // A recent check time without a catalogue on disk (a lost or cleared data
  // folder) would leave the themes empty for days: fetch it now.
  if (due || cached.empty()) DownloadConfig();
}

// Addresses ---------------------------------------------------------------------

int ThemeManager::RandomT() {
  // The number goes into the "?t=" part of each address and varies it between requests, so that a
  // cache on the way is unlikely to answer with an old file.
  if (random_) return random_->Range(1, 10000);
  static unsigned counter = 0;
  // Stands in when the world has no random service and stays within 1 to 9999: the first call
  // gives 2, the 9998th gives 9999 and the 9999th starts over at 1.
  return static_cast<int>(++counter % 9999) + 1;
}

std::string ThemeManager::ConfigUrl() {
  if (ConfigBaseUrl.empty()) return "";
  return ConfigBaseUrl + "/ssf/themeconfig?t=" + std::to_string(RandomT());
}

std::string ThemeManager::FileUrl(const std::string& file) {
  if (ConfigBaseUrl.empty()) return "";
  // Works on a copy: the queue entry itself keeps its backslash, because OnFileAnswer later splits
  // it and looks it up in downloadList by its exact text.
  std::string path = file;
  for (char& c : path)
    if (c == '\\') c = '/';
  return ConfigBaseUrl + "/ssf/" + path + "?t=" + std::to_string(RandomT());
}

// Catalogue ---------------------------------------------------------------------

void ThemeManager::DownloadConfig() {
  const std::string url = ConfigUrl();
  // Having no host takes the same way as a failed request, only directly instead of from a
  // callback, so a cached catalogue is still taken into use and its files are checked.
  if (url.empty() || !http_) {
    Log::Info("themes: no configuration host, using the cached catalogue");
    OnConfigAnswer(false, "");
    return;
  }
  engine::HttpOptions options;
  options.timeoutSeconds = TimeoutSeconds;
  options.maxBytes = ThemeFiles::kMaxConfigBytes;
  http_->Get(url, options, engine::Weak<ThemeManager>(this), [this](const engine::HttpResponse& r) {
    if (!r.Ok()) Log::Warning("themes: catalogue download failed: " + r.errorMessage);
    OnConfigAnswer(r.Ok(), r.Ok() ? r.text : std::string());
  });
}

// Takes a received catalogue into use, or falls back to the one on disk. The text is stored as it
// came, still packed, so that the next start unpacks it in the same way. The fallback returns
// before the version comparison; missing thumbnails are then fetched by LoadThumbBundle when a
// picture is asked for.
void ThemeManager::OnConfigAnswer(bool ok, const std::string& text) {
  std::optional<ThemeConfig> received;
  if (ok) {
    received = UnpackThemeConfig(text);
    if (received) {
      // The catalogue reaches the disk before the time that makes it count as
      // fresh: a crash or a failed write in between leaves the old time, and
      // the next start asks again instead of trusting a stale file.
      configStored_ = files_.WriteText(ThemeFiles::kConfigFile, text);
      if (configStored_) {
        profile::ProfileStorage::Store().SetString(keys::ThemeCheckVersionTime, FormatCheckTime(LocalNow()));
        SavePrefs();
      } else {
        Log::Warning("themes: the catalogue could not be stored; the next start fetches it again");
      }
    } else {
      // The cached catalogue stays; the next start asks again.
      Log::Warning("themes: the downloaded catalogue does not read; keeping the cached one");
    }
  }
  if (!received) {
    const std::string cached = files_.ReadText(ThemeFiles::kConfigFile);
    if (cached.empty()) return;
    currenConfig = UnpackThemeConfig(cached);
    checkLocalResource = true;
    return;
  }
  currenConfig = std::move(received);
  // A store without a version reads as -1. A catalogue with version 1 then fetches the thumbnails;
  // with 1 stored and the file on disk it does not. A lost file is fetched again even if the
  // versions agree.
  const int stored = profile::ProfileStorage::Store().GetInt(keys::ThemeConfigVersion, -1);
  if ((currenConfig->ThemeBgVersion != stored || !files_.Exists(ThemeFiles::kThumbFile)) && !loadThemeing)
    DownloadThumbBundle();
  checkLocalResource = true;
}

// Thumbnails ----------------------------------------------------------------------

void ThemeManager::DownloadThumbBundle() {
  if (loadThemeing) return;
  // The name comes from the downloaded catalogue, so it is checked before it becomes part of an
  // address.
  if (!currenConfig || !ThemeFiles::IsSafeName(currenConfig->ThemeBgName)) {
    if (currenConfig) Log::Error("themes: refused thumbnail bundle name \"" + currenConfig->ThemeBgName + "\"");
    return;
  }
  const std::string url = FileUrl(currenConfig->ThemeBgName);
  if (url.empty() || !http_) {
    OnThumbAnswer(false, {}, "no configuration host");
    return;
  }
  // Marks a request in flight and holds off others. OnThumbAnswer has to clear it on success and
  // on failure, or no later fetch could start.
  loadThemeing = true;
  engine::HttpOptions options;
  options.timeoutSeconds = TimeoutSeconds;
  options.maxBytes = ThemeFiles::kMaxBundleBytes;
  options.body = engine::HttpBody::Bytes;
  http_->Get(url, options, engine::Weak<ThemeManager>(this), [this](const engine::HttpResponse& r) {
    OnThumbAnswer(r.Ok(), r.bytes, r.Ok() ? "" : r.errorMessage);
  });
}

void ThemeManager::OnThumbAnswer(bool ok, const std::vector<std::uint8_t>& bytes, const std::string& error) {
  // The bytes are first opened in a throwaway bundle. Something else sent with a success status,
  // such as an error page, then counts as a failed try, and the thumbnails in use stay as they
  // are.
  if (ok) {
    engine::ResourceBundle probe;
    engine::BundleLimits limits;
    limits.maxBundleBytes = ThemeFiles::kMaxBundleBytes;
    if (!probe.LoadFromBytes(bytes, limits, "downloaded thumbnail bundle")) ok = false;
  }
  if (!ok) {
    Log::Warning("themes: thumbnail bundle download failed: " + (error.empty() ? "not a bundle" : error));
    // Failures 1 to 4 make Update try again; the fifth does not, as 5 < 5 is false. A success
    // leaves the count as it is.
    ++trydownload;
    canTryDownload = trydownload < TryDownloadMaxCount;
    loadThemeing = false;
    return;
  }
  auto& store = profile::ProfileStorage::Store();
  // The open bundle and its sprites belong to the old file. With both dropped and themeBgDicBuilt_
  // false, the next GetThemeBg opens the new file and decodes it afresh.
  ThemeBgDic.clear();
  themeBgDicBuilt_ = false;
  ThemeBgBundle.Unload();
  ReleaseUnused();
  if (files_.Write(ThemeFiles::kThumbFile, bytes) && currenConfig) {
    // The version is stored only after the file has been written. After a failed write the old
    // number stays, and the next catalogue answer compares against that.
    store.SetInt(keys::ThemeConfigVersion, currenConfig->ThemeBgVersion);
    // Fresh only while the catalogue on disk is the one these thumbnails follow.
    if (configStored_) store.SetString(keys::ThemeCheckVersionTime, FormatCheckTime(LocalNow()));
    SavePrefs();
  }
  loadThemeing = false;
}

bool ThemeManager::LoadThumbBundle() {
  if (ThemeBgBundle.IsLoaded()) return true;
  if (!files_.Exists(ThemeFiles::kThumbFile)) {
    // GetThemeBg may be called again and again while the file is missing. The two tests keep those
    // calls from adding a request while one is running, or after the tries are used up.
    if (!loadThemeing && trydownload < TryDownloadMaxCount) DownloadThumbBundle();
    return false;
  }
  engine::BundleLimits limits;
  limits.maxBundleBytes = ThemeFiles::kMaxBundleBytes;
  auto bytes = files_.Read(ThemeFiles::kThumbFile);
  if (!bytes || !ThemeBgBundle.LoadFromBytes(std::move(*bytes), limits, "thumbnail bundle")) {
    Log::Warning("themes: the thumbnail bundle on disk is damaged; fetching it again");
    // With the bad file gone, later calls take the missing-file branch above instead of reading
    // the same bytes again.
    files_.Delete(ThemeFiles::kThumbFile);
    if (!loadThemeing && trydownload < TryDownloadMaxCount) DownloadThumbBundle();
    return false;
  }
  themeBgDicBuilt_ = false;
  return true;
}

engine::SpritePtr ThemeManager::GetThemeBg(const std::string& thumb) {
  if (!picturesAllowed_ || !LoadThumbBundle()) return nullptr;
  // The first request decodes the whole bundle, later ones only look names up. A picture that does
  // not decode is left out and answers null like an unknown name; it is not tried again until the
  // bundle is reloaded.
  if (!themeBgDicBuilt_) {
    ThemeBgDic.clear();
    for (const std::string& name : ThemeBgBundle.PictureNames()) {
      std::vector<std::uint8_t> encoded;
      if (ThemeBgBundle.ReadPicture(name, encoded))
        if (auto sprite = DecodeSprite(name, encoded)) ThemeBgDic[name] = sprite;
    }
    themeBgDicBuilt_ = true;
  }
  auto it = ThemeBgDic.find(thumb);
  return it == ThemeBgDic.end() ? nullptr : it->second;
}

// Theme files and the queue ----------------------------------------------------------

bool ThemeManager::Queue(const std::string& folder, const std::string& file) {
  const std::string entry = ThemeFiles::QueueEntry(folder, file);
  if (entry.empty()) return false;
  // An entry already waiting, or in flight at the front, counts as queued. Callers can therefore
  // ask on each redraw without downloading a file twice. False means that QueueEntry refused the
  // name.
  for (const std::string& e : downloadList)
    if (e == entry) return true;
  downloadList.push_back(entry);
  return true;
}

// No item means no theme, which needs no files, hence true. The three files are looked up one
// after another without stopping at the first gap, so a single call with `download` queues
// whatever is missing. It only queues; Update starts the worker on seeing checkDownloadResource.
bool ThemeManager::CheckResourceLoad(const ThemeItem* item, bool download) {
  if (!item) return true;
  const std::string portrait = item->BgIndex + ".jpg", landscape = item->BgIndex + "_h.jpg";
  const bool hasPortrait = files_.Exists(portrait, ThemeFiles::kBgFolder);
  if (!hasPortrait && download) Queue(ThemeFiles::kBgFolder, portrait);
  const bool hasLandscape = files_.Exists(landscape, ThemeFiles::kBgFolder);
  if (!hasLandscape && download) Queue(ThemeFiles::kBgFolder, landscape);
  if (download) checkDownloadResource = true;
  const bool hasCards = files_.Exists(item->ABName, ThemeFiles::kAbFolder);
  if (!hasCards && download) Queue(ThemeFiles::kAbFolder, item->ABName);
  return hasPortrait && hasLandscape && hasCards;
}

void ThemeManager::CheckAllResources() {
  if (!currenConfig || currenConfig->ThemeItemList.empty()) return;
  // The list grows to the catalogue's length with locked entries and is not shortened. With 4
  // entries and 6 themes, indexes 4 and 5 are added as locked and the first four keep their state.
  auto& unlock = profile::CommonSetting::Instance().ThemeUnlockList;
  while (unlock.size() < currenConfig->ThemeItemList.size()) unlock.push_back(false);
  // Fetches the files of all themes in the catalogue, not just the chosen one, so that Choose
  // finds them on disk later.
  for (const ThemeItem& item : currenConfig->ThemeItemList) CheckResourceLoad(&item, true);
  checkDownloadResource = true;
}

// Each flag is cleared before its work is done, because the work may set it again: without a host,
// DownloadThumbBundle fails within the call and sets canTryDownload for the next frame. The local
// check stands before the queue check, so the files it queues start downloading in the same frame.
void ThemeManager::Update() {
  if (!picturesAllowed_) {
    // Pictures wait until the game page has shown a frame of its own.
    game::NewGamePage* page = game::NewGamePage::Instance();
    if (page && page->PageStarted()) {
      // The first Update that finds the page started only sets pageSeen_; the next one allows
      // pictures.
      if (pageSeen_) {
        picturesAllowed_ = true;
        // Requests made before this point were answered with null, so a chosen theme needs one
        // redraw now. An index of -1 means that no theme is chosen.
        if (profile::CommonSetting::Instance().ThemeIndex != -1) {
          page->RefreshBackground();
          page->RefreshCardAppearance();
        }
      }
      pageSeen_ = true;
    }
  }
  if (checkLocalResource) {
    checkLocalResource = false;
    CheckAllResources();
  }
  if (checkDownloadResource) {
    checkDownloadResource = false;
    if (!startDownload && !downloadList.empty()) StartDownloadWorker();
  }
  if (canTryDownload) {
    canTryDownload = false;
    if (!loadThemeing) DownloadThumbBundle();
  }
}

void ThemeManager::StartDownloadWorker() {
  if (startDownload) return;
  // Stays true until DownloadNext finds the list empty, so that only one chain of downloads runs
  // at a time.
  startDownload = true;
  DownloadNext();
}

void ThemeManager::DownloadNext() {
  if (downloadList.empty()) {
    startDownload = false;
    return;
  }
  // The entry is read but not removed, so Queue still knows it while it is in flight. OnFileAnswer
  // takes it out and calls DownloadNext again, which works the list off one file at a time.
  // Without a host the answer comes inside this call, and the list is emptied by nested calls.
  const std::string entry = downloadList.front();
  const auto parts = ThemeFiles::SplitEntry(entry);
  const std::string url = parts ? FileUrl(entry) : std::string();
  if (url.empty() || !http_) {
    OnFileAnswer(entry, false, {}, parts ? "no configuration host" : "refused entry");
    return;
  }
  engine::HttpOptions options;
  options.timeoutSeconds = TimeoutSeconds;
  // parts is set here: an entry that does not split gets an empty address and has left through the
  // branch above.
  options.maxBytes = ThemeFiles::MaxBytes(parts->folder, parts->file);
  options.body = engine::HttpBody::Bytes;
  http_->Get(url, options, engine::Weak<ThemeManager>(this), [this, entry](const engine::HttpResponse& r) {
    OnFileAnswer(entry, r.Ok(), r.bytes, r.Ok() ? "" : r.errorMessage);
  });
}

void ThemeManager::OnFileAnswer(const std::string& entry, bool ok, const std::vector<std::uint8_t>& bytes,
                                const std::string& error) {
  const auto parts = ThemeFiles::SplitEntry(entry);
  if (ok && parts) {
    // Keep only what the game can use.
    bool usable = false;
    if (parts->folder == ThemeFiles::kBgFolder) {
      // A background is judged by its first bytes, FF D8 FF for JPEG or 89 P N G for PNG, and the
      // size test keeps bytes[3] within the data. Whether the rest decodes shows only in
      // GetBackground, which deletes a bad file and queues it again.
      usable = bytes.size() > 3 && ((bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) ||
                                    (bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G'));
    } else {
      engine::ResourceBundle probe;
      engine::BundleLimits limits;
      limits.maxBundleBytes = ThemeFiles::kMaxBundleBytes;
      usable = probe.LoadFromBytes(bytes, limits, "downloaded " + entry);
    }
    if (!usable) Log::Error("themes: " + entry + " is not a picture or bundle; not kept");
    else if (!files_.Write(parts->file, bytes, parts->folder)) Log::Error("themes: cannot keep " + entry);
  } else if (!ok) {
    Log::Warning("themes: download of " + entry + " failed: " + error);
  }
  // The entry leaves the list after a failure as well, so one missing file cannot hold up those
  // behind it; a later check can queue it again. Searching by value still works if Start has
  // cleared the list meanwhile.
  for (auto it = downloadList.begin(); it != downloadList.end(); ++it)
    if (*it == entry) {
      downloadList.erase(it);
      break;
    }
  DownloadNext();
}

// Pictures -------------------------------------------------------------------------

bool ThemeManager::Landscape() const {
  if (IsLandscape) return IsLandscape();
  return shell::CurrentOrientationValue(GetWorld()) > 2;
}

void ThemeManager::ReleaseUnused() {
  if (engine::World* w = GetWorld())
    if (auto* res = w->FindService<engine::Resources>()) res->UnloadUnused();
}

engine::SpritePtr ThemeManager::DecodeSprite(const std::string& name, const std::vector<std::uint8_t>& encoded) const {
  engine::DecodedPicture picture;
  if (!engine::DecodePictureBytes(encoded.data(), encoded.size(), picture)) return nullptr;
  // Sides from 1 to kMaxPictureSide pass; the test comes before the sprite is made from the
  // pixels.
  if (picture.width <= 0 || picture.height <= 0 || picture.width > kMaxPictureSide ||
      picture.height > kMaxPictureSide) {
    Log::Error("themes: picture " + name + " has a size out of range");
    return nullptr;
  }
  auto sprite = engine::Sprite::FromRgba(name, picture.rgba.data(), picture.width, picture.height);
  return sprite;
}

// The pointer leads into currenConfig and is good only until OnConfigAnswer replaces the
// catalogue. Use it at once and do not keep it across frames. Any index outside the list, -1
// included, gives null.
const ThemeItem* ThemeManager::Item(int index) const {
  if (!currenConfig || index < 0 || index >= static_cast<int>(currenConfig->ThemeItemList.size())) return nullptr;
  return &currenConfig->ThemeItemList[static_cast<size_t>(index)];
}

void ThemeManager::UnloadBackground() {
  background2D.reset();
  backgroundFile_.clear();
  ReleaseUnused();
}

engine::SpritePtr ThemeManager::GetBackground(int index) {
  const ThemeItem* item = Item(index);
  if (!item) return nullptr;
  const std::string portrait = item->BgIndex + ".jpg", landscape = item->BgIndex + "_h.jpg";
  const bool hasPortrait = files_.Exists(portrait, ThemeFiles::kBgFolder);
  const bool hasLandscape = files_.Exists(landscape, ThemeFiles::kBgFolder);
  if (!hasPortrait) Queue(ThemeFiles::kBgFolder, portrait);
  if (!hasLandscape) Queue(ThemeFiles::kBgFolder, landscape);
  // Both orientations must be on disk before either is shown, so a turn of the screen does not run
  // into a missing picture. This comes before the picturesAllowed_ test, so downloads can begin
  // while pictures still have to wait.
  if (!hasPortrait || !hasLandscape) {
    checkDownloadResource = true;
    return nullptr;
  }
  if (!picturesAllowed_) return nullptr;
  const std::string file = Landscape() ? landscape : portrait;
  // One background is kept decoded at a time, known by its file name. Turning the screen changes
  // "maple.jpg" to "maple_h.jpg", the names differ, and the old picture is released before the new
  // one is read.
  if (background2D && backgroundFile_ == file) return background2D;
  UnloadBackground();
  auto bytes = files_.Read(file, ThemeFiles::kBgFolder);
  engine::SpritePtr sprite = bytes ? DecodeSprite(file, *bytes) : nullptr;
  if (!sprite) {
    Log::Warning("themes: background " + file + " is damaged; fetching it again");
    files_.Delete(file, ThemeFiles::kBgFolder);
    Queue(ThemeFiles::kBgFolder, file);
    checkDownloadResource = true;
    return nullptr;
  }
  background2D = sprite;
  backgroundFile_ = file;
  return background2D;
}

void ThemeManager::UnloadCardBundle() {
  CardBundle.Unload();
  // GetCardFace has handed out these same pointers, so the sprites are unloaded explicitly;
  // clearing the map alone would drop only the manager's own references.
  for (auto& [name, sprite] : cardInfoDic)
    if (sprite) sprite->Unload();
  cardInfoDic.clear();
  ReleaseUnused();
}

// Opens the bundle of the theme saved in CommonSetting. CardBundle stays unloaded when no theme is
// chosen, the file is missing or the file is damaged, and InitCardBundle tests for that. In the
// last two cases the file is queued and the worker started here, without waiting for Update.
void ThemeManager::LoadCardBundle() {
  CardBundle.Unload();
  if (currentThemeIndex == -1) currentThemeIndex = profile::CommonSetting::Instance().ThemeIndex;
  const int themeIndex = profile::CommonSetting::Instance().ThemeIndex;
  const ThemeItem* item = Item(themeIndex);
  if (themeIndex == -1 || !item) return;
  if (!files_.Exists(item->ABName, ThemeFiles::kAbFolder)) {
    if (Queue(ThemeFiles::kAbFolder, item->ABName)) StartDownloadWorker();
    return;
  }
  engine::BundleLimits limits;
  limits.maxBundleBytes = ThemeFiles::kMaxBundleBytes;
  auto bytes = files_.Read(item->ABName, ThemeFiles::kAbFolder);
  if (!bytes || !CardBundle.LoadFromBytes(std::move(*bytes), limits, "card bundle " + item->ABName)) {
    Log::Warning("themes: card bundle " + item->ABName + " is damaged; fetching it again");
    files_.Delete(item->ABName, ThemeFiles::kAbFolder);
    if (Queue(ThemeFiles::kAbFolder, item->ABName)) StartDownloadWorker();
  }
}

// Returns at once when the cards of `index` are already loaded. `index` has to be the saved
// ThemeIndex, as GetCardFace passes it, because LoadCardBundle reads the setting and not this
// argument.
void ThemeManager::InitCardBundle(int index) {
  if (index == currentThemeIndex && (CardBundle.IsLoaded() || index == -1)) return;
  if (!picturesAllowed_) return;
  UnloadCardBundle();
  LoadCardBundle();
  if (!CardBundle.IsLoaded()) return;
  currentThemeIndex = index;
  // The pictures are decoded when first drawn: a fresh table shows a dozen of them.
  for (const std::string& name : CardBundle.PictureNames()) {
    std::vector<std::uint8_t> encoded;
    if (!CardBundle.ReadPicture(name, encoded)) continue;
    auto sprite = engine::Sprite::FromEncoded(name, std::move(encoded));
    if (!sprite || sprite->Width() > kMaxPictureSide || sprite->Height() > kMaxPictureSide) {
      Log::Error("themes: card picture " + name + " does not read or is too large");
      continue;
    }
    // Two pixels make one layout unit, so a picture of 184 x 264 pixels measures 92 x 132 units.
    sprite->SetPixelsPerUnit(2);
    cardInfoDic[name] = sprite;
  }
}

engine::SpritePtr ThemeManager::GetCardFace(const std::string& name) {
  const int themeIndex = profile::CommonSetting::Instance().ThemeIndex;
  // A newly chosen theme is noticed here, on the first card drawn after the choice, so Choose does
  // not have to load anything itself.
  if (!CardBundle.IsLoaded() || currentThemeIndex != themeIndex) InitCardBundle(themeIndex);
  auto it = cardInfoDic.find(name);
  return it == cardInfoDic.end() ? nullptr : it->second;
}

engine::SpritePtr ThemeManager::GetCardBack() { return GetCardFace(kCardBackName); }

// Coins and choosing ------------------------------------------------------------------

bool ThemeManager::IsUnlocked(int index) const {
  // The unlock list can be shorter than the catalogue; a theme beyond its end counts as locked.
  const auto& unlock = profile::CommonSetting::Instance().ThemeUnlockList;
  return index >= 0 && index < static_cast<int>(unlock.size()) && unlock[static_cast<size_t>(index)];
}

// With 350 coins and a price of 300, the call leaves 50 and returns true; a second call returns
// true before reaching the price. A short list is filled up first: for index 4 and 2 entries, 2 to
// 4 are added as locked, then 4 is unlocked.
bool ThemeManager::Unlock(int index) {
  const ThemeItem* item = Item(index);
  if (!item) return false;
  if (IsUnlocked(index)) return true;
  auto& setting = profile::CommonSetting::Instance();
  if (setting.Coin < item->Price) return false;
  setting.Coin -= item->Price;
  while (setting.ThemeUnlockList.size() <= static_cast<size_t>(index)) setting.ThemeUnlockList.push_back(false);
  setting.ThemeUnlockList[static_cast<size_t>(index)] = true;
  return true;
}

bool ThemeManager::Choose(int index) {
  // The file check runs with `download` false, so a refused choice queues nothing. A successful
  // one only sets the index; the redraw is up to the caller.
  const ThemeItem* item = Item(index);
  if (!item || !IsUnlocked(index) || !CheckResourceLoad(item, false)) return false;
  profile::CommonSetting::Instance().ThemeIndex = index;
  return true;
}

}  // namespace themes
