// Scenarios through the panels, driven as a player does: pointer presses on
// panel buttons (the `click` command) and the back key.
#include <algorithm>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "engine/app/AppLifecycle.h"
#include "engine/core/Node.h"
#include "engine/screen/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "game/NewGamePage.h"
#include "game/PhoneScreenChange.h"
#include "game/PokerCard.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/BuildSettings.h"
#include "promo/panels/PromoInstall.h"
#include "shell/PromoCalls.h"
#include "shell/TimeCalls.h"
#include "shell/panels/AlertPanel.h"
#include "shell/panels/NewGamePanel.h"
#include "shell/panels/RulesPanel.h"
#include "shell/panels/SettingPanel.h"
#include "shell/localization/LanguageText.h"
#include "shell/panels/RateUsPanel.h"
#include "shell/popup/BackKeyManager.h"
#include "shell/popup/PanelComponent.h"
#include "shell/results/StatisticsPanel.h"

namespace shelltest {

using profile::GameState;

// Drives the started app through text commands, lets time pass with Wait, then reads the profile
// singletons, the open panels and the back-key list to see what each command did. Tests that need
// a running game go through BootIntoGame; the others call Boot themselves, some after preparing
// the profile that the start will read. Hooks such as the promo wiring and the time sync are
// shared outside the fixture object, so a test that replaces one puts it back before it ends.
class PanelFlow : public ShellApp {
 protected:
  // Boots past the welcome panel into a dealt first game.
  void BootIntoGame() {
    // An ASSERT in this void helper returns from the helper only, so after a failed start the
    // calling test still runs on and reports its own failures too.
    Boot();
    // Button 2 declines the guide, so no walkthrough opens over the table; button 1 would set
    // NeedGuide and open RulesPanel.
    ASSERT_TRUE(Ok(Run("click NewPlayerPanel 2")));
    Wait(3);
    ASSERT_EQ(profile::GameData::Instance().state, GameState::Playing);
  }
  // A plain substring search: the answer must spell the pair without a space, and an empty answer
  // counts as a failure.
  static bool Ok(const std::string& answer) { return answer.find("\"ok\":true") != std::string::npos; }
  // Takes the panel's own name, which can differ from its prefab path: Prefabs/SettingPanelWSA
  // opens the panel named SettingPanel.
  bool Open(const std::string& name) { return shell::FindOpenPanel(World(), name) != nullptr; }
  // The names come in stack order, so the last one is the panel that the next back press goes to.
  std::vector<std::string> Keys() { return shell::BackKeyManager::Init()->Keys(); }
};

// NeedGuide follows from the pressed button, and the guided deal then opens RulesPanel without a
// further command.
TEST_F(PanelFlow, FirstStartShowsTheWelcomeAndItsChoiceSetsTheGuide) {
  Boot();
  EXPECT_TRUE(Open("NewPlayerPanel"));
  EXPECT_TRUE(Ok(Run("click NewPlayerPanel 1")));
  Wait(1);
  EXPECT_TRUE(profile::PlayerData::Instance().NeedGuide);
  EXPECT_FALSE(Open("NewPlayerPanel"));
  EXPECT_TRUE(Open("RulesPanel")) << "the guided deal opens the walkthrough";
}

// `panels` names where each button is: a plain tap at that point presses it.
TEST_F(PanelFlow, APanelButtonsPointIsWhereATapPressesIt) {
  Boot();
  // Kept by value: the parsed document is a temporary that is gone after this statement, while
  // `welcome` below points into this copy.
  const engine::Json panels = engine::Json::parse(Run("panels"))["panels"];
  const engine::Json* welcome = nullptr;
  for (const auto& p : panels)
    if (p["name"] == "NewPlayerPanel") welcome = &p;
  ASSERT_NE(welcome, nullptr);
  const auto& buttons = (*welcome)["buttons"];
  const auto& at = (*welcome)["at"];
  // The two arrays run in parallel: at[i] is the point of the button numbered buttons[i], so their
  // lengths must agree before one index is used for both.
  ASSERT_EQ(at.size(), buttons.size());
  // The size of the list stands for "not found". The button is searched by its number because its
  // place in the array need not equal that number.
  size_t just = buttons.size();
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i] == 2) just = i;
  ASSERT_LT(just, buttons.size());
  const std::string tap = "tap " + std::to_string(at[just][0].get<double>()) + " " + std::to_string(at[just][1].get<double>());
  ASSERT_TRUE(Ok(Run(tap)));
  Wait(3);
  EXPECT_FALSE(Open("NewPlayerPanel"));
  EXPECT_FALSE(profile::PlayerData::Instance().NeedGuide);
  EXPECT_EQ(profile::GameData::Instance().state, GameState::Playing);
}

// The first press opens QuitPanel because only the page is on the key stack; the second goes to
// QuitPanel itself and closes it, leaving the page's entry as it was.
TEST_F(PanelFlow, BackKeyWithNoPanelAsksToQuitAndASecondPressCloses) {
  BootIntoGame();
  EXPECT_EQ(Keys(), (std::vector<std::string>{"NewGamePage"}));
  Run("back");
  Wait(0.7f);
  EXPECT_TRUE(Open("QuitPanel"));
  EXPECT_EQ(Keys().back(), "QuitPanel");
  Run("back");
  Wait(0.8f);
  EXPECT_FALSE(Open("QuitPanel"));
  EXPECT_EQ(Keys(), (std::vector<std::string>{"NewGamePage"}));
}

// Each back press takes one panel off the stack, RulesPanel before the SettingPanel beneath it.
// Closing the settings this way must also store a switch that was changed in between.
TEST_F(PanelFlow, SettingsThenRulesCloseInStackOrderAndTheBackKeySaves) {
  BootIntoGame();
  Run("openpanel Prefabs/SettingPanelWSA");
  Wait(0.5f);
  // The rules row lies below the fold: the click scrolls it into view first.
  const std::string answer = Run("click SettingPanel 11");
  ASSERT_TRUE(Ok(answer)) << answer;
  Wait(1.2f);
  EXPECT_TRUE(Open("RulesPanel"));
  // The whole stack is compared, not just its top, so a panel registered twice or in the wrong
  // order shows up here.
  EXPECT_EQ(Keys(), (std::vector<std::string>{"NewGamePage", "SettingPanel", "RulesPanel"}));
  Run("back");
  Wait(1.2f);
  EXPECT_FALSE(Open("RulesPanel"));
  EXPECT_TRUE(Open("SettingPanel"));
  // The click on the rules row left the list scrolled, so it is set to position 1 before the sound
  // switch is pressed.
  shell::SettingPanel::Instance()->ScrollViewRectTransform->GetComponent<engine::ScrollList>()->SetVerticalNormalizedPosition(1);
  // A copy taken before the press. The comparison comes after ResetRecords, so it looks at the
  // stored value and not at the one the press left in memory.
  const bool soundBefore = profile::CommonSetting::Instance().IsSound;
  ASSERT_TRUE(Ok(Run("click SettingPanel 3")));
  Run("back");
  Wait(0.3f);
  EXPECT_FALSE(Open("SettingPanel"));
  EXPECT_EQ(Keys(), (std::vector<std::string>{"NewGamePage"}));
  ResetRecords();  // what was stored
  EXPECT_NE(profile::CommonSetting::Instance().IsSound, soundBefore);
}

// Every switch must act on the live settings while the panel is still open; nothing here closes
// the panel to apply a change.
TEST_F(PanelFlow, SettingsSwitchesApplyAtOnce) {
  BootIntoGame();
  auto& s = profile::CommonSetting::Instance();
  // Set before the panel opens so that button 5 later picks the suit count already in use. The
  // running game's cardMode is expected to be 1 as well.
  s.PlayCardMode = 1;
  Run("openpanel Prefabs/SettingPanelWSA");
  Wait(0.3f);
  // `s` is a reference to the live settings, so the old values have to be copied. Each of the five
  // buttons below is pressed once, which must leave every one of these flags flipped.
  const bool before[5] = {s.IsSound, s.WinAnimation, s.TapToMove, s.UnlimitedDealCard, s.LeftHand};
  for (int index : {3, 2, 22, 4, 14}) ASSERT_TRUE(Ok(Run("click SettingPanel " + std::to_string(index))));
  EXPECT_NE(s.IsSound, before[0]);
  EXPECT_NE(s.WinAnimation, before[1]);
  EXPECT_NE(s.TapToMove, before[2]);
  EXPECT_NE(s.UnlimitedDealCard, before[3]);
  EXPECT_NE(s.LeftHand, before[4]);
  // The switch shows the new state.
  auto* panel = shell::SettingPanel::Instance();
  // The expected sprite is chosen from the current setting, so the check holds whichever state the
  // sound started in.
  EXPECT_EQ(panel->BtnSound->GetComponent<engine::Image>()->GetSprite(), s.IsSound ? panel->onSprite : panel->offSprite);
  // The same suit count: no alert; another during a game: the alert, and the choice applies.
  ASSERT_TRUE(Ok(Run("click SettingPanel 5")));
  EXPECT_FALSE(Open("AlertPanel"));
  // Button 7 asks for mode 4 while a mode 1 game is running: the setting changes at once, the game
  // in progress does not, and the alert tells the player.
  ASSERT_TRUE(Ok(Run("click SettingPanel 7")));
  EXPECT_TRUE(Open("AlertPanel"));
  EXPECT_EQ(s.PlayCardMode, 4);
  EXPECT_EQ(profile::GameData::Instance().cardMode, 1) << "the running game keeps its mode";
  // Button 0 dismisses the alert before the settings are pressed again.
  ASSERT_TRUE(Ok(Run("click AlertPanel 0")));
  // Sound off mutes the ads, sound on unmutes them.
  std::vector<bool> muted;
  // Records each value passed to the ads hook in order, so a missing, extra or swapped call
  // changes the vector.
  shell::PromoCalls::Wire().setAdsMuted = [&](bool m) { muted.push_back(m); };
  const bool soundNow = s.IsSound;
  ASSERT_TRUE(Ok(Run("click SettingPanel 3")));
  ASSERT_TRUE(Ok(Run("click SettingPanel 3")));
  // The first press turns the sound to !soundNow, so the ads are muted exactly when that is off.
  EXPECT_EQ(muted, (std::vector<bool>{soundNow, !soundNow}));
  // The hook refers to the local `muted`, so the wiring is emptied before that vector goes out of
  // scope.
  shell::PromoCalls::Wire() = {};
  ASSERT_TRUE(Ok(Run("click SettingPanel 20")));
  EXPECT_EQ(s.ScreenOrientation, 2);
}

// With no trusted time the daily button must not start a deal; it offers a retry, and accepting it
// asks for exactly one time sync.
TEST_F(PanelFlow, DailyButtonWithoutTrustedTimeShowsTheRetryAlert) {
  BootIntoGame();
  int syncs = 0;
  // Hooked in after the start, so a sync requested while the app was starting is not part of the
  // count expected below.
  shell::TimeCalls::startTimeSync = [&] { ++syncs; };
  // A fixed point in the window, which relies on the portrait layout the fixture starts in.
  Run("tap 360 1210");  // the new-game button
  Wait(0.6f);
  ASSERT_TRUE(Open("NewGamePanel"));
  ASSERT_TRUE(Ok(Run("click NewGamePanel 4")));
  Wait(0.3f);
  ASSERT_TRUE(Open("AlertPanel"));
  // The title is compared through the language lookup but the button with literal English words,
  // so this pair of checks needs the English texts.
  EXPECT_EQ(shell::AlertPanel::Instance()->TitleText->GetText(), shell::L("Alert.DailyNetFailAlert"));
  EXPECT_EQ(shell::AlertPanel::Instance()->BtnOkText->GetText(), "Try again");
  Run("back");  // the back key acts as the button
  // No Wait follows the key press: the alert has to be gone, and the sync requested, by the time
  // the command returns.
  EXPECT_FALSE(Open("AlertPanel"));
  EXPECT_EQ(syncs, 1);
  // The hook captured the local `syncs` by reference, so it is cleared before the test ends.
  shell::TimeCalls::startTimeSync = nullptr;
}

TEST_F(PanelFlow, NewGamePanelChoicesStartTheirGames) {
  BootIntoGame();
  auto& player = profile::PlayerData::Instance();
  // Read after the first deal has been counted, so each choice below adds one to it: started + 1
  // after the winnable deal, started + 2 after the random one.
  const int started = player.GetPlayGameCount();
  Run("tap 360 1210");
  Wait(0.6f);
  ASSERT_TRUE(Ok(Run("click NewGamePanel 3")));  // winnable deal
  Wait(3);
  EXPECT_EQ(profile::GameData::Instance().state, GameState::Playing);
  EXPECT_TRUE(profile::GameData::Instance().WinningDeal);
  EXPECT_EQ(player.GetPlayGameCount(), started + 1);
  Run("tap 360 1210");
  Wait(0.6f);
  ASSERT_TRUE(Ok(Run("click NewGamePanel 1")));  // new random deal
  Wait(3);
  // The winnable deal before it had set this flag, so the random deal must clear it again.
  EXPECT_FALSE(profile::GameData::Instance().WinningDeal);
  EXPECT_EQ(player.GetPlayGameCount(), started + 2);
  EXPECT_EQ(Keys(), (std::vector<std::string>{"NewGamePage"}));
}

// A double tap on a choice of the sheet: the second tap lands on the sliding
// sheet (on the same button or the one that slid under the finger) and
// starts nothing more.
TEST_F(PanelFlow, ADoubleTapOnTheNewGameSheetStartsOneGame) {
  BootIntoGame();
  // The three choices run one after another in the same session, which is why `started` is read
  // anew in each round.
  for (int choice : {1, 2, 3}) {
    SCOPED_TRACE(choice);
    auto& player = profile::PlayerData::Instance();
    const int started = player.GetPlayGameCount();
    Run("tap 360 1210");
    Wait(0.6f);
    const std::string first = Run("click NewGamePanel " + std::to_string(choice));
    ASSERT_TRUE(Ok(first));
    // The answer to a click also carries the pressed point. Parsing starts at the x key so that
    // the rest of the answer does not matter.
    const auto at = first.find("\"x\":");
    ASSERT_NE(at, std::string::npos);
    float x = 0, y = 0;
    // sscanf returns 2 only if y follows x directly with no spaces: "x":360,"y":900 gives 360 and
    // 900. Any other layout stops the test before it taps a wrong point.
    ASSERT_EQ(std::sscanf(first.c_str() + at, "\"x\":%f,\"y\":%f", &x, &y), 2) << first;
    // Three more taps at the same point, 0.05 s apart, all fall in the early part of the slide,
    // when a button may still be under the finger.
    for (int i = 0; i < 3; ++i) {
      Run("tap " + std::to_string(x) + " " + std::to_string(y));
      Wait(0.05f);
    }
    Wait(3);
    EXPECT_EQ(player.GetPlayGameCount(), started + 1);
    // Only choice 3 deals a winnable game, so this also catches a later tap that landed on a
    // different choice and replaced the deal.
    EXPECT_EQ(profile::GameData::Instance().WinningDeal, choice == 3);
    EXPECT_EQ(profile::GameData::Instance().state, GameState::Playing);
    // The panel's instance is still reachable after closing; what shows that the sheet has gone is
    // its inactive PanelTransform.
    EXPECT_FALSE(shell::NewGamePanel::Instance()->PanelTransform->ActiveSelf()) << "the sheet slid away";
  }
}

TEST_F(PanelFlow, WinOpensTheWinPanelWhichCreditsAndStartsTheNextGame) {
  BootIntoGame();
  auto& data = profile::GameData::Instance();
  // The result is written straight into the game data instead of being played. The profile has no
  // earlier win, so the time, the moves and the score are all records, as the text checked below
  // says.
  data.playTotalTime = 100;
  data.steps = 150;
  data.score = 900;
  const int64_t coins = profile::CommonSetting::Instance().Coin;
  // The state is set before the panel opens, since the score and coins are already settled shortly
  // after opening.
  data.state = GameState::LevelClear;
  Run("openpanel Prefabs/WinPanel");
  Wait(0.2f);
  ASSERT_TRUE(Open("WinPanel"));
  // The bonus lands in the score itself: 900 becomes 10900. The profile's coins are credited just
  // as early, although the number on the panel is still counting up.
  EXPECT_EQ(data.score, 900 + 10000);
  EXPECT_EQ(profile::CommonSetting::Instance().Coin, coins + 100);
  const std::string state = Run("panels");
  EXPECT_NE(state.find("New best score, best time and fewest moves"), std::string::npos) << state;
  Wait(2.5f);  // the counter has counted up
  // The final amount is looked for only after the count-up; sooner, the panel could still show a
  // smaller number.
  EXPECT_NE(Run("panels").find(std::to_string(coins + 100)), std::string::npos);
  ASSERT_TRUE(Ok(Run("click WinPanel 2")));
  Wait(3);
  EXPECT_FALSE(Open("WinPanel"));
  EXPECT_EQ(data.state, GameState::Playing);
  EXPECT_EQ(Keys(), (std::vector<std::string>{"NewGamePage"}));
}

// Leaving by the back key must not count as a loss, while the replay does: the streak of 4
// survives the first way out and drops to 0 on the second.
TEST_F(PanelFlow, GameOverReplayDealsTheSameCardsAndBackToTableKeepsTheStreak) {
  BootIntoGame();
  auto& player = profile::PlayerData::Instance();
  player.OnePairWinningStreak = 4;
  // Copied as a string before any replay, so that the card order after the replay can be compared
  // with the original one.
  const std::string deal = profile::GameData::Instance().PokerCardsForRestartStringList;
  Run("openpanel Prefabs/GameOverPanel");
  Wait(0.6f);
  ASSERT_TRUE(Open("GameOverPanel"));
  Run("back");
  EXPECT_FALSE(Open("GameOverPanel"));
  EXPECT_EQ(player.OnePairWinningStreak, 4);
  Run("openpanel Prefabs/GameOverPanel");
  Wait(0.6f);
  ASSERT_TRUE(Open("GameOverPanel"));
  // The quotes are part of the search, so a longer label that merely contains the word does not
  // match.
  EXPECT_NE(Run("panels").find("\"Replay\""), std::string::npos);
  ASSERT_TRUE(Ok(Run("click GameOverPanel 2")));
  Wait(3);
  EXPECT_EQ(player.OnePairWinningStreak, 0);
  EXPECT_EQ(profile::GameData::Instance().state, GameState::Playing);
  EXPECT_EQ(profile::GameData::Instance().PokerCardsForRestartStringList, deal);
}

// Button 1 only asks for confirmation. Button 3 then cancels and leaves the counts alone, button 2
// clears them, and the coins lie outside the reset.
TEST_F(PanelFlow, StatisticsResetAsksFirstAndKeepsCoins) {
  BootIntoGame();
  auto& player = profile::PlayerData::Instance();
  player.TwoPairsWonCounts = 5;
  player.TwoPairsPlayCounts = 9;
  profile::CommonSetting::Instance().Coin = 777;
  Run("openpanel Prefabs/StatisticsPanel");
  Wait(0.3f);
  // 5 wins out of 9 games are 55.6 percent, shown rounded to 56.
  EXPECT_EQ(shell::StatisticsPanel::Instance()->WonText3->GetText(), "5 (56%)");
  ASSERT_TRUE(Ok(Run("click StatisticsPanel 1")));
  Wait(0.4f);
  ASSERT_TRUE(Ok(Run("click StatisticsPanel 3")));  // cancel
  EXPECT_EQ(player.TwoPairsWonCounts, 5);
  ASSERT_TRUE(Ok(Run("click StatisticsPanel 1")));
  Wait(0.4f);
  ASSERT_TRUE(Ok(Run("click StatisticsPanel 2")));
  EXPECT_EQ(player.TwoPairsWonCounts, 0);
  // With no games played the text is a bare 0 with no percentage.
  EXPECT_EQ(shell::StatisticsPanel::Instance()->WonText3->GetText(), "0");
  EXPECT_EQ(profile::CommonSetting::Instance().Coin, 777);
}

TEST_F(PanelFlow, SingletonPanelOpenedTwoWaysIsOnePanel) {
  BootIntoGame();
  Run("openpanel Prefabs/SettingPanelWSA");
  Wait(0.3f);
  shell::SettingPanel::Instance()->ScrollViewRectTransform->GetComponent<engine::ScrollList>()->SetVerticalNormalizedPosition(0);
  ASSERT_TRUE(Ok(Run("click SettingPanel 1")));  // statistics from the settings
  // The panel is already open from the settings, so this second request has to reuse it instead of
  // adding another.
  Run("openpanel Prefabs/StatisticsPanel");      // and from the game page
  Wait(0.3f);
  int open = 0;
  // Each comparison adds 0 or 1. Making the name a std::string ensures that the text is compared.
  for (shell::PanelComponent* p : shell::OpenPanels(World())) open += std::string(p->PanelName()) == "StatisticsPanel";
  EXPECT_EQ(open, 1);
  const auto keys = Keys();
  // A second key entry would make the player press back twice for one panel.
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "StatisticsPanel"), 1);
}

TEST_F(PanelFlow, PanelFollowsTheOrientationWhileOpen) {
  BootIntoGame();
  Run("openpanel Prefabs/StatisticsPanel");
  Wait(0.3f);
  // The pointer is fetched once and read after each turn, so the test relies on the panel being
  // laid out again in place, not rebuilt.
  auto* scaler = shell::FindOpenPanel(World(), "StatisticsPanel")->GetNode()->GetComponent<engine::CanvasScaler>();
  EXPECT_EQ(scaler->ReferenceResolution().x, 720);
  Run("rotate landscape");
  Wait(0.5f);
  EXPECT_EQ(scaler->ReferenceResolution().x, 1280);
  EXPECT_EQ(shell::StatisticsPanel::Instance()->ScrollViewRectTransform->Size().x, 1000);
  Run("rotate portrait");
  Wait(0.5f);
  EXPECT_EQ(scaler->ReferenceResolution().x, 720);
}

TEST_F(PanelFlow, RulesStepsMoveTheButtonsAndTheOkButton) {
  BootIntoGame();
  Run("openpanel Prefabs/RulesPanel");
  Wait(1.2f);
  auto* rules = shell::RulesPanel::Instance();
  ASSERT_NE(rules, nullptr);
  const int n = static_cast<int>(rules->PointList.size());
  EXPECT_TRUE(rules->FirstPanel->ActiveSelf());
  EXPECT_FALSE(rules->BtnLeft->Interactable());
  // The walkthrough opens on step 0, so n - 1 presses reach the last one: with 5 steps, four
  // presses end at step 4 and the text Guide4.
  for (int s = 1; s < n; ++s) ASSERT_TRUE(Ok(Run("click RulesPanel 2"))) << s;
  EXPECT_EQ(rules->nextStep, n - 1);
  EXPECT_FALSE(rules->BtnRight->Interactable());
  EXPECT_TRUE(rules->BtnOk->ActiveSelf());
  EXPECT_EQ(rules->TipText->GetText(),
            shell::LanguageService::Instance().GetTextFromFile("Help", "Guide" + std::to_string(n - 1)));
  // One step back from the end hides the OK button again, so it belongs to the last step alone.
  ASSERT_TRUE(Ok(Run("click RulesPanel 1")));
  EXPECT_FALSE(rules->BtnOk->ActiveSelf());
  EXPECT_TRUE(rules->OtherPanel->ActiveSelf());
  ASSERT_TRUE(Ok(Run("click RulesPanel 0")));
  Wait(1.2f);
  EXPECT_FALSE(Open("RulesPanel"));
}

TEST_F(PanelFlow, QuitButtonSavesAndEndsTheRun) {
  BootIntoGame();
  // Set in memory only; finding the same number after ResetRecords shows that quitting stored it.
  profile::CommonSetting::Instance().Coin = 31337;
  Run("back");
  Wait(0.7f);
  ASSERT_TRUE(Ok(Run("click QuitPanel 2")));
  Wait(0.3f);
  // The quit is a request held by the lifecycle service, so the process goes on and the stored
  // records can still be examined.
  EXPECT_TRUE(World().Service<engine::AppLifecycle>().QuitRequested());
  ResetRecords();
  EXPECT_EQ(profile::CommonSetting::Instance().Coin, 31337);
  EXPECT_TRUE(profile::GameData::Instance().IsContinue) << "the game in progress is kept";
}

// The quit panel's promoted game is a card: a finger on it opens that game's
// store page, and the panel stays.
TEST_F(PanelFlow, TheQuitPanelsPromotedGameOpensItsStorePage) {
  // Installing the promo code changes the shared wiring, so a copy is kept to put back afterwards.
  const shell::PromoWiring saved = shell::PromoCalls::Wire();
  promo::InstallPromo(World());
  std::vector<std::string> opened;
  // Takes the place of the real opener: it notes the address, reports success, and no browser is
  // started.
  World().Service<engine::AppInfo>().SetUrlOpener([&opened](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  BootIntoGame();
  Run("back");
  Wait(0.7f);
  const std::string answer = Run("click QuitPanel 1");
  Wait(0.2f);
  // Restored ahead of the assertions, because a failing ASSERT returns from the test at once and
  // would skip a restore placed further down.
  shell::PromoCalls::Wire() = saved;
  ASSERT_TRUE(Ok(answer)) << answer;
  EXPECT_TRUE(Open("QuitPanel"));
  ASSERT_EQ(opened.size(), 1u);
  // The equals sign is looked for as %3D because the tag sits percent-encoded inside the address.
  EXPECT_NE(opened[0].find("utm_source%3DQuenby_QuitPanel"), std::string::npos) << opened[0];
}

// Needs no running app: the decision depends on its three arguments alone. Launches 3 and 6 offer
// the prompt, 1 and 2 do not, and launch 3 is refused once the player has rated or while
// version128 is false.
TEST(RatingPrompt, OfferedOnEveryThirdLaunchUntilRated) {
  struct Case {
    bool version128, rated;
    int launch;
    bool offered;
  } cases[] = {{true, false, 1, false}, {true, false, 2, false}, {true, false, 3, true}, {true, false, 6, true},
               {true, true, 3, false},  {false, false, 3, false}};
  for (const Case& c : cases)
    EXPECT_EQ(shell::RateUsPanel::ShouldOffer(c.version128, c.rated, c.launch), c.offered) << c.launch;
}

// Adds nothing to PanelFlow but a suite name of its own. Its tests fill in the profile before
// Boot, since the start decides from it which panel to show.
class RatingLaunch : public PanelFlow {};

TEST_F(RatingLaunch, ThirdLaunchShowsThePromptAndItsBackKeyWaitsForTheFade) {
  auto& player = profile::PlayerData::Instance();
  player.NotFirstGame = true;
  player.LaunchCountForQuenby = 2;  // this start is the third
  profile::CommonSetting::Instance().Version128 = true;
  // A short start, so the prompt is already open but its dimming has not finished fading in.
  Boot(0.5f);
  ASSERT_TRUE(Open("RateUsPanel"));
  EXPECT_NE(Keys().back(), "RateUsPanel") << "registered only once the dimming has faded in";
  Wait(1);
  EXPECT_EQ(Keys().back(), "RateUsPanel");
  ASSERT_TRUE(Ok(Run("click RateUsPanel 0")));
  EXPECT_FALSE(profile::CommonSetting::Instance().IsRated) << "later";
  Wait(0.2f);
  EXPECT_TRUE(Open("RateUsPanel")) << "still sliding out";
  shell::RateUsPanel::Instance()->Hide();  // a second close ends the slide at once
  Wait(0.05f);
  EXPECT_FALSE(Open("RateUsPanel"));
}

TEST_F(RatingLaunch, RatingMarksTheProfileAndOpensTheStorePage) {
  auto& player = profile::PlayerData::Instance();
  player.NotFirstGame = true;
  // The start adds one to the count: 5 becomes 6, a multiple of three, so the prompt is due.
  player.LaunchCountForQuenby = 5;
  profile::CommonSetting::Instance().Version128 = true;
  std::string opened;
  World().Service<engine::AppInfo>().SetUrlOpener([&](const std::string& url) {
    opened = url;
    return true;
  });
  // Set before the start and compared with the opened address afterwards, so the page must come
  // from the build settings.
  World().Service<engine::BuildSettings>().Set(engine::BuildSettings::kStorePage, "https://store.example/quenby");
  Boot(1.5f);
  ASSERT_TRUE(Ok(Run("click RateUsPanel 1")));
  EXPECT_TRUE(profile::CommonSetting::Instance().IsRated);
  EXPECT_EQ(opened, "https://store.example/quenby");
}

TEST_F(RatingLaunch, FirstStartAfterAnUpdateShowsTheOldPlayerPanelInstead) {
  auto& player = profile::PlayerData::Instance();
  player.NotFirstGame = true;
  player.LaunchCountForQuenby = 2;
  // The launch count alone would make the prompt due here, 2 becoming 3, but with this flag false
  // the old-player panel takes its place.
  profile::CommonSetting::Instance().Version128 = false;
  Boot(1.5f);
  EXPECT_TRUE(Open("OldPlayerPanel"));
  EXPECT_FALSE(Open("RateUsPanel"));
  ASSERT_TRUE(Ok(Run("click OldPlayerPanel 1")));
  Wait(1.2f);
  EXPECT_FALSE(Open("OldPlayerPanel"));
  ASSERT_TRUE(Open("RulesPanel"));
  // The walkthrough reached from this panel must not ask for an ad.
  EXPECT_FALSE(shell::RulesPanel::Instance()->showAd);
}

class PanelFlowLandscape : public PanelFlow {
 protected:
  // gtest runs the constructor before SetUp, so the size is in place before the app starts.
  PanelFlowLandscape() { width_ = 1280, height_ = 720; }
  // Where every card, place and bar button of the table is.
  std::vector<engine::Vec3> Table() {
    game::NewGamePage* page = game::NewGamePage::Instance();
    std::vector<engine::Vec3> out;
    for (const auto& column : page->DealCardsTotalList)
      for (const game::PokerCard* card : column) out.push_back(card->CurrentPosition());
    for (const game::PokerCard* card : page->washedCardsList) out.push_back(card->CurrentPosition());
    for (engine::Node* place : page->dealcardbgground) out.push_back(place->LocalPosition());
    // btnPopStep comes last on purpose: the left-hand test takes back() as the undo button. A new
    // entry belongs before it.
    for (engine::Node* n : {page->cardCollectionbgground, page->btnResetBackCards, page->btnHint, page->btnStartGame,
                            page->btnPopStep->GetNode()})
      out.push_back(n->LocalPosition());
    return out;
  }
  static void ExpectSame(const std::vector<engine::Vec3>& a, const std::vector<engine::Vec3>& b, const char* what) {
    // The lengths must match first, or the loop would read past the end of `b`. Entries are
    // compared by index, so both tables must list the same things in the same order.
    ASSERT_EQ(a.size(), b.size()) << what;
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_NEAR(a[i].x, b[i].x, 0.01f) << what << " entry " << i;
      EXPECT_NEAR(a[i].y, b[i].y, 0.01f) << what << " entry " << i;
    }
  }
};

TEST_F(PanelFlowLandscape, SwitchingTheLeftHandOnAndOffGivesTheTableOfAFreshStart) {
  BootIntoGame();
  Wait(1);
  const std::vector<engine::Vec3> fresh = Table();
  ASSERT_TRUE(Ok(Run("openpanel Prefabs/SettingPanelWSA")));
  Wait(0.3f);
  ASSERT_TRUE(Ok(Run("click SettingPanel 14")));
  Wait(0.5f);
  ASSERT_TRUE(profile::CommonSetting::Instance().LeftHand);
  const std::vector<engine::Vec3> mirrored = Table();
  // Positions are measured from the middle, so changing sides flips the sign: a button at x = 500
  // has to end up at -500.
  EXPECT_NEAR(mirrored.back().x, -fresh.back().x, 0.01f) << "the undo button changes sides";
  ASSERT_TRUE(Ok(Run("click SettingPanel 14")));
  Wait(0.5f);
  ASSERT_FALSE(profile::CommonSetting::Instance().LeftHand);
  Run("back");
  Wait(0.5f);
  ExpectSame(Table(), fresh, "after the switch");
  // A rotation there and back lays the same table out again.
  Run("rotate portrait");
  Wait(0.5f);
  Run("rotate landscape");
  Wait(0.5f);
  ExpectSame(Table(), fresh, "after a rotation");
}

}  // namespace shelltest
