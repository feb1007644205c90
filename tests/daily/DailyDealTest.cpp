// The daily deals through the calendar's play button against a loopback deal
// server: download, cache, variants, the mirror order, broken answers.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "CalendarFixture.h"
#include "daily/DailyDeals.h"
#include "profile/GameDataText.h"

namespace dailytest {

// Plays days of the calendar with the daily play command against a loopback deal server and checks
// where each deal came from. Play starts a day, lets the requests finish and then runs frames for
// the game to go on. A test then compares the server's request counts, the deal stored under
// DailyChallenge/ in the preference store, the state of the table and the alerts shown. The path
// given to deals.Format picks how the server answers, such as missing, short or held.
class DailyDeal : public CalendarApp {
 protected:
  void SetUp() override {
    CalendarApp::SetUp();
    SetDealServers(deals.Format("a"), deals.Format("b"));
  }
  void Play(const std::string& day) {
    const std::string answer = Run("daily play " + day);
    ASSERT_TRUE(Ok(answer)) << answer;
    // Settle comes first so that the answer has arrived before the 150 frames (2.5 s at 60 a
    // second) in which the game takes it up.
    Settle();
    Wait(2.5f);
  }
  std::string DealOnTable() { return profile::DealOrderText(profile::GameData::Instance().PokerCardsListForRestart); }
  const std::vector<daily::DailyDeals::Attempt>& Attempts() { return daily::DailyDeals::Of(World()).Attempts(); }
  nlohmann::json Table() { return State()["table"]; }
  std::vector<std::string> Alerts() {
    auto* page = game::NewGamePage::Instance();
    // Without a page the list is empty as well, so an empty result alone does not prove that a
    // game ran without alerts.
    return page ? page->AlertsShown() : std::vector<std::string>{};
  }
  // Built before SetUp, which needs its addresses, and destroyed only after TearDown.
  DealServer deals;
};

TEST_F(DailyDeal, ADayIsDownloadedOnceThenPlayedFromTheCache) {
  BootOn("Sat, 15 Mar 2031 09:00:00 GMT");
  Play("20310312");
  auto& data = profile::GameData::Instance();
  EXPECT_TRUE(data.DailyChallenge);
  EXPECT_EQ(data.DailyDateTime, Day(2031, 3, 12));
  EXPECT_EQ(Table()["state"], "Playing");
  EXPECT_EQ(deals.Requests("a"), 1);
  EXPECT_EQ(deals.Requests("b"), 0);
  // The key is the day followed by the variant: 20310312 and 1. PlayCardMode 2 below gives
  // 203103122 and the folder data2.
  ASSERT_TRUE(store_->HasKey("DailyChallenge/203103121"));
  const std::string cached = store_->GetString("DailyChallenge/203103121");
  EXPECT_EQ(DealOnTable(), cached);
  ASSERT_EQ(Attempts().size(), 1u);
  // rfind from position 0 compares only the start of the address, because the number at its end is
  // drawn at random.
  EXPECT_EQ(Attempts()[0].url.rfind(deals.Base() + "/a/data1/", 0), 0u) << Attempts()[0].url;
  EXPECT_FALSE(Open("LoadingPanel"));
  EXPECT_EQ(EventsNamed("NewGamePage-DailyChallenge20310312").size(), 1u);

  // The same day again: the same deal without a download.
  Play("20310312");
  EXPECT_EQ(deals.Requests("a"), 1);
  EXPECT_EQ(DealOnTable(), cached);
  EXPECT_EQ(Table()["state"], "Playing");

  // Another variant is another key and another download.
  ASSERT_TRUE(Ok(Run("set PlayCardMode 2")));
  Play("20310312");
  EXPECT_EQ(deals.Requests("a"), 2);
  ASSERT_TRUE(store_->HasKey("DailyChallenge/203103122"));
  EXPECT_EQ(DealOnTable(), store_->GetString("DailyChallenge/203103122"));
  EXPECT_EQ(Attempts().back().url.rfind(deals.Base() + "/a/data2/", 0), 0u) << Attempts().back().url;
  EXPECT_EQ(store_->GetString("DailyChallenge/203103121"), cached) << "the one-suit deal stays";
}

TEST_F(DailyDeal, AFirstServerErrorGoesToTheMirrorUnseen) {
  SetDealServers(deals.Format("missing"), deals.Format("b"));
  BootOn("Sat, 15 Mar 2031 09:00:00 GMT");
  Play("20310228");
  EXPECT_EQ(deals.Requests("missing"), 1);
  EXPECT_EQ(deals.Requests("b"), 1);
  EXPECT_EQ(Table()["state"], "Playing");
  EXPECT_TRUE(store_->HasKey("DailyChallenge/203102281"));
  EXPECT_TRUE(Alerts().empty());
  // Two random draws: the mirror's number is drawn anew.
  ASSERT_EQ(Attempts().size(), 2u);
  EXPECT_EQ(Attempts()[0].server, 0);
  EXPECT_EQ(Attempts()[1].server, 1);
}

TEST_F(DailyDeal, ADealOfTheWrongSizeIsAFailureAndIsNotCached) {
  // Both addresses share one path, so its counter shows 2: the first server, then the mirror.
  SetDealServers(deals.Format("short"), deals.Format("short"));
  BootOn("Sat, 15 Mar 2031 09:00:00 GMT");
  const std::string before = DealOnTable();
  Play("20310310");
  EXPECT_EQ(deals.Requests("short"), 2) << "the 103-card answer counts as a failed request";
  EXPECT_FALSE(store_->HasKey("DailyChallenge/203103101"));
  EXPECT_EQ(Alerts(), (std::vector<std::string>{"DailyDataError"}));
  EXPECT_TRUE(Open("AlertPanel"));
  EXPECT_FALSE(Open("LoadingPanel"));
  // The game in progress is still there, and not marked as a daily game.
  EXPECT_EQ(Table()["state"], "Playing");
  EXPECT_EQ(DealOnTable(), before);
  EXPECT_FALSE(profile::GameData::Instance().DailyChallenge);
  // The next try downloads again.
  SetDealServers(deals.Format("a"), deals.Format("b"));
  ASSERT_TRUE(Ok(Run("click AlertPanel 0")));
  Play("20310310");
  EXPECT_EQ(deals.Requests("a"), 1);
  EXPECT_TRUE(store_->HasKey("DailyChallenge/203103101"));
}

// The game in progress stays on the table while the day's deal downloads: a
// pause (or a quit) then saves that game, not an empty table, and only the
// arriving deal replaces it.
TEST_F(DailyDeal, TheGameInProgressIsKeptUntilTheDealArrives) {
  BootOn("Sat, 15 Mar 2031 09:00:00 GMT");
  // One move makes this game recognisable: steps is 1, while the arriving deal starts at 0.
  ASSERT_TRUE(Ok(Run("stock")));
  Wait(2);
  ASSERT_EQ(Table()["steps"], 1);
  const std::string before = DealOnTable();
  SetDealServers(deals.Format("held"), deals.Format("held"));
  ASSERT_TRUE(Ok(Run("daily play 20310312")));
  ASSERT_TRUE(daily::DailyDeals::Of(World()).IsLoading());
  // Polls by hand until the request reaches the server. Settle and Wait would both try to finish
  // it, but its answer is held until Release.
  for (int i = 0; i < 2000 && deals.Requests("held") < 1; ++i) {
    World().Service<engine::HttpClient>().Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(deals.Requests("held"), 1);
  Tick(0.5f);  // the answer is held back
  ASSERT_TRUE(daily::DailyDeals::Of(World()).IsLoading());
  ASSERT_TRUE(Ok(Run("pause")));
  auto& data = profile::GameData::Instance();
  EXPECT_EQ(data.state, profile::GameState::Playing);
  EXPECT_TRUE(data.IsContinue);
  EXPECT_EQ(data.steps, 1);
  EXPECT_FALSE(data.DailyChallenge);
  EXPECT_EQ(DealOnTable(), before);
  int cards = 0;
  for (const auto& list : data.PokerCardOptionsLists) cards += static_cast<int>(list.size());
  // Two packs of 52 cards; an empty or half-cleared table would give fewer.
  EXPECT_EQ(cards, 104) << "the saved table holds the game in progress";
  ASSERT_TRUE(Ok(Run("resume")));
  // Must precede Settle, which otherwise waits for an answer that is still held.
  deals.Release();
  Settle();
  Wait(2.5f);
  EXPECT_TRUE(data.DailyChallenge);
  EXPECT_EQ(data.DailyDateTime, Day(2031, 3, 12));
  EXPECT_EQ(Table()["steps"], 0);
  EXPECT_EQ(DealOnTable(), store_->GetString("DailyChallenge/203103121"));
  EXPECT_NE(DealOnTable(), before);
}

TEST_F(DailyDeal, ABrokenCachedDealIsDroppedAndRefused) {
  BootOn("Sat, 15 Mar 2031 09:00:00 GMT");
  store_->SetString("DailyChallenge/203103111", "13|Spade_1|Heart_garbage");
  Play("20310311");
  EXPECT_EQ(Alerts(), (std::vector<std::string>{"DailyDataError"}));
  EXPECT_FALSE(store_->HasKey("DailyChallenge/203103111"));
  // The broken entry is not replaced in the same try: the day is refused without a request, and
  // the entry is removed.
  EXPECT_EQ(deals.Requests("a"), 0);
}

class ChineseDailyDeal : public DailyDeal {
 protected:
  void SetUp() override {
    // Set before the base SetUp because MakeApp copies language_ into the launch options; a later
    // change would not reach the application.
    language_ = "Chinese";
    DailyDeal::SetUp();
  }
};

TEST_F(ChineseDailyDeal, TheMirrorIsAskedFirst) {
  BootOn("Sat, 15 Mar 2031 09:00:00 GMT");
  Play("20310301");
  // With this language the second address is tried first, and since it answers, the first gets no
  // request.
  EXPECT_EQ(deals.Requests("b"), 1);
  EXPECT_EQ(deals.Requests("a"), 0);
  EXPECT_EQ(Table()["state"], "Playing");
}

}  // namespace dailytest
