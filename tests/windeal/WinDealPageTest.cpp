// The winnable-deal game on the real game page, with real requests: file://
// addresses into the committed deal tree and into empty folders, and loopback
// servers that answer with deals or with an error page.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/app/CommandMode.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "engine/screen/Screen.h"
#include "engine/storage/PreferenceStore.h"
#include "game/DeviceIndicators.h"
#include "game/GameCommands.h"
#include "game/GameDriver.h"
#include "game/GameScene.h"
#include "game/NewGamePage.h"
#include "game/PhoneScreenChange.h"
#include "game/windeal/WinDealCommands.h"
#include "game/windeal/WinDealServers.h"
#include "game/windeal/WinDealService.h"
#include "profile/CommonSetting.h"
#include "profile/GameData.h"
#include "profile/GameDataText.h"
#include "profile/PlayerData.h"
#include "profile/ProfileStorage.h"

#ifdef QUENBY_HAVE_HTTPLIB
#include <httplib.h>
#endif

namespace game::test {
namespace {

namespace fs = std::filesystem;

// The trailing slash matters, because the tests append names such as data1/1 directly.
const std::string kContent = std::string(QUENBY_SOURCE_DIR) + "/content/";

// A file that cannot be opened gives an empty string and no error, so a wrong path shows up as a
// failed comparison in the calling test.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Deal files may end in a line break, which DealOrderText does not write. Both sides can only be
// compared once it is removed.
std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

// Builds the real page on a fresh memory store for each test. The usual course is Servers() to
// choose the addresses, a call that starts the deal, Settle() to let it finish, and then the
// checks on the page and the shared game record.
class WinDealPage : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = engine::MakeMemoryPreferenceStore();
    // The new store is put in use before the records are reset, so that records created afterwards
    // belong to it and not to the store of an earlier test.
    profile::ProfileStorage::Use(store_.get());
    profile::GameData::ResetInstance();
    profile::CommonSetting::ResetInstance();
    profile::PlayerData::ResetInstance();
    profile::PlayerData::Instance().NotFirstGame = true;
    auto& setting = profile::CommonSetting::Instance();
    setting.Version128 = true;
    setting.IsRated = true;
    setting.PlayCardMode = 1;
    setting.WinAnimation = false;
    PhoneScreenChange::DeviceOrientation = 0;
    PhoneScreenChange::startCheck = false;
    PhoneScreenChange::permissions = {};
    // The folder stays empty, so every deal address inside it fails like a server that is down.
    // The process id keeps test programs that run side by side from sharing, and deleting, the
    // same folder.
    missing_ = fs::temp_directory_path() / ("quenby-windeal-" + std::to_string(::getpid()));
    fs::create_directories(missing_);

    world = std::make_unique<engine::World>();
    // The services have to exist before the random seed is set and the scene is built, since both
    // work on this world. The driver comes last because it drives the finished world.
    EnsureGameServices(*world, QUENBY_RESOURCE_DIR);
    world->Service<engine::Screen>().SetSize(720, 1280);
    world->EmplaceService<engine::HttpClient>();
    // A fixed seed makes the drawn deal indexes and the random deals the same on each run.
    SeedGameRandom(*world, 777);
    page = BuildGameScene(*world);
    driver = std::make_unique<GameDriver>(*world);
    driver->Wait(0.3f);
    service = &WinDealService::Of(*world);
  }

  void TearDown() override {
    // The driver refers to the world, so it goes first. The world is then destroyed while the
    // store is still in use, and only after that is the store detached.
    driver.reset();
    world.reset();
    fs::remove_all(missing_);
    profile::ProfileStorage::Use(nullptr);
  }

  // Slot 0 is the primary and slot 1 the mirror, the same numbers that the attempts report as
  // their server. A test may call this again between two deals to change the addresses.
  void Servers(const std::string& primary, const std::string& mirror) {
    service->urlFormatOverride = {primary, mirror};
  }
  // Turns a local folder into a URL format, so that deals read from disk take the same path
  // through the HTTP client as deals from a server.
  std::string Content() const { return DealUrlFormatFromBase(kContent, ""); }
  std::string Missing() const { return DealUrlFormatFromBase(missing_.string(), ""); }

  // Lets every request finish, then the initial deal.
  void Settle() {
    // A failed assertion here leaves only this helper, and the calling test carries on. The wait
    // for the requests has to come first, because the deal animation cannot begin until a deal has
    // arrived.
    ASSERT_TRUE(world->Service<engine::HttpClient>().WaitUntilIdle(10));
    driver->Wait(2.2f);
  }

  std::string DealtOrder() const { return profile::DealOrderText(profile::GameData::Instance().PokerCardsListForRestart); }

  // The recorded number doubles as the file name: number 12 of variant 1 must match
  // content/data1/12 card for card. If there is no such file, ReadFile gives an empty text and the
  // comparison fails, so a deal from another source does not pass unnoticed.
  void ExpectDealtFromServerTree(int serverVariant) {
    const auto& data = profile::GameData::Instance();
    EXPECT_TRUE(data.WinningDeal);
    ASSERT_FALSE(data.WinningDealNumber.empty());
    EXPECT_EQ(data.WinningDealNumber.find_first_not_of("0123456789"), std::string::npos);
    const std::string file = kContent + "data" + std::to_string(serverVariant) + "/" + data.WinningDealNumber;
    EXPECT_EQ(DealtOrder(), Trim(ReadFile(file)));
    EXPECT_EQ(page->State(), profile::GameState::Playing);
    std::string why;
    EXPECT_TRUE(page->CheckCardInvariant(&why)) << why;
  }

  std::unique_ptr<engine::World> world;
  NewGamePage* page = nullptr;
  std::unique_ptr<GameDriver> driver;
  WinDealService* service = nullptr;

 private:
  std::unique_ptr<engine::PreferenceStore> store_;
  fs::path missing_;
};

// The first address answers, so exactly one attempt is expected even though the mirror would work
// as well.
TEST_F(WinDealPage, OfflineDefaultTreeGivesAProvenDeal) {
  Servers(Content(), Content());
  service->StartWinDealGame(false);
  Settle();
  ASSERT_EQ(service->Loader().Attempts().size(), 1u);
  ExpectDealtFromServerTree(1);
  // Of the 104 cards, 54 lie on the table after the initial deal and 50 stay in the stock.
  EXPECT_EQ(page->washedCardsList.size(), 50u);
}

// Mode 4 is used because its server variant has a different number, 3, and a small range of 65
// deals. The number on record must be the index of the second attempt, not that of the failed
// first one.
TEST_F(WinDealPage, PrimaryDownUsesTheMirrorAtANewIndex) {
  profile::CommonSetting::Instance().PlayCardMode = 4;
  Servers(Missing(), Content());
  service->StartWinDealGame(false);
  Settle();
  const auto& attempts = service->Loader().Attempts();
  ASSERT_EQ(attempts.size(), 2u);
  EXPECT_EQ(attempts[0].server, 0);
  EXPECT_EQ(attempts[1].server, 1);
  EXPECT_EQ(attempts[1].serverVariant, 3);
  EXPECT_LT(attempts[1].index, 65);
  EXPECT_EQ(profile::GameData::Instance().WinningDealNumber, std::to_string(attempts[1].index));
  ExpectDealtFromServerTree(3);
}

TEST_F(WinDealPage, BothDownDealsAPackagedDealWithTenDigits) {
  profile::CommonSetting::Instance().PlayCardMode = 2;
  Servers(Missing(), Missing());
  service->StartWinDealGame(false);
  Settle();
  const auto& data = profile::GameData::Instance();
  ASSERT_EQ(data.WinningDealNumber.size(), 10u);
  // Undoes the packaged numbering: 0000000010 reads as 10, which gives index 9 and the resource
  // Data/2/9.
  const int index = std::stoi(data.WinningDealNumber) - 1;
  ASSERT_GE(index, 0);
  ASSERT_LT(index, 10);
  auto packaged = world->Service<engine::Resources>().LoadText("Data/2/" + std::to_string(index));
  ASSERT_TRUE(packaged) << "the packaged deals are copied into " << QUENBY_RESOURCE_DIR;
  EXPECT_EQ(DealtOrder(), Trim(*packaged));
  EXPECT_TRUE(data.WinningDeal);
  EXPECT_EQ(page->State(), profile::GameState::Playing);
}

// A finished random deal is put on the table first, so that there is something to clear. The
// checks after StartWinDealGame run before any frame or wait, so they describe the state that the
// call itself leaves behind.
TEST_F(WinDealPage, LoadingDisplayAndEmptyTableWhileFetching) {
  // An empty node under the prefab's name is enough, since the test only looks at the list of open
  // panels.
  engine::Templates::Of(*world).Register("Prefabs/LoadingPanel", [](engine::World& w, engine::Node* parent) {
    return w.CreateNode("LoadingPanel", parent);
  });
  Servers(Content(), Content());
  page->NewRandomGame(false);
  driver->Wait(2.2f);
  ASSERT_EQ(page->washedCardsList.size(), 50u);
  const auto stateBefore = page->State();

  service->StartWinDealGame(true);
  EXPECT_TRUE(service->Loader().IsLoading());
  auto open = page->OpenPanelNames();
  EXPECT_NE(std::find(open.begin(), open.end(), "Prefabs/LoadingPanel"), open.end());
  EXPECT_TRUE(page->washedCardsList.empty());
  for (const auto& column : page->DealCardsTotalList) EXPECT_TRUE(column.empty());
  EXPECT_TRUE(page->StepActions.empty());
  EXPECT_EQ(page->State(), stateBefore) << "the previous game's state stays while loading";

  Settle();
  open = page->OpenPanelNames();
  EXPECT_EQ(std::find(open.begin(), open.end(), "Prefabs/LoadingPanel"), open.end());
  ExpectDealtFromServerTree(1);
}

// Replaying uses the recorded order and needs no request, so a plain wait replaces Settle(). The
// winning flag and the number have to survive along with the cards.
TEST_F(WinDealPage, RestartReplaysTheSameWinningDeal) {
  Servers(Content(), Content());
  service->StartWinDealGame(false);
  Settle();
  const std::string order = DealtOrder();
  const std::string number = profile::GameData::Instance().WinningDealNumber;
  page->RestartSameDeal(false);
  driver->Wait(2.2f);
  EXPECT_EQ(DealtOrder(), order);
  EXPECT_TRUE(profile::GameData::Instance().WinningDeal);
  EXPECT_EQ(profile::GameData::Instance().WinningDealNumber, number);
}

// Execute reports the number and the address of the deal, so the fetch, including the fallback to
// the mirror, is over when it returns. Only the deal animation still needs the wait at the end.
TEST_F(WinDealPage, HeadlessCommandDealsAndReports) {
  auto& cmd = *world->EmplaceService<engine::CommandMode>();
  RegisterWinDealCommands(*world);
  Servers(Missing(), Content());
  const std::string answer = cmd.Execute("windeal noad");
  EXPECT_NE(answer.find("\"ok\":true"), std::string::npos) << answer;
  EXPECT_NE(answer.find("\"winning\":true"), std::string::npos) << answer;
  EXPECT_NE(answer.find("\"number\":\"" + profile::GameData::Instance().WinningDealNumber + "\""), std::string::npos)
      << answer;
  // The last attempt is the one that succeeded, so the reported address must be built from the
  // mirror's format and that attempt's index.
  EXPECT_NE(answer.find(FormatDealUrl(Content(), 1, service->Loader().Attempts().back().index)), std::string::npos)
      << answer;
  EXPECT_NE(cmd.Execute("windeal extra").find("\"ok\":false"), std::string::npos);
  driver->Wait(2.2f);
  ExpectDealtFromServerTree(1);
}

// The next game after a win or a loss.
struct NextCase {
  // winningDeal and daily describe the finished game, afterWin selects which of the two follow-up
  // calls is made, and expectWinning says whether the next deal has to come from the loader.
  const char* name;
  bool winningDeal;
  bool daily;
  bool afterWin;
  bool expectWinning;
  friend void PrintTo(const NextCase& c, std::ostream* os) { *os << c.name; }
};

class NextGameRules : public WinDealPage, public ::testing::WithParamInterface<NextCase> {};

// The finished game is really a random deal with its flags overwritten, because the choice of the
// next game depends on the record and not on how the cards got there.
TEST_P(NextGameRules, FollowTheFinishedGame) {
  const NextCase& c = GetParam();
  Servers(Content(), Content());
  // The finished game: a recorded deal marked as the case says.
  page->NewRandomGame(false);
  driver->Wait(2.2f);
  auto& data = profile::GameData::Instance();
  data.WinningDeal = c.winningDeal;
  data.DailyChallenge = c.daily;
  const std::string finished = DealtOrder();
  // Comparing the attempts before and after shows whether the loader was used: one more for a
  // winnable deal, none for a random one.
  const std::size_t attemptsBefore = service->Loader().Attempts().size();

  if (c.afterWin) StartNextGameAfterWin(*world, true);
  else StartNewGameAfterLoss(*world);
  // Checked before the requests are given time to finish. Afterwards the loader would be idle in
  // both cases and the check would say nothing.
  EXPECT_EQ(service->Loader().IsLoading(), c.expectWinning);
  Settle();

  EXPECT_EQ(data.WinningDeal, c.expectWinning);
  EXPECT_FALSE(data.DailyChallenge);
  EXPECT_EQ(service->Loader().Attempts().size() - attemptsBefore, c.expectWinning ? 1u : 0u);
  EXPECT_NE(DealtOrder(), finished) << "a new deal, not a replay";
  if (c.expectWinning) ExpectDealtFromServerTree(1);
  EXPECT_EQ(page->State(), profile::GameState::Playing);
}

// A winnable deal is followed by another one after a win and after a loss. A daily deal leads to a
// winnable one only after a loss, and a random deal is followed by a random one either way.
INSTANTIATE_TEST_SUITE_P(
    WinDeal, NextGameRules,
    ::testing::Values(NextCase{"WinOfWinningDeal", true, false, true, true},
                      NextCase{"WinOfRandomDeal", false, false, true, false},
                      NextCase{"WinOfDailyDeal", false, true, true, false},
                      NextCase{"LossOfWinningDeal", true, false, false, true},
                      NextCase{"LossOfDailyDeal", false, true, false, true},
                      NextCase{"LossOfRandomDeal", false, false, false, false}),
    [](const ::testing::TestParamInfo<NextCase>& info) { return std::string(info.param.name); });

#ifdef QUENBY_HAVE_HTTPLIB
// A loopback deal server: serves the committed tree, or an error page with
// status 200 for every deal. A held server answers only once Release() is
// called (or it is stopped).
class LoopbackDeals {
 public:
  explicit LoopbackDeals(bool garbage, bool held = false) : held_(held) {
    // The route mirrors Format(): one digit for the variant, then the index. A request for
    // /data1/12 reads content/data1/12. Requests are counted on arrival, so one that is still
    // waiting at the gate is already included.
    server_.Get(R"(/data(\d)/(\d+))", [this, garbage](const httplib::Request& req, httplib::Response& res) {
      ++requests;
      {
        std::unique_lock lock(gateMutex_);
        // Waiting on the flag, and not just on the signal, lets requests that arrive after
        // Release() pass straight through.
        gate_.wait(lock, [this] { return !held_; });
      }
      if (garbage) {
        // No status is set, so the page goes out as a success and only its content can give it
        // away.
        res.set_content("<html><body><h1>Welcome to nginx!</h1></body></html>", "text/html");
        return;
      }
      const std::string path = kContent + "data" + req.matches[1].str() + "/" + req.matches[2].str();
      if (!fs::exists(path)) {
        res.status = 404;
        return;
      }
      res.set_content(ReadFile(path), "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  // Release() has to come first: a handler still waiting at the gate would keep the server thread
  // from ending, and the join would hang.
  ~LoopbackDeals() {
    Release();
    server_.stop();
    thread_.join();
  }
  void Release() {
    {
      // The flag changes under the lock, so a handler cannot check it, miss the signal and then
      // wait for good.
      std::lock_guard lock(gateMutex_);
      held_ = false;
    }
    gate_.notify_all();
  }
  std::string Format() const { return "http://127.0.0.1:" + std::to_string(port_) + "/data{0}/{1}"; }
  std::atomic<int> requests{0};

 private:
  std::mutex gateMutex_;
  std::condition_variable gate_;
  bool held_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

// The count of 1 shows that the bad page was really fetched and that the same server was not asked
// a second time.
TEST_F(WinDealPage, ErrorPageWithStatus200CountsAsAFailure) {
  LoopbackDeals garbage(true);
  Servers(garbage.Format(), Content());
  service->StartWinDealGame(false);
  Settle();
  EXPECT_EQ(garbage.requests, 1);
  ASSERT_EQ(service->Loader().Attempts().size(), 2u);
  ExpectDealtFromServerTree(1);
}

// The primary would serve an error page, so a wrong order shows up both in its request count and
// in an extra attempt before the deal.
TEST_F(WinDealPage, ChineseInterfaceAsksTheMirrorFirst) {
  LoopbackDeals primary(true), mirror(false);
  service->hooks.interfaceIsChinese = [] { return true; };
  Servers(primary.Format(), mirror.Format());
  service->StartWinDealGame(false);
  Settle();
  EXPECT_EQ(primary.requests, 0);
  EXPECT_EQ(mirror.requests, 1);
  ExpectDealtFromServerTree(1);
}

// Ten digits identify a packaged deal, because a server index has at most four. The two requests
// show that each server was tried once before falling back.
TEST_F(WinDealPage, GarbageEverywhereFallsBackToPackaged) {
  LoopbackDeals a(true), b(true);
  Servers(a.Format(), b.Format());
  service->StartWinDealGame(false);
  Settle();
  EXPECT_EQ(a.requests + b.requests, 2);
  EXPECT_EQ(profile::GameData::Instance().WinningDealNumber.size(), 10u);
  EXPECT_TRUE(profile::GameData::Instance().WinningDeal);
}
// Starting the request, destroying the page and only then releasing the answer fixes the order of
// events without relying on timing. The mirror address works, so a retry after the page has gone
// would change the record and be noticed.
TEST_F(WinDealPage, AnswerAfterThePageHasGoneLeavesTheRecord) {
  // The server answers only after the page has gone.
  LoopbackDeals slow(false, true);
  Servers(slow.Format(), Content());
  page->NewRandomGame(false);
  driver->Wait(2.2f);
  auto& data = profile::GameData::Instance();
  data.WinningDealNumber = "before";
  const std::string order = DealtOrder();
  service->StartWinDealGame(false);
  page->GetNode()->Destroy();
  // One frame lets the destruction take effect, which the next check confirms before the answer is
  // let through.
  driver->Frames(1);
  ASSERT_EQ(NewGamePage::Instance(), nullptr);
  slow.Release();
  // Settle() is not used, because there is no page left to deal on; it is enough that the answer
  // has arrived and been handled.
  ASSERT_TRUE(world->Service<engine::HttpClient>().WaitUntilIdle(10));
  EXPECT_EQ(data.WinningDealNumber, "before");
  EXPECT_EQ(DealtOrder(), order);
  // The pointer refers to a destroyed page and must not be used again.
  page = nullptr;
}

#endif

// The game page's own entry points and the game's command set reach the
// world's loader.
TEST_F(WinDealPage, ThePageStartsWinnableDealsThroughTheWorldsService) {
  // Uses the page's own methods but checks the service's loader, which proves that both work on
  // the same one.
  Servers(Content(), Content());
  page->StartWinDealGame(false);
  EXPECT_TRUE(service->Loader().IsLoading());
  Settle();
  ASSERT_EQ(service->Loader().Attempts().size(), 1u);
  ExpectDealtFromServerTree(1);

  // The second attempt goes straight to the mirror.
  Servers(Missing(), Content());
  // The first argument is the server to begin with. One attempt is added to the earlier one, for a
  // total of two; asking the missing primary first would have made it three.
  page->LoadRandomWinningDeal(1, false);
  Settle();
  ASSERT_EQ(service->Loader().Attempts().size(), 2u);
  EXPECT_EQ(service->Loader().Attempts().back().server, 1);
  ExpectDealtFromServerTree(1);

  const std::string text = Trim(ReadFile(kContent + "data1/1"));
  // The text is handed over directly and nothing is fetched, so waiting for the deal animation is
  // enough.
  page->PlayWinDeal("1", text, false);
  driver->Wait(2.2f);
  EXPECT_EQ(DealtOrder(), text);
  EXPECT_EQ(profile::GameData::Instance().WinningDealNumber, "1");
  EXPECT_TRUE(profile::GameData::Instance().WinningDeal);
  EXPECT_EQ(page->State(), profile::GameState::Playing);
}

// Only RegisterGameCommands is called here, so the test fails if the general command set stops
// including windeal. The command service must exist before the commands are registered.
TEST_F(WinDealPage, TheGameCommandsIncludeWindeal) {
  auto& cmd = *world->EmplaceService<engine::CommandMode>();
  RegisterGameCommands(*world);
  ASSERT_TRUE(cmd.Has("windeal"));
  Servers(Content(), Content());
  const std::string answer = cmd.Execute("windeal noad");
  EXPECT_NE(answer.find("\"winning\":true"), std::string::npos) << answer;
  driver->Wait(2.2f);
  ExpectDealtFromServerTree(1);
}

}  // namespace
}  // namespace game::test
