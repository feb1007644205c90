// The theme catalogue against loopback configuration hosts: a good catalogue,
// names that try to leave the data folder, oversized and garbage answers, a
// version change, a server that goes away halfway, the five retries of the
// thumbnail bundle, the three-day rule and damaged files on disk.
#include <unistd.h>

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "ThemeServer.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "engine/platform/Random.h"
#include "engine/storage/PreferenceStore.h"
#include "profile/CommonSetting.h"
#include "profile/PreferenceKeys.h"
#include "profile/ProfileStorage.h"
#include "themes/ThemeConfig.h"
#include "themes/ThemeManager.h"
#ifdef QUENBY_HAVE_CONTENT_SERVER
#include <thread>

#include "tools/server/ContentServer.h"
#endif

namespace themes::testing {
namespace {

namespace fs = std::filesystem;
namespace keys = profile::PreferenceKeys;

// Runs a real ThemeManager and HttpClient in a small world, against a local server and a private
// folder. The preference store, the folder and the clock belong to the fixture, not the world, so
// calling Make again acts as a restart of the game over the same saved data.
class ThemeDownload : public ::testing::Test {
 protected:
  // The store must be in place before the settings singleton is reset, so that nothing from an
  // earlier test is carried over.
  void SetUp() override {
    store = engine::MakeMemoryPreferenceStore();
    profile::ProfileStorage::Use(store.get());
    profile::CommonSetting::ResetInstance();
    // Process id and serial together keep the folders of parallel test processes and of successive
    // tests apart.
    static int serial = 0;
    // The data folder sits inside a sandbox, so that a file written beside it shows.
    sandbox = fs::temp_directory_path() / ("quenby-themes-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    fs::remove_all(sandbox);
    dataDir = sandbox / "data";
    fs::create_directories(dataDir);
  }
  // The world goes first, while the store its components use is still installed; the store is then
  // detached before the fixture destroys it.
  void TearDown() override {
    world.reset();
    profile::CommonSetting::ResetInstance();
    profile::ProfileStorage::Use(nullptr);
    fs::remove_all(sandbox);
  }

  // Starts the manager afresh; an empty URL means there is no host. The assignment destroys the
  // previous world, and its manager with it, before the new one is created, so pointers from an
  // earlier Make are no longer valid.
  ThemeManager* Make(const std::string& configBaseUrl) {
    world = std::make_unique<engine::World>();
    http = world->EmplaceService<engine::HttpClient>();
    world->EmplaceService<engine::Random>(7u);
    ThemeManager* m = world->CreateNode("Themes")->AddComponent<ThemeManager>();
    m->SaveDataPath = dataDir.string();
    m->ConfigBaseUrl = configBaseUrl;
    m->TimeoutSeconds = 3;
    // Reads the fixture's field at each call, so a test moves the clock by assigning to now.
    m->Now = [this] { return now; };
    m->IsLandscape = [this] { return landscape; };
    m->AllowPictures();
    return m;
  }
  // Frames until every request and every queued file is answered.
  void Settle(int frames = 40) {
    // One answer often leads to the next request, as the catalogue does to the thumbnails and
    // theme files. So frames and waiting alternate, which lets the manager take each answer before
    // the client is waited on again.
    for (int i = 0; i < frames; ++i) {
      world->Tick(1.f / 60);
      http->WaitUntilIdle(10);
    }
  }
  // Every file under the sandbox, relative to it.
  std::set<std::string> SandboxFiles() const {
    // Paths use forward slashes on every platform, so the prefix checks on "data/" work
    // everywhere.
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(sandbox))
      if (e.is_regular_file()) out.insert(fs::relative(e.path(), sandbox).generic_string());
    return out;
  }
  // Dereferences without a check: the server must be holding a valid catalogue at that moment.
  ThemeConfig Catalogue(ThemeServer& server) { return *UnpackThemeConfig(server.Get("themeconfig")); }

  std::unique_ptr<engine::PreferenceStore> store;
  fs::path sandbox, dataDir;
  std::unique_ptr<engine::World> world;
  // Owned by the world and replaced by each Make.
  engine::HttpClient* http = nullptr;
  bool landscape = false;
  // A fixed start time, so the three-day rule does not depend on the day the tests run.
  profile::DateTime now = profile::DateTime::FromParts(2026, 12, 22, 12, 0, 0, profile::DateTimeKind::Local);
};

TEST_F(ThemeDownload, AGoodCatalogueFetchesEveryThemeFileIntoTheDataFolder) {
  ThemeServer server;
  ThemeManager* m = Make(server.ConfigBaseUrl());
  Settle();
  ASSERT_TRUE(m->currenConfig);
  ASSERT_EQ(m->ThemeCount(), 6);
  EXPECT_TRUE(m->downloadList.empty());
  EXPECT_FALSE(m->startDownload);
  for (const ThemeItem& item : m->currenConfig->ThemeItemList) {
    EXPECT_TRUE(m->CheckResourceLoad(&item, false)) << item.NameEN;
    // Exactly one request: no file may be queued twice in the same run.
    EXPECT_EQ(server.Requests("bg/" + item.BgIndex + ".jpg"), 1);
    EXPECT_EQ(server.Requests("ab/" + item.ABName), 1);
  }
  // The catalogue is kept as received, the thumbnails by their version.
  EXPECT_EQ(ReadFile(dataDir / "ThemeConfig"), server.Get("themeconfig"));
  EXPECT_EQ(ReadFile(dataDir / "ThemeBgAB"), server.Get("themethumbs"));
  // The default of -1 tells a version that was never stored from a real one.
  EXPECT_EQ(store->GetInt(keys::ThemeConfigVersion, -1), 1);
  EXPECT_EQ(profile::CommonSetting::Instance().ThemeUnlockList, std::vector<bool>(6, false));
  // The pictures come out of what was stored.
  EXPECT_TRUE(m->GetThemeBg(m->Item(2)->Thumb));
  // The card pictures asked for below come from the theme chosen here.
  profile::CommonSetting::Instance().ThemeIndex = 2;
  auto portrait = m->GetBackground(2);
  ASSERT_TRUE(portrait);
  EXPECT_EQ(portrait->Width(), 720);
  // The same theme must now give its wide picture instead of the portrait one already decoded, so
  // the orientation has to be part of what is remembered.
  landscape = true;
  auto wide = m->GetBackground(2);
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->Width(), 1280);
  EXPECT_EQ(m->CurrentBackground(), wide) << "one decoded background at a time";
  EXPECT_TRUE(m->GetCardFace("Diamond12"));
  EXPECT_TRUE(m->GetCardBack());
  // A card name the bundle does not hold gives null, not some other picture.
  EXPECT_FALSE(m->GetCardFace("Diamond14"));
}

TEST_F(ThemeDownload, NamesThatLeaveTheDataFolderAreRefusedAndTheRestStillDownloads) {
  ThemeServer server;
  ThemeConfig c = Catalogue(server);
  // Pairs of background and bundle names: parent folders, absolute paths, both kinds of slash,
  // control characters, excessive length and drive letters. Seven of them follow the six good
  // themes, which makes thirteen.
  const std::vector<std::pair<std::string, std::string>> hostile = {
      {"../../escape", "../escape.ab"},   {"/tmp/quenby-abs", "/tmp/quenby-abs.ab"},
      {"sub/dir", "sub\\dir"},            {"..", "a..b"},
      {std::string("bell\x07", 5), "ok\nname"}, {std::string(200, 'n'), std::string(300, 'a')},
      {"C:evil", "D:\\evil"},
  };
  for (const auto& [bg, ab] : hostile) {
    ThemeItem item;
    // The Id has to equal the place in the list, or the whole catalogue would be refused before
    // any name is looked at.
    item.Id = static_cast<int>(c.ThemeItemList.size());
    item.NameEN = "Hostile";
    item.BgIndex = bg;
    item.ABName = ab;
    item.Thumb = "thumb_x";
    c.ThemeItemList.push_back(item);
  }
  server.Set("themeconfig", PackThemeConfig(c));
  ThemeManager* m = Make(server.ConfigBaseUrl());
  Settle();
  ASSERT_EQ(m->ThemeCount(), 13);
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(m->CheckResourceLoad(m->Item(i), false)) << i;
  for (int i = 6; i < 13; ++i) {
    EXPECT_FALSE(m->CheckResourceLoad(m->Item(i), true)) << i;
    // Unlocked by hand, so that Choose can only fail because of the files and not because of the
    // lock.
    profile::CommonSetting::Instance().ThemeUnlockList[static_cast<size_t>(i)] = true;
    EXPECT_FALSE(m->Choose(i)) << "a theme whose files cannot exist cannot be chosen";
    EXPECT_FALSE(m->GetBackground(i));
  }
  EXPECT_TRUE(m->downloadList.empty());
  // Only the good themes' files were asked for; nothing landed outside "data".
  for (const std::string& path : server.Log())
    EXPECT_TRUE(path == "themeconfig" || path == "themethumbs" || path.rfind("bg/", 0) == 0 || path.rfind("ab/", 0) == 0)
        << path;
  // The catalogue and the thumbnails, then three files for each of the six good themes: portrait
  // picture, landscape picture and bundle.
  EXPECT_EQ(server.Log().size(), 2u + 18u);
  for (const std::string& f : SandboxFiles()) EXPECT_EQ(f.rfind("data/", 0), 0u) << f;
  // Absolute names would land outside the sandbox, where the listing above cannot see them, so
  // they are looked for directly.
  EXPECT_FALSE(fs::exists("/tmp/quenby-abs.jpg"));
  EXPECT_FALSE(fs::exists("/tmp/quenby-abs.ab"));
  // Queue entries of another shape are dropped unasked.
  const size_t asked = server.Log().size();
  for (const char* entry : {"..\\escape.jpg", "bg\\..\\..\\escape.jpg", "bg/escape.jpg", "tmp\\escape.jpg",
                            "\\escape.jpg", "bg\\", "ab\\sub\\x"})
    m->downloadList.push_back(entry);
  // The entries were put in the queue directly, past the checks made on a catalogue, so the worker
  // itself has to refuse them.
  m->StartDownloadWorker();
  Settle();
  EXPECT_TRUE(m->downloadList.empty());
  EXPECT_FALSE(m->startDownload);
  EXPECT_EQ(server.Log().size(), asked);
  for (const std::string& f : SandboxFiles()) EXPECT_EQ(f.rfind("data/", 0), 0u) << f;
  // A thumbnail bundle named out of the folder is not fetched either.
  c.ThemeBgName = "../outside";
  // Version 9 differs from the stored 1, so a download would be due if the name were acceptable.
  c.ThemeBgVersion = 9;
  server.Set("themeconfig", PackThemeConfig(c));
  const int before = static_cast<int>(server.Log().size());
  m->DownloadConfig();
  Settle();
  // Only the catalogue was asked for again, and the stored version stays at 1.
  EXPECT_EQ(static_cast<int>(server.Log().size()), before + 1);
  EXPECT_EQ(store->GetInt(keys::ThemeConfigVersion, -1), 1);
}

TEST_F(ThemeDownload, HugeGarbageAndCutAnswersAreNotKept) {
  ThemeServer server;
  const ThemeConfig c = Catalogue(server);
  // Five themes each lose one of their three files in a different way, and the sixth stays whole.
  // An answer that is too large, of the wrong kind or incomplete must leave nothing under its
  // final name.
  server.SetFault("ab/" + c.ThemeItemList[0].ABName, Fault::Huge);
  server.SetFault("ab/" + c.ThemeItemList[1].ABName, Fault::Garbage);
  server.SetFault("bg/" + c.ThemeItemList[2].BgIndex + ".jpg", Fault::Garbage);
  server.SetFault("bg/" + c.ThemeItemList[3].BgIndex + "_h.jpg", Fault::CutHalfway);
  server.SetFault("ab/" + c.ThemeItemList[4].ABName, Fault::CutHalfway);
  ThemeManager* m = Make(server.ConfigBaseUrl());
  Settle();
  ASSERT_EQ(m->ThemeCount(), 6);
  EXPECT_FALSE(fs::exists(dataDir / "ab" / c.ThemeItemList[0].ABName));
  EXPECT_FALSE(fs::exists(dataDir / "ab" / c.ThemeItemList[1].ABName));
  EXPECT_FALSE(fs::exists(dataDir / "bg" / (c.ThemeItemList[2].BgIndex + ".jpg")));
  EXPECT_FALSE(fs::exists(dataDir / "bg" / (c.ThemeItemList[3].BgIndex + "_h.jpg")));
  EXPECT_FALSE(fs::exists(dataDir / "ab" / c.ThemeItemList[4].ABName));
  EXPECT_TRUE(m->CheckResourceLoad(m->Item(5), false));
  // One missing file is enough to make a theme count as not loaded.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(m->CheckResourceLoad(m->Item(i), false)) << i;
  // No temporary file is left behind.
  for (const std::string& f : SandboxFiles()) EXPECT_EQ(f.find(".part"), std::string::npos) << f;
  EXPECT_TRUE(m->downloadList.empty()) << "a failed file is dropped until the next check";
  // The next check queues them again; the server is mended by then.
  for (int i = 0; i < 5; ++i) server.SetFault("ab/" + c.ThemeItemList[static_cast<size_t>(i)].ABName, Fault::None);
  server.SetFault("bg/" + c.ThemeItemList[2].BgIndex + ".jpg", Fault::None);
  server.SetFault("bg/" + c.ThemeItemList[3].BgIndex + "_h.jpg", Fault::None);
  // Queues only what is missing on disk; the failed files were dropped from the queue and would
  // not be retried by waiting.
  m->CheckAllResources();
  Settle();
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(m->CheckResourceLoad(m->Item(i), false)) << i;
}

TEST_F(ThemeDownload, AGarbageCatalogueKeepsTheCachedOneAndIsAskedForAgain) {
  ThemeServer server;
  Make(server.ConfigBaseUrl());
  Settle();
  const std::string cached = ReadFile(dataDir / "ThemeConfig");
  ASSERT_FALSE(cached.empty());
  // Three days on, the host sends garbage.
  now = now.AddDays(3);
  // Without a stored check time the catalogue is due at the next start.
  store->DeleteKey(keys::ThemeCheckVersionTime);
  server.SetFault("themeconfig", Fault::Garbage);
  ThemeManager* m = Make(server.ConfigBaseUrl());
  Settle();
  // One request from the first start and one from this one: garbage is not asked for again within
  // the same run.
  EXPECT_EQ(server.Requests("themeconfig"), 2);
  ASSERT_TRUE(m->currenConfig);
  EXPECT_EQ(m->ThemeCount(), 6);
  EXPECT_EQ(ReadFile(dataDir / "ThemeConfig"), cached);
  EXPECT_FALSE(store->HasKey(keys::ThemeCheckVersionTime)) << "the next start asks again";
  // A damaged cached catalogue with no host leaves no themes.
  {
    // The temporary stream closes at the end of the statement, so the damaged text is on disk
    // before the manager starts.
    std::ofstream(dataDir / "ThemeConfig", std::ios::trunc) << "<<not a catalogue";
  }
  m = Make("");
  Settle();
  EXPECT_FALSE(m->currenConfig);
  EXPECT_TRUE(m->downloadList.empty());
}

TEST_F(ThemeDownload, TheThumbnailBundleFollowsTheCatalogueVersion) {
  ThemeServer server;
  Make(server.ConfigBaseUrl());
  Settle();
  ASSERT_EQ(server.Requests("themethumbs"), 1);
  const std::string stored = ReadFile(dataDir / "ThemeBgAB");
  // The same version is not fetched again.
  store->DeleteKey(keys::ThemeCheckVersionTime);
  Make(server.ConfigBaseUrl());
  Settle();
  EXPECT_EQ(server.Requests("themeconfig"), 2);
  EXPECT_EQ(server.Requests("themethumbs"), 1);
  // A new version is; an answer cut halfway leaves the stored bundle as it was.
  ThemeConfig c = Catalogue(server);
  // The manager compares this number with the stored version; any difference makes the thumbnails
  // due.
  c.ThemeBgVersion = 2;
  server.Set("themeconfig", PackThemeConfig(c));
  server.SetFault("themethumbs", Fault::CutHalfway);
  store->DeleteKey(keys::ThemeCheckVersionTime);
  ThemeManager* m = Make(server.ConfigBaseUrl());
  Settle();
  // One request from the first start plus five failed attempts makes six.
  EXPECT_EQ(server.Requests("themethumbs"), 1 + ThemeManager::TryDownloadMaxCount) << "five attempts, then no more";
  EXPECT_EQ(m->trydownload, ThemeManager::TryDownloadMaxCount);
  EXPECT_EQ(ReadFile(dataDir / "ThemeBgAB"), stored);
  // The version is stored only once the bundle has arrived. Keeping 1 here is what makes the next
  // start see a difference and try again.
  EXPECT_EQ(store->GetInt(keys::ThemeConfigVersion, -1), 1);
  EXPECT_TRUE(m->GetThemeBg(c.ThemeItemList[0].Thumb)) << "the stored thumbnails still serve";
  // Mended: the next start takes the new version.
  server.SetFault("themethumbs", Fault::None);
  store->DeleteKey(keys::ThemeCheckVersionTime);
  Make(server.ConfigBaseUrl());
  Settle();
  EXPECT_EQ(store->GetInt(keys::ThemeConfigVersion, -1), 2);
}

TEST_F(ThemeDownload, TheCatalogueIsFetchedAgainAfterThreeDays) {
  ThemeServer server;
  Make(server.ConfigBaseUrl());
  Settle();
  ASSERT_EQ(server.Requests("themeconfig"), 1);
  struct Case {
    int daysLater;
    int hoursLater;
    bool fetched;
  };
  // The limit is three full days: 2 days 23 hours is still fresh, exactly 3 days is not. With -1
  // the clock has been set back and the stored check lies in the future, which also counts as due.
  const Case cases[] = {{2, 0, false}, {2, 23, false}, {3, 0, true}, {-1, 0, true}};
  int expected = 1;
  for (const Case& k : cases) {
    const profile::DateTime fetchedAt = profile::DateTime::FromParts(2026, 12, 22, 12, 0, 0, profile::DateTimeKind::Local);
    // Written anew for each case, because a fetch in the case before replaces it with its own
    // time.
    store->SetString(keys::ThemeCheckVersionTime, ThemeManager::FormatCheckTime(fetchedAt));
    // The LL suffix makes the whole product 64-bit, as ticks for many hours can exceed an int.
    now = fetchedAt.AddDays(k.daysLater).AddTicks(k.hoursLater * 3600LL * profile::DateTime::TicksPerSecond);
    ThemeManager* m = Make(server.ConfigBaseUrl());
    Settle(3);
    // The server's count runs on through all cases, so the expected values are 1, 1, 2 and 3.
    if (k.fetched) ++expected;
    EXPECT_EQ(server.Requests("themeconfig"), expected) << k.daysLater << " days " << k.hoursLater << " hours";
    EXPECT_EQ(m->ThemeCount(), 6) << "the cached catalogue serves meanwhile";
  }
}

TEST_F(ThemeDownload, ACatalogueThatDidNotReachTheDiskIsNotCountedAsChecked) {
  ThemeServer server;
  Make(server.ConfigBaseUrl());
  Settle();
  // Kept to show later that a failed write leaves the time of the first check in place.
  const std::string firstCheck = store->GetString(keys::ThemeCheckVersionTime);
  const std::string cached = ReadFile(dataDir / "ThemeConfig");
  ASSERT_FALSE(firstCheck.empty());
  // Three days on the host has new prices and thumbnails, and the
  // catalogue's write fails (its temporary file's name is taken), as a crash
  // before the write would; the thumbnails that follow it arrive.
  ThemeConfig c = Catalogue(server);
  c.ThemeItemList[1].Price = 999;
  c.ThemeBgVersion = 2;
  server.Set("themeconfig", PackThemeConfig(c));
  now = now.AddDays(3);
  // A directory with something in it stands where the temporary file should go, so it can be
  // neither opened for writing nor simply removed.
  fs::create_directories(dataDir / "ThemeConfig.part" / "taken");
  ThemeManager* m = Make(server.ConfigBaseUrl());
  Settle();
  ASSERT_EQ(server.Requests("themeconfig"), 2);
  // The thumbnails still follow the new catalogue held in memory; their success must not mark the
  // catalogue as checked.
  EXPECT_EQ(server.Requests("themethumbs"), 2);
  ASSERT_TRUE(m->currenConfig);
  EXPECT_EQ(m->Item(1)->Price, 999) << "this run uses what arrived";
  EXPECT_EQ(ReadFile(dataDir / "ThemeConfig"), cached);
  // If the new time were stored, the next start would take the old file for fresh and show the old
  // prices for three more days.
  EXPECT_EQ(store->GetString(keys::ThemeCheckVersionTime), firstCheck) << "the stale file is not made fresh";
  // The next start asks again and keeps the new catalogue this time.
  fs::remove_all(dataDir / "ThemeConfig.part");
  m = Make(server.ConfigBaseUrl());
  Settle();
  EXPECT_EQ(server.Requests("themeconfig"), 3);
  EXPECT_EQ(ReadFile(dataDir / "ThemeConfig"), server.Get("themeconfig"));
  EXPECT_EQ(store->GetString(keys::ThemeCheckVersionTime), ThemeManager::FormatCheckTime(now));
  m = Make(server.ConfigBaseUrl());
  Settle();
  // With catalogue and check time both stored, a further start is served from disk without a
  // request.
  EXPECT_EQ(server.Requests("themeconfig"), 3);
  EXPECT_EQ(m->Item(1)->Price, 999);
}

TEST_F(ThemeDownload, AMissingCatalogueIsFetchedDespiteARecentCheck) {
  ThemeServer server;
  Make(server.ConfigBaseUrl());
  Settle();
  ASSERT_EQ(server.Requests("themeconfig"), 1);
  // An hour later the data folder has lost the catalogue; the check time says fresh.
  now = now.AddTicks(3600LL * profile::DateTime::TicksPerSecond);
  fs::remove(dataDir / "ThemeConfig");
  ThemeManager* m = Make(server.ConfigBaseUrl());
  Settle();
  EXPECT_EQ(server.Requests("themeconfig"), 2);
  EXPECT_EQ(m->ThemeCount(), 6);
  EXPECT_EQ(ReadFile(dataDir / "ThemeConfig"), server.Get("themeconfig"));
}

TEST_F(ThemeDownload, ADamagedFileOnDiskIsDroppedAndFetchedAgain) {
  ThemeServer server;
  ThemeManager* m = Make(server.ConfigBaseUrl());
  Settle();
  // A copy, so the names stay at hand whatever happens to the manager's list.
  const ThemeItem item = *m->Item(1);
  profile::CommonSetting::Instance().ThemeIndex = 1;
  { std::ofstream(dataDir / "bg" / (item.BgIndex + ".jpg"), std::ios::trunc) << "\xFF\xD8\xFF broken"; }
  { std::ofstream(dataDir / "ab" / item.ABName, std::ios::trunc) << "not a zip"; }
  { std::ofstream(dataDir / "ThemeBgAB", std::ios::trunc) << "not a zip either"; }
  // The damage is found when the file is opened: the call returns null, drops the file and queues
  // it again, and Settle then brings it back.
  EXPECT_FALSE(m->GetBackground(1));
  EXPECT_FALSE(m->GetCardFace("Heart1"));
  EXPECT_FALSE(m->GetThemeBg(item.Thumb));
  Settle();
  EXPECT_EQ(server.Requests("bg/" + item.BgIndex + ".jpg"), 2);
  EXPECT_EQ(server.Requests("ab/" + item.ABName), 2);
  EXPECT_EQ(server.Requests("themethumbs"), 2);
  EXPECT_TRUE(m->GetBackground(1));
  EXPECT_TRUE(m->GetCardFace("Heart1"));
  EXPECT_TRUE(m->GetThemeBg(item.Thumb));
}

TEST_F(ThemeDownload, WithoutAHostNothingIsListedOrQueued) {
  ThemeManager* m = Make("");
  Settle();
  EXPECT_FALSE(m->currenConfig);
  EXPECT_EQ(m->ThemeCount(), 0);
  EXPECT_TRUE(m->downloadList.empty());
  EXPECT_FALSE(m->GetBackground(0));
  EXPECT_FALSE(m->GetThemeBg("thumb_midnight"));
  // The unlock list takes its length from the catalogue, so without one it stays empty.
  EXPECT_TRUE(profile::CommonSetting::Instance().ThemeUnlockList.empty());
}

TEST_F(ThemeDownload, UnlockingSpendsThePriceOnceAndChoosingNeedsTheFiles) {
  ThemeServer server;
  ThemeManager* m = Make(server.ConfigBaseUrl());
  Settle();
  auto& s = profile::CommonSetting::Instance();
  const int price = m->Item(3)->Price;
  // One coin short: the refusal must leave the balance untouched.
  s.Coin = price - 1;
  EXPECT_FALSE(m->Unlock(3));
  EXPECT_EQ(s.Coin, price - 1);
  EXPECT_FALSE(m->Choose(3)) << "locked";
  s.Coin = price;
  EXPECT_TRUE(m->Unlock(3));
  EXPECT_EQ(s.Coin, 0);
  EXPECT_TRUE(m->IsUnlocked(3));
  EXPECT_EQ(s.ThemeIndex, -1) << "unlocking does not choose";
  // Unlocking an unlocked theme reports success but takes no coins, so a repeated call does no
  // harm.
  EXPECT_TRUE(m->Unlock(3));
  EXPECT_EQ(s.Coin, 0) << "an unlocked theme costs nothing again";
  // The theme stays unlocked and paid for; choosing it also needs all its files on disk.
  fs::remove(dataDir / "ab" / m->Item(3)->ABName);
  EXPECT_FALSE(m->Choose(3)) << "files missing";
  EXPECT_EQ(s.ThemeIndex, -1);
  m->CheckAllResources();
  Settle();
  EXPECT_TRUE(m->Choose(3));
  EXPECT_EQ(s.ThemeIndex, 3);
}

TEST_F(ThemeDownload, TheUnlockListGrowsWithTheCatalogueAndNeverShrinks) {
  ThemeServer server;
  // The reference stays valid across both starts, since Make does not reset the settings.
  auto& unlock = profile::CommonSetting::Instance().ThemeUnlockList;
  // Five entries against six themes: the existing flags keep their places and one locked entry is
  // added at the end.
  unlock = {true, false, true, false, true};
  Make(server.ConfigBaseUrl());
  Settle();
  EXPECT_EQ(unlock, (std::vector<bool>{true, false, true, false, true, false}));
  // Nine entries are more than the catalogue lists; the extra ones must survive, or themes already
  // paid for would be lost if the list grew again.
  unlock.assign(9, true);
  Make(server.ConfigBaseUrl());
  Settle();
  EXPECT_EQ(unlock.size(), 9u);
}

#ifdef QUENBY_HAVE_CONTENT_SERVER
TEST_F(ThemeDownload, TheGamesContentServerServesThePackagedThemesOverHttp) {
  quenby::server::ContentServer server({ContentDir()});
  std::vector<std::string> lines;
  std::mutex mutex;
  // Lines may be logged from the server's own threads, so the list is guarded by the mutex.
  server.log = [&](const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex);
    lines.push_back(line);
  };
  // Port 0 lets the system pick a free port, and Bind returns the one it got.
  const int port = server.Bind("127.0.0.1", 0);
  ASSERT_GT(port, 0);
  // Listen blocks until Stop, so it needs a thread of its own; the loop below waits until it
  // accepts requests.
  std::thread listener([&] { server.Listen(); });
  while (!server.IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ThemeManager* m = Make(ThemeManager::ConfigBaseUrlOf("http://127.0.0.1:" + std::to_string(port), ""));
  Settle();
  server.Stop();
  // Joined before the first ASSERT that follows, because a failing ASSERT returns at once and
  // destroying a thread that is still joinable ends the process.
  listener.join();
  ASSERT_EQ(m->ThemeCount(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(m->CheckResourceLoad(m->Item(i), false)) << i;
  profile::CommonSetting::Instance().ThemeIndex = 4;
  EXPECT_TRUE(m->GetBackground(4));
  EXPECT_TRUE(m->GetCardFace("Club7"));
  std::lock_guard<std::mutex> lock(mutex);
  // 1 + 1 + 6 * 3 = 20 requests, each logged once.
  EXPECT_EQ(lines.size(), 20u) << "the catalogue, the thumbnails and three files a theme";
}
#endif

TEST_F(ThemeDownload, ASecondManagerGoesAtOnce) {
  ThemeManager* first = Make("");
  ThemeManager* second = world->CreateNode("Themes2")->AddComponent<ThemeManager>();
  Settle(2);
  EXPECT_EQ(ThemeManager::Instance(), first);
  // Holds whether the whole node is gone or just its component. The second pointer may no longer
  // be valid by now and must not be used.
  EXPECT_FALSE(world->FindRoot("Themes2") && world->FindRoot("Themes2")->GetComponent<ThemeManager>())
      << "the copy is destroyed";
  (void)second;
}

}  // namespace
}  // namespace themes::testing
