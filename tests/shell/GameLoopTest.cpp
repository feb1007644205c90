// The game page's own calls into the shell: its win, its loss, its alerts and
// the loading spinner.
#include <algorithm>
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "engine/ui/Text.h"
#include "game/NewGamePage.h"
#include "game/PokerCard.h"
#include "game/ScaleEff.h"
#include "shell/panels/AlertPanel.h"
#include "shell/panels/LoadingPanel.h"
#include "shell/panels/NewGamePanel.h"
#include "shell/popup/BackKeyManager.h"
#include "shell/localization/LanguageText.h"
#include "shell/popup/PanelComponent.h"

namespace shelltest {

using profile::GameState;

class GameLoop : public ShellApp {
 protected:
  // Takes the app from launch to a dealt table by pressing button 2 of the new player panel. The
  // page is looked up only after the wait, so tests may use it only after this call.
  void BootIntoGame() {
    Boot();
    ASSERT_NE(Run("click NewPlayerPanel 2").find("\"ok\":true"), std::string::npos);
    Wait(3);
    page = game::NewGamePage::Instance();
    ASSERT_NE(page, nullptr);
  }
  bool Open(const std::string& name) { return shell::FindOpenPanel(World(), name) != nullptr; }
  game::NewGamePage* page = nullptr;
};

TEST_F(GameLoop, PageWinOpensTheWinPanelAndBackLeavesAnEmptyTable) {
  BootIntoGame();
  // A play time of zero earns no bonus, so the score can be compared exactly, whatever time the
  // boot took.
  profile::GameData::Instance().playTotalTime = 0;
  const int score = profile::GameData::Instance().score;
  page->WinGame();
  Wait(0.5f);
  ASSERT_TRUE(Open("WinPanel"));
  EXPECT_EQ(profile::GameData::Instance().score, score) << "no bonus for a game won in 0 s";
  Run("back");
  Wait(0.2f);
  EXPECT_FALSE(Open("WinPanel"));
  EXPECT_TRUE(page->washedCardsList.empty());
  // The exact list shows that the win panel took its own key off the stack and that the page's key
  // stayed.
  EXPECT_EQ(shell::BackKeyManager::Init()->Keys(), (std::vector<std::string>{"NewGamePage"}));
}

TEST_F(GameLoop, PageLossOpensTheGameOverPanelWhoseNewGameDeals) {
  BootIntoGame();
  // Read after the boot, which has already dealt a game, so the later check counts only the game
  // started from the panel.
  const int started = profile::PlayerData::Instance().GetPlayGameCount();
  // Both flags are cleared to make this an ordinary loss; with the daily flag set, the same button
  // leads to a recorded deal, as the next test shows.
  profile::GameData::Instance().WinningDeal = false;
  profile::GameData::Instance().DailyChallenge = false;
  page->Lose();
  Wait(0.6f);
  ASSERT_TRUE(Open("GameOverPanel"));
  ASSERT_NE(Run("click GameOverPanel 1").find("\"ok\":true"), std::string::npos);
  Wait(3);
  EXPECT_FALSE(Open("GameOverPanel"));
  EXPECT_EQ(profile::GameData::Instance().state, GameState::Playing);
  EXPECT_EQ(profile::PlayerData::Instance().GetPlayGameCount(), started + 1);
  page->Lose();  // the kept panel shows again
  Wait(0.6f);
  EXPECT_TRUE(Open("GameOverPanel"));
}

TEST_F(GameLoop, LostDailyOrWinnableGameGoesOnWithARecordedDeal) {
  BootIntoGame();
  profile::GameData::Instance().DailyChallenge = true;
  page->Lose();
  Wait(0.6f);
  ASSERT_NE(Run("click GameOverPanel 1").find("\"ok\":true"), std::string::npos);
  Wait(3);
  EXPECT_TRUE(profile::GameData::Instance().WinningDeal);
  EXPECT_FALSE(profile::GameData::Instance().DailyChallenge);
}

TEST_F(GameLoop, PageAlertsUseTheAlertPanelAndASecondAlertKeepsOneKey) {
  BootIntoGame();
  page->ShowAlert(3);
  ASSERT_TRUE(Open("AlertPanel"));
  // The expected text comes from the same key lookup, so the check does not depend on the language
  // in use.
  EXPECT_EQ(shell::AlertPanel::Instance()->TitleText->GetText(), shell::L("Alert.EmptyDealCard"));
  page->ShowAlert(6);  // replaces the text
  EXPECT_EQ(shell::AlertPanel::Instance()->TitleText->GetText(), shell::L("Alert.NoVideoAlert"));
  // The second alert came while the panel was open. The manager refuses a key it already holds, so
  // exactly one entry may be there, and a single back press then closes the panel.
  const auto keys = shell::BackKeyManager::Init()->Keys();
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "AlertPanel"), 1);
  Run("back");
  EXPECT_FALSE(Open("AlertPanel"));
}

TEST_F(GameLoop, BackKeyWhileLoadingDoesNothing) {
  BootIntoGame();
  shell::LoadingPanel* loading = shell::LoadingPanel::Open(World());
  ASSERT_NE(loading, nullptr);
  Wait(0.5f);
  // The angle falls as the spinner turns, so anything past a quarter turn reads below -90.
  const float turned = loading->LoadingTranform->Rotation();
  EXPECT_LT(turned, -90.f) << "the spinner turns";
  // Neither press may close the spinner or reach the page under it and bring up QuitPanel.
  Run("back");
  Run("back");
  Wait(0.2f);
  EXPECT_TRUE(Open("LoadingPanel"));
  EXPECT_FALSE(Open("QuitPanel"));
  // The panel leaves through this call, not through the back key, and must take its key off the
  // stack as well.
  loading->EndLoading();
  Wait(0.1f);
  EXPECT_FALSE(Open("LoadingPanel"));
  EXPECT_EQ(shell::BackKeyManager::Init()->Keys(), (std::vector<std::string>{"NewGamePage"}));
}

TEST_F(GameLoop, ClosingTheNewGameSheetPulsesTheButtonOnlyWithoutAGame) {
  BootIntoGame();
  ASSERT_NE(page->btnNewGameEffect, nullptr);
  auto* sheet = shell::NewGamePanel::Instance();
  sheet->Show();
  Wait(0.6f);
  ASSERT_NE(Run("click NewGamePanel 0").find("\"ok\":true"), std::string::npos);
  // Checked right after the click, while the sheet may still be sliding; only after the next wait
  // must it be inactive.
  EXPECT_FALSE(page->btnNewGameEffect->Enabled()) << "a game is in progress";
  Wait(0.6f);
  EXPECT_FALSE(sheet->PanelTransform->ActiveSelf()) << "the sheet slid away";
  // Setting the state by hand stands for a finished game. Closing the sheet, this time with the
  // back key, must then start the pulse at once.
  profile::GameData::Instance().state = GameState::LevelClear;
  sheet->Show();
  Wait(0.6f);
  Run("back");
  EXPECT_TRUE(page->btnNewGameEffect->Enabled());
}

}  // namespace shelltest

namespace shelltest {

// The game-over panel's replay keeps the deal's own variant, whatever the
// setting says now.
TEST_F(GameLoop, TheGameOverReplayKeepsTheVariantOfTheDeal) {
  BootIntoGame();
  ASSERT_EQ(profile::GameData::Instance().cardMode, 1) << "the guide deal is a one-suit deal";
  // Changed after the deal, so the setting and the table disagree: a replay that read the setting
  // would deal mode 4 and raise the other counter.
  profile::CommonSetting::Instance().PlayCardMode = 4;
  auto& player = profile::PlayerData::Instance();
  const int one = player.OnePairPlayCounts, four = player.FourPairsPlayCounts;
  page->Lose();
  Wait(0.6f);
  ASSERT_TRUE(Open("GameOverPanel"));
  // Button 2 replays the lost deal, where button 1 in the tests above starts a different game.
  ASSERT_NE(Run("click GameOverPanel 2").find("\"ok\":true"), std::string::npos);
  Wait(3);
  EXPECT_EQ(profile::GameData::Instance().cardMode, 1);
  for (auto& col : page->DealCardsTotalList)
    for (auto* card : col) EXPECT_EQ(card->CardSuit, 0) << "a one-suit table";
  EXPECT_EQ(player.OnePairPlayCounts, one + 1);
  EXPECT_EQ(player.FourPairsPlayCounts, four);
}

}  // namespace shelltest

namespace shelltest {

TEST_F(GameLoop, LaunchCountersStopAtTheLargestInt) {
  // The counters are set before Boot because booting is what would raise them. One more than
  // INT_MAX is signed overflow, which C++ leaves undefined, so the count has to stay where it is.
  profile::CommonSetting::Instance().LaunchCount = INT_MAX;
  profile::PlayerData::Instance().LaunchCountForQuenby = INT_MAX;
  Boot();
  EXPECT_EQ(profile::CommonSetting::Instance().LaunchCount, INT_MAX);
  EXPECT_EQ(profile::PlayerData::Instance().LaunchCountForQuenby, INT_MAX);
}

}  // namespace shelltest
