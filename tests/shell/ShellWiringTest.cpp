// The shell's wiring into the winnable-deal loader and the promotion layer:
// the loader's hooks, the panels' next games, the new-game panel's promotion.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "engine/core/Node.h"
#include "engine/platform/Random.h"
#include "game/GamePageHooks.h"
#include "game/windeal/WinDealService.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "promo/moregame/MoreGameManager.h"
#include "promo/panels/LocalAdElement.h"
#include "promo/panels/PromoInstall.h"
#include "shell/PromoCalls.h"
#include "shell/panels/LoadingPanel.h"
#include "shell/results/GameOverPanel.h"
#include "shell/results/ReplayTimeElement.h"
#include "shell/panels/NewGamePanel.h"
#include "shell/popup/PanelComponent.h"

namespace shelltest {

using profile::GameState;

// Base for the wiring tests. Wire() hands out one shared set of callbacks that tests overwrite, so
// the fixture copies it before a test and puts the copy back afterwards.
class ShellWiring : public ShellApp {
 protected:
  void SetUp() override {
    ShellApp::SetUp();
    // Copied only after ShellApp::SetUp, so the copy holds the callbacks as they stand once the
    // shell is installed.
    savedWire_ = shell::PromoCalls::Wire();
  }
  void TearDown() override {
    // The test body's locals are already gone here, so callbacks that captured them by reference
    // are replaced before ShellApp::TearDown destroys the application.
    shell::PromoCalls::Wire() = savedWire_;
    ShellApp::TearDown();
  }
  // Returns void because the ASSERT macros need it. A failed one ends this helper, not the test
  // that called it.
  void BootIntoGame() {
    Boot();
    ASSERT_TRUE(Ok(Run("click NewPlayerPanel 2")));
    Wait(3);
    ASSERT_EQ(profile::GameData::Instance().state, GameState::Playing);
  }
  static bool Ok(const std::string& answer) { return answer.find("\"ok\":true") != std::string::npos; }
  bool Open(const std::string& name) { return shell::FindOpenPanel(World(), name) != nullptr; }
  // Replaces the logger instead of chaining to it, so from here on event names go only into the
  // events list, in call order and with repeats kept.
  void RecordEvents() {
    shell::PromoCalls::Wire().logEvent = [this](const std::string& name) { events.push_back(name); };
  }
  // Looks at the length and the first character only: "0000000012" counts as packaged, "12" does
  // not.
  static bool PackagedNumber(const std::string& n) { return n.size() == 10 && n[0] == '0'; }

  std::vector<std::string> events;
  shell::PromoWiring savedWire_;
};

TEST_F(ShellWiring, LoaderHooksFollowTheInterfaceLanguageAndDriveTheSpinner) {
  BootIntoGame();
  auto& hooks = game::WinDealService::Of(World()).hooks;
  ASSERT_TRUE(hooks.interfaceIsChinese && hooks.startLoading && hooks.endLoading);
  auto& lang = shell::LanguageService::Instance();
  // Only "Chinese" may turn the hook on; "Traditional" is listed to show that it counts as not
  // Chinese. The hook is called again after each switch, so a value remembered from an earlier
  // language would fail.
  const struct {
    const char* language;
    bool chinese;
  } cases[] = {{"English", false}, {"Chinese", true}, {"Traditional", false}, {"German", false}};
  for (const auto& c : cases) {
    lang.SetLanguage(shell::LanguageInfo{c.language});
    EXPECT_EQ(hooks.interfaceIsChinese(), c.chinese) << c.language;
  }
  lang.SetLanguage(shell::LanguageInfo::English);

  hooks.startLoading();
  // At 60 frames a second this is 0.1 * 60 + 0.5 = 6.5, cut to 6 frames, in which the panel has to
  // open.
  Wait(0.1f);
  ASSERT_NE(shell::LoadingPanel::Instance(), nullptr);
  EXPECT_TRUE(Open("LoadingPanel"));
  hooks.endLoading();
  Wait(0.1f);
  EXPECT_FALSE(Open("LoadingPanel"));
  // The root keeps the table on pause and quit, so the page does not too.
  EXPECT_TRUE(game::NewGamePage::Hooks().rootSavesTable);
}

TEST_F(ShellWiring, WinnableDealButtonFetchesFromTheDealServer) {
  BootIntoGame();
  auto& data = profile::GameData::Instance();
  // Emptied first, so a number found after the click must come from the new deal and not from the
  // one booted into.
  data.WinningDealNumber.clear();
  // The shell is 720 by 1280 here, so the tap lands at mid-width, 70 short of the full height. It
  // has to bring up NewGamePanel for the click that follows.
  Run("tap 360 1210");
  Wait(0.6f);
  ASSERT_TRUE(Ok(Run("click NewGamePanel 3")));
  Wait(3);
  EXPECT_EQ(data.state, GameState::Playing);
  EXPECT_TRUE(data.WinningDeal);
  // A fetched deal keeps its plain index; a packaged one has ten digits.
  ASSERT_FALSE(data.WinningDealNumber.empty());
  EXPECT_FALSE(PackagedNumber(data.WinningDealNumber)) << data.WinningDealNumber;
}

TEST_F(ShellWiring, WinPanelNextGameFollowsTheWonGamesKind) {
  BootIntoGame();
  auto& data = profile::GameData::Instance();
  // The winnable round comes first, so the random round also shows that the WinningDeal flag and
  // number do not carry over.
  for (bool winning : {true, false}) {
    data.WinningDeal = winning;
    data.DailyChallenge = false;
    data.WinningDealNumber.clear();
    // Set by hand to stand for a won game without playing one. It also makes the later check for
    // Playing prove that a new game started.
    data.state = GameState::LevelClear;
    Run("openpanel Prefabs/WinPanel");
    Wait(0.3f);
    ASSERT_TRUE(Open("WinPanel"));
    ASSERT_TRUE(Ok(Run("click WinPanel 2")));
    Wait(3);
    EXPECT_EQ(data.state, GameState::Playing) << winning;
    EXPECT_EQ(data.WinningDeal, winning);
    // The number is filled exactly when the deal is a winnable one: present in the first round,
    // empty in the second.
    EXPECT_EQ(data.WinningDealNumber.empty(), !winning) << data.WinningDealNumber;
  }
}

TEST_F(ShellWiring, GameOverNewGameLogsOnlyForARandomDeal) {
  BootIntoGame();
  auto& data = profile::GameData::Instance();
  auto* page = game::NewGamePage::Instance();
  RecordEvents();
  const struct {
    bool winning;
    bool logged;
  } cases[] = {{false, true}, {true, false}};
  for (const auto& c : cases) {
    // Each round counts its own events; without this the entry logged for the random deal would
    // still be there in the winnable round.
    events.clear();
    data.WinningDeal = c.winning;
    data.DailyChallenge = false;
    // Any value but zero would do: it lets the check below tell a streak that was reset from one
    // that never counted.
    profile::PlayerData::Instance().OnePairWinningStreak = 3;
    page->Lose();
    Wait(0.6f);
    ASSERT_TRUE(Open("GameOverPanel"));
    ASSERT_TRUE(Ok(Run("click GameOverPanel 1")));
    Wait(3);
    EXPECT_FALSE(Open("GameOverPanel"));
    EXPECT_EQ(data.state, GameState::Playing);
    EXPECT_EQ(data.WinningDeal, c.winning);
    EXPECT_EQ(profile::PlayerData::Instance().OnePairWinningStreak, 0);
    // An exact count, so logging the event twice for one click fails as well as not logging it.
    const int logged = static_cast<int>(std::count(events.begin(), events.end(), "GameOver-StartNewGame"));
    EXPECT_EQ(logged, c.logged ? 1 : 0) << c.winning;
  }
}

TEST_F(ShellWiring, NewGamePanelShowsThePromotionOneTimeInThreeWhenThereIsOne) {
  BootIntoGame();
  shell::NewGamePanel* panel = shell::NewGamePanel::Instance();
  ASSERT_NE(panel, nullptr);
  for (bool available : {true, false}) {
    int calls = 0, cardCalls = 0, shown = 0;
    // Stands in for the promotion layer and answers with the round's availability. It captures the
    // round's counters by reference, so it must be replaced before they go out of scope and be
    // called again; the next round or TearDown does that.
    shell::PromoCalls::Wire().fillNewGamePromotion = [&](engine::Node* card, engine::Image*, engine::Text*) {
      ++calls;
      if (card == panel->LocalAdElement) ++cardCalls;
      return available;
    };
    // Seeded again in each round, so both start from the same random state and the counts are
    // repeatable.
    World().Service<engine::Random>().Seed(7);
    for (int i = 0; i < 60; ++i) {
      panel->Show();
      if (panel->LocalAdElement->ActiveSelf()) ++shown;
      panel->Hide();
      // Three frames between showings, so that the next Show does not follow Hide within the same
      // frame.
      Wait(0.05f);
    }
    // Portrait: only the card slot is asked for, about a third of the time.
    EXPECT_GT(calls, 8) << available;
    // One in three of 60 showings is about 20 calls; the two bounds accept 9 to 34.
    EXPECT_LT(calls, 35) << available;
    EXPECT_EQ(cardCalls, calls);
    // When the filler returns true, each call must leave the card active. When it returns false,
    // the card must stay hidden although it was asked for.
    EXPECT_EQ(shown, available ? calls : 0);
  }
}

}  // namespace shelltest

namespace shelltest {

// The same shell with the promotion layer installed, as the program runs.
class ShellWithPromo : public ShellWiring {
 protected:
  // InstallPromo comes last because it needs the world made by the base SetUp. The callbacks were
  // saved before it, so TearDown also drops what it changes in them.
  void SetUp() override {
    ShellWiring::SetUp();
    promo::InstallPromo(World());
  }
};

TEST_F(ShellWithPromo, NewGamePromotionShowsABuiltInEntryAndItsClickOpensThatEntry) {
  BootIntoGame();
  shell::NewGamePanel* panel = shell::NewGamePanel::Instance();
  promo::MoreGameManager* m = promo::MoreGameManager::Instance();
  ASSERT_TRUE(panel && m);
  std::vector<std::string> opened;
  // Records the address instead of opening it; the true tells the caller that the opening worked.
  m->OpenUrl = [&](const std::string& url) {
    opened.push_back(url);
    return true;
  };
  const struct {
    const char* shortDesc;
    const char* package;
  } entries[] = {{"Calm free-cell patience", "com.brevane.tarnwell"}, {"Pair to thirteen", "com.brevane.brackenfold"}};
  // Which entry comes up is not assumed: each round looks it up by the text shown, then expects
  // the click to lead to that same entry's package.
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(shell::PromoCalls::FillNewGamePromotion(nullptr, panel->MoreGameImage, panel->MoreGameText));
    const std::string text = panel->MoreGameText->GetText();
    const auto* entry = std::find_if(std::begin(entries), std::end(entries),
                                     [&](const auto& e) { return text == e.shortDesc; });
    ASSERT_NE(entry, std::end(entries)) << text;
    EXPECT_NE(panel->MoreGameImage->GetSprite(), nullptr);
    opened.clear();
    shell::PromoCalls::MoreGameOnClick("_NewGamePanel");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find(entry->package), std::string::npos) << opened[0];
    EXPECT_NE(opened[0].find("_NewGamePanel"), std::string::npos) << opened[0];
  }
  // Portrait: the card slot takes a recommendation card.
  panel->LocalAdElement->SetActive(true);
  EXPECT_TRUE(shell::PromoCalls::FillNewGamePromotion(panel->LocalAdElement, nullptr, nullptr));
  auto* card = panel->LocalAdElement->GetComponentInChildren<promo::LocalAdElement>(true);
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->GetNode()->ActiveSelf());
}

}  // namespace shelltest

namespace shelltest {

TEST_F(ShellWiring, ReplayCaptionIsCentredUnlessTheCountdownRingShows) {
  BootIntoGame();
  Run("openpanel Prefabs/GameOverPanel");
  Wait(0.6f);
  auto* panel = dynamic_cast<shell::GameOverPanel*>(shell::FindOpenPanel(World(), "GameOverPanel"));
  // The cast gives null when the panel is not open or is of another type. The checks run left to
  // right, so each pointer is tested before it is followed.
  ASSERT_TRUE(panel && panel->ReplayButton && panel->ReplayButton->ButtonText);
  engine::Node* caption = panel->ReplayButton->ButtonText->GetNode();
  EXPECT_EQ(caption->AnchoredPosition().x, 0.f) << "no video: the plain caption sits in the middle";
  // With a reward video reported as ready, SetTimeLine can show the ring and move the caption by
  // kCaptionShift; SetCompleteTime must bring it back to 0.
  shell::PromoCalls::Wire().rewardAdHasReady = [] { return true; };
  panel->ReplayButton->SetTimeLine(30);
  EXPECT_EQ(caption->AnchoredPosition().x, shell::ReplayTimeElement::kCaptionShift);
  panel->ReplayButton->SetCompleteTime();
  EXPECT_EQ(caption->AnchoredPosition().x, 0.f);
}

}  // namespace shelltest
