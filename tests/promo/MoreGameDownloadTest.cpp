// The cross-promotion start-up against the loopback host: downloads, the
// cache and version rules, and the faults a host can throw at it.
#include <fstream>

#include <gtest/gtest.h>

#include "tests/promo/LoopbackServer.h"
#include "tests/promo/MoreGameTestFixture.h"

namespace promo::testing {
namespace {

namespace keys = profile::PreferenceKeys;
using Set = std::set<std::string>;

TEST_F(MoreGameTest, FirstRunWithoutNetworkOffersTheTwoBuiltInEntries) {
  MoreGameManager* m = Make("");
  Settle();
  EXPECT_FALSE(m->HasBundle());
  EXPECT_TRUE(m->MoreGameItemList.empty());
  // Collects the ids over 200 rounds, with kind 0, and with kind 1 under both values of the flag.
  // The set must match exactly, so each built-in entry has to turn up at least once and nothing
  // else may.
  std::set<int> ids;
  for (int i = 0; i < 200; ++i)
    for (int kind : {0, 1}) ids.insert(m->GetRandomMoreGameItem(kind, kind == 1 && i % 2)->Id);
  EXPECT_EQ(ids, (std::set<int>{20002, 20003}));
  // An installed built-in game is preferred when there is no catalogue.
  m->IsAppInstalled = [](const std::string& p) { return p == "com.brevane.brackenfold"; };
  // A single draw could give 20003 by luck, so the pick is repeated.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(m->GetRandomMoreGameItem(1, false)->Id, 20003);
  EXPECT_FALSE(m->Files().ExistFile(MoreGameManager::kConfigFile));
}

TEST_F(MoreGameTest, DownloadsCatalogueAndBundleAndBuildsTheOffer) {
  LoopbackServer server(ContentDir());
  MoreGameManager* m = Make(server.Host());
  Settle();
  EXPECT_EQ(server.configRequests, 1);
  EXPECT_EQ(server.dataRequests, 1);
  ASSERT_TRUE(m->HasBundle());
  // Catalogue order, the built-in entry that is not in it appended, never this game.
  std::vector<std::string> names;
  for (auto& i : m->MoreGameItemList) names.push_back(i.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"Hollowmere", "Cindervale", "Tarnwell", "Brackenfold"}));
  EXPECT_EQ(m->AppNotInstalledIndex, (std::vector<int>{0, 1, 2, 3}));
  // The sum runs over all four entries offered, the appended built-in one included: 150.
  EXPECT_EQ(m->totalProbability, 60 + 30 + 10 + 50);
  // The default of -1 makes a missing key fail here instead of passing for a version.
  EXPECT_EQ(store->GetInt(keys::MoreGameConfigVersion, -1), 3);
  EXPECT_EQ(store->GetInt(keys::Kind1LunchCount, 0), 2);
  // This is the time of the fixture's clock, from which the ages in the two-day test are counted.
  EXPECT_EQ(store->GetString(keys::LastCheckVersionTime), "12/22/2026 12:00:00");
  // The catalogue is kept on disk just as the host sent it, still reversed.
  EXPECT_EQ(m->Files().LoadTxtFile(MoreGameManager::kConfigFile), ReadFile(ContentDir() + "/Android/moregameconfig"));
  EXPECT_TRUE(m->Files().ExistFile(MoreGameManager::kBundleFile));
  const MoreGameItem& hollow = m->MoreGameItemList[0];
  EXPECT_EQ(m->GetMoreGameItemNameText(hollow), "Hollowmere Tiles");
  EXPECT_EQ(m->GetMoreGameItemShortNameText(hollow), "Hollowmere");
  EXPECT_EQ(m->GetMoreGameItemShortDescText(hollow), "Match the tiles, clear the hollow.");
  auto icon = m->GetMoreGameItemIconSprite(hollow);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->Width(), 192);
  EXPECT_NE(m->GetMoreGameItemAdSprite(hollow), nullptr);
  EXPECT_FALSE(m->canTryDownload);
  // Built-in entries keep their local texts: the bundle has none for them.
  EXPECT_EQ(m->GetMoreGameItemNameText(m->MoreGameItemList[3]), "Brackenfold");
  m->OnClose();
  EXPECT_FALSE(m->HasBundle());
  EXPECT_TRUE(m->MoreGameItemList.empty());
  EXPECT_EQ(m->GetMoreGameItemIconSprite(hollow), nullptr);
}

TEST_F(MoreGameTest, TextsFollowTheLanguage) {
  LoopbackServer server(ContentDir());
  MoreGameManager* m = Make(server.Host());
  m->LanguageName = [] { return std::string("ChineseSimplified"); };
  Settle();
  ASSERT_FALSE(m->MoreGameItemList.empty());
  EXPECT_EQ(m->GetMoreGameItemNameText(m->MoreGameItemList[0]), "霍洛米尔麻将");
}

TEST_F(MoreGameTest, SameCatalogueVersionUsesTheCachedBundleWithoutABundleRequest) {
  LoopbackServer server(ContentDir());
  // Version 3 is also what the host's catalogue carries, so the cached bundle is current. The
  // helper stores no check time, which is why the catalogue is still requested once.
  CacheExampleContent(3);
  MoreGameManager* m = Make(server.Host());
  Settle();
  EXPECT_EQ(server.configRequests, 1);
  EXPECT_EQ(server.dataRequests, 0);
  EXPECT_TRUE(m->HasBundle());
  EXPECT_EQ(m->MoreGameItemList.size(), 4u);
}

TEST_F(MoreGameTest, NewerCatalogueVersionFetchesTheBundle) {
  LoopbackServer server(ContentDir());
  // Version 2 is behind the host's 3, so the bundle on disk is out of date; the stored version
  // moves to 3 with the new bundle.
  CacheExampleContent(2);
  Make(server.Host());
  Settle();
  EXPECT_EQ(server.dataRequests, 1);
  EXPECT_EQ(store->GetInt(keys::MoreGameConfigVersion, -1), 3);
}

TEST_F(MoreGameTest, CatalogueIsFetchedAgainOnlyWhenTwoDaysOld) {
  struct Case {
    const char* stored;
    int requests;
  };
  // The clock stands at 12/22/2026 12:00:00, which puts the limit at 12/20/2026 12:00:00: an age
  // of 172800 seconds fetches again, 172799 does not. A stored time that is in the future or
  // unreadable counts as old, so a bad value cannot block the check for good.
  const Case cases[] = {
      {"12/21/2026 13:00:00", 0},  // 23 hours ago
      {"12/20/2026 12:00:01", 0},  // just under two days
      {"12/20/2026 12:00:00", 1},  // two days
      {"12/19/2026 08:00:00", 1},
      {"12/23/2026 08:00:00", 1},  // in the future: the clock went back
      {"yesterday-ish", 1},        // does not parse
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // The framework runs these once for a whole test, so they are called by hand to keep one
    // case's cache and settings out of the next.
    TearDown();
    SetUp();
    LoopbackServer server(ContentDir());
    CacheExampleContent(3);
    store->SetString(keys::LastCheckVersionTime, c.stored);
    MoreGameManager* m = Make(server.Host());
    Settle();
    EXPECT_EQ(server.configRequests, c.requests);
    // Cache and host are both at version 3, so even a catalogue that is fetched again leads to no
    // bundle request.
    EXPECT_EQ(server.dataRequests, 0);
    EXPECT_TRUE(m->HasBundle());
    EXPECT_EQ(m->MoreGameItemList.size(), 4u);
  }
}

TEST_F(MoreGameTest, ANewCatalogueThatDidNotReachTheDiskIsFetchedAgainAtTheNextStart) {
  LoopbackServer server(ContentDir());
  CacheExampleContent(2);
  const std::string old = "<old catalogue>";
  // A marker that cannot be mistaken for the downloaded catalogue, so the comparison tells which
  // of the two is on disk.
  std::ofstream(dataDir / MoreGameManager::kConfigFile, std::ios::trunc) << old;
  // The write of the new catalogue fails (its temporary file's name is taken).
  std::filesystem::create_directories(dataDir / (std::string(MoreGameManager::kConfigFile) + ".part") / "taken");
  // The "taken" entry keeps the .part directory from being empty, so a plain remove cannot clear
  // it out of the way of the write.
  Make(server.Host());
  Settle();
  EXPECT_EQ(server.configRequests, 1);
  EXPECT_EQ(ReadFile((dataDir / MoreGameManager::kConfigFile).string()), old);
  // A check time recorded now would keep the old catalogue in use for two days; without one, the
  // next start asks again.
  EXPECT_FALSE(store->HasKey(keys::LastCheckVersionTime)) << "the old file is not made fresh";
  std::filesystem::remove_all(dataDir / (std::string(MoreGameManager::kConfigFile) + ".part"));
  // A second manager on the same folder and store plays the next start, now with the temporary
  // name free.
  Make(server.Host());
  Settle();
  EXPECT_EQ(server.configRequests, 2);
  EXPECT_EQ(ReadFile((dataDir / MoreGameManager::kConfigFile).string()), ReadFile(ContentDir() + "/Android/moregameconfig"));
  EXPECT_TRUE(store->HasKey(keys::LastCheckVersionTime));
}

TEST_F(MoreGameTest, OneTimeResetDiscardsTheCache) {
  LoopbackServer server(ContentDir());
  CacheExampleContent(3);
  // Only an hour old, so the age rule alone would request nothing; the two requests counted below
  // come from the reset.
  store->SetString(keys::LastCheckVersionTime, "12/22/2026 11:00:00");
  // False means that the reset is still to be done. It is set to true when the reset has run, so
  // later starts keep their cache.
  profile::CommonSetting::Instance().VersionMoreGameAB203 = false;
  Make(server.Host());
  Settle();
  EXPECT_TRUE(profile::CommonSetting::Instance().VersionMoreGameAB203);
  // Nothing cached any more: both documents are fetched again.
  EXPECT_EQ(server.configRequests, 1);
  EXPECT_EQ(server.dataRequests, 1);
}

TEST_F(MoreGameTest, CatalogueFaultsFallBackToTheCacheOrTheBuiltInEntries) {
  // Status500 and Slow end without a usable answer, while Garbage and Truncated arrive as
  // successful responses with unusable content. All four must lead to the same offer, but they
  // differ in whether the check time is stored.
  for (Fault fault : {Fault::Status500, Fault::Slow, Fault::Garbage, Fault::Truncated}) {
    for (bool cached : {false, true}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(fault)) + (cached ? " cached" : " first run"));
      TearDown();
      SetUp();
      LoopbackServer server(ContentDir());
      server.configFault = fault;
      if (cached) CacheExampleContent(3);
      MoreGameManager* m = Make(server.Host());
      Settle();
      // Without a readable catalogue there is no newer version to act on, so the bundle is left
      // alone.
      EXPECT_EQ(server.dataRequests, 0);
      if (cached) {
        EXPECT_TRUE(m->HasBundle());
        EXPECT_EQ(Names(m->MoreGameItemList), (Set{"Hollowmere", "Cindervale", "Tarnwell", "Brackenfold"}));
      } else {
        EXPECT_TRUE(m->MoreGameItemList.empty());
        // The pick is random between 20002 and 20003, so the range is tested and not one id.
        EXPECT_GE(m->GetRandomMoreGameItem(1, false)->Id, 20000);
      }
      // Only an answer counts as a check.
      EXPECT_EQ(store->HasKey(keys::LastCheckVersionTime), fault == Fault::Garbage || fault == Fault::Truncated);
    }
  }
}

TEST_F(MoreGameTest, BundleFaultsAreRetriedFiveTimesAndKeepTheCachedBundle) {
  for (Fault fault : {Fault::Status500, Fault::Garbage, Fault::Truncated, Fault::Slow, Fault::Huge}) {
    SCOPED_TRACE(static_cast<int>(fault));
    TearDown();
    SetUp();
    LoopbackServer server(ContentDir());
    server.dataFault = fault;
    CacheExampleContent(2);  // older than the host's catalogue
    MoreGameManager* m = Make(server.Host());
    // The wait has to span all five attempts, or the counts below would be read too early.
    Settle(12);
    EXPECT_EQ(server.dataRequests, 5);
    EXPECT_EQ(m->trydownload, 5);
    EXPECT_FALSE(m->canTryDownload);
    // The cached bundle is still on disk and still served the offer.
    EXPECT_EQ(ReadFile((dataDir / MoreGameManager::kBundleFile).string()), server.Bundle());
    EXPECT_TRUE(m->HasBundle());
    EXPECT_EQ(m->MoreGameItemList.size(), 4u);
    // The version stays at 2 until a new bundle is in place. If it moved to 3 here, the next start
    // would take the old bundle for the current one and not fetch the new one.
    EXPECT_EQ(store->GetInt(keys::MoreGameConfigVersion, -1), 2);
  }
}

TEST_F(MoreGameTest, BundleFaultWithoutCacheLeavesTheBuiltInEntries) {
  LoopbackServer server(ContentDir());
  server.dataFault = Fault::Truncated;
  MoreGameManager* m = Make(server.Host());
  Settle(12);
  EXPECT_FALSE(m->HasBundle());
  // A damaged bundle must not be left under the cache's name, where a later start would look for
  // its bundle.
  EXPECT_FALSE(m->Files().ExistFile(MoreGameManager::kBundleFile));
  EXPECT_GE(m->GetRandomMoreGameItem(1, false)->Id, 20000);
  // Once the host is well again, a missing icon may try once more.
  server.dataFault = Fault::None;
  // Both have to be set back: the five failures used up the count and left canTryDownload false.
  m->trydownload = 0;
  m->canTryDownload = true;
  Settle();
  EXPECT_TRUE(m->HasBundle());
  // Five failed attempts and the one that succeeded.
  EXPECT_EQ(server.dataRequests, 6);
}

TEST_F(MoreGameTest, AmazonStoreUsesItsOwnPaths) {
  LoopbackServer server(ContentDir());
  MoreGameManager* m = Make(server.Host());
  // Make sends no request yet; they go out during Settle, so the hook can still be set here.
  m->IsAmazon = [] { return true; };
  Settle();
  EXPECT_EQ(server.amazonRequests, 1);
  EXPECT_EQ(server.configRequests, 0);
  const std::string url = m->ConfigUrl();
  // Searching backwards from position 0 can only match at the start, so this tests the prefix. The
  // number after "?t=" varies, so only its range, 1 to 9999, is checked.
  EXPECT_EQ(url.rfind(server.Host() + "/Amazon/moregameconfig?t=", 0), 0u) << url;
  const int t = std::stoi(url.substr(url.find("?t=") + 3));
  EXPECT_GE(t, 1);
  EXPECT_LE(t, 9999);
}

}  // namespace
}  // namespace promo::testing
