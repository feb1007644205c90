/*
 * Plays longer stretches of a game on the page: winning, the clock, closing and reopening the
 * program, replaying a deal, broken saves and changes of window or hand. A test sets up a table,
 * lets the driver press and advance simulated time, then checks page fields along with the
 * GameData and CommonSetting singletons. A true result from the driver means only that the press
 * was made, not that the game accepted it, so effects are checked separately.
 */
#include "PageFixture.h"

#include <cmath>

#include "engine/app/AppLifecycle.h"
#include "game/rules/TableLayout.h"

namespace game {
namespace {

using test::PageFixture;
using test::TableSetup;
using profile::GameState;

std::array<std::string, 10> Empty() {
  std::array<std::string, 10> a;
  a.fill("-");
  return a;
}

// One move from victory: seven removed runs account for 91 cards, and the twelve diamonds in
// column 3 plus the ace in column 6 complete the 104, so nothing is left for the stock.
TableSetup LastRunTable() {
  TableSetup setup;
  setup.columns = Empty();
  setup.columns[3] = "KD QD JD 10D 9D 8D 7D 6D 5D 4D 3D 2D";
  setup.columns[6] = "AD";
  setup.removedSuits = {0, 0, 1, 1, 2, 2, 3};
  setup.score = 900;
  return setup;
}

TEST_F(PageFixture, TheEighthRemovalWinsAndGoesOnToTheWinPanel) {
  Continue(LastRunTable());
  EXPECT_EQ(page->RemovedRuns(), 7);
  std::string err;
  ASSERT_TRUE(driver->Drag(6, -1, 3, err)) << err;
  // The removal starts 0.2 s after the drop, so 0.3 s lands after the win but before the return to
  // LevelClear 1.5 s later.
  driver->Wait(0.3f);
  EXPECT_EQ(page->RemovedRuns(), 8);
  EXPECT_EQ(page->State(), GameState::Win);
  EXPECT_TRUE(page->GameOver);
  EXPECT_EQ(std::count(page->SoundsPlayed().begin(), page->SoundsPlayed().end(), "win"), 1);
  EXPECT_TRUE(page->WinText->ActiveSelf());
  ASSERT_TRUE(driver->Undo(err)) << err;
  EXPECT_EQ(page->RemovedRuns(), 8) << "undo is blocked after the win";
  driver->Wait(1.6f);
  EXPECT_EQ(page->State(), GameState::LevelClear);
  EXPECT_FALSE(page->maskForWin->ActiveSelf());
  EXPECT_FALSE(page->WinText->ActiveSelf()) << "the blink ends hidden";
  EXPECT_FALSE(profile::GameData::Instance().IsContinue);
  ExpectCardsOk();
}

TEST_F(PageFixture, WithTheWinAnimationOnTheWinStillReachesWinGame) {
  profile::CommonSetting::Instance().WinAnimation = true;
  Continue(LastRunTable());
  std::string err;
  ASSERT_TRUE(driver->Drag(6, -1, 3, err)) << err;
  driver->Wait(0.5f);
  EXPECT_EQ(page->State(), GameState::Win);
  EXPECT_EQ(std::count(page->SoundsPlayed().begin(), page->SoundsPlayed().end(), "win"), 2);
  driver->Wait(1.5f);
  EXPECT_EQ(page->State(), GameState::LevelClear);
  EXPECT_FALSE(page->MaskBlocking());
}

TEST_F(PageFixture, TheClockStartsWithTheFirstActionAndStopsAtEverySave) {
  NewGame();
  driver->Wait(5);
  EXPECT_EQ(page->clockValueNumber->GetText(), "00:00") << "no action yet";
  std::string err;
  ASSERT_TRUE(driver->Tap(0, -1, err)) << err;
  driver->Wait(3);
  EXPECT_EQ(page->clockValueNumber->GetText(), "00:03");
  EXPECT_EQ(profile::GameData::Instance().playTotalTime, 3);
  // Pausing clears StartCalcTime, and resuming does not set the clock going again. The 4 s waited
  // afterwards therefore add nothing to the 3 s already counted.
  world->Service<engine::AppLifecycle>().Pause();
  EXPECT_FALSE(profile::GameData::Instance().StartCalcTime);
  world->Service<engine::AppLifecycle>().Resume();
  driver->Wait(4);
  EXPECT_EQ(page->clockValueNumber->GetText(), "00:03") << "after a pause the clock waits for the next action";
  ASSERT_TRUE(driver->HintButton(err)) << err;
  // The hint press restarts the clock: 3 s kept plus 2 full seconds make 00:05, and the extra 0.1
  // s keeps the check off the second boundary.
  driver->Wait(2.1f);
  EXPECT_EQ(page->clockValueNumber->GetText(), "00:05");
}

TEST_F(PageFixture, AContinuedGameNeverPassesThroughStartAndKeepsItsUndoList) {
  NewGame();
  std::string err;
  ASSERT_TRUE(driver->Stock(err)) << err;
  driver->Wait(0.6f);
  const std::string deal = profile::DealOrderText(profile::GameData::Instance().PokerCardsListForRestart);
  std::vector<std::string> before;
  for (auto& col : page->DealCardsTotalList) {
    std::string t;
    for (PokerCard* c : col) t += CardText(c) + (c->IsBack() ? "b " : " ");
    before.push_back(t);
  }
  RestartApp();
  EXPECT_EQ(page->State(), GameState::Playing);
  EXPECT_EQ(std::count(page->SoundsPlayed().begin(), page->SoundsPlayed().end(), "deal"), 0);
  ASSERT_EQ(page->StepActions.size(), 1u);
  // One step only: ten cards from the stock (-2) dealt across the columns (-1), with no card
  // turned up.
  EXPECT_EQ(page->StepActions[0].ToString(), "-2_-1_10_False");
  EXPECT_TRUE(page->btnPopStep->Interactable());
  for (int c = 0; c < 10; ++c) {
    std::string t;
    for (PokerCard* card : page->DealCardsTotalList[c]) t += CardText(card) + (card->IsBack() ? "b " : " ");
    EXPECT_EQ(t, before[c]) << c;
  }
  EXPECT_EQ(page->washedCardsList.size(), 40u);
  ASSERT_TRUE(driver->Undo(err)) << err;
  driver->Wait(1);
  EXPECT_EQ(page->washedCardsList.size(), 50u);
  // The same deal can still be restarted after the program was closed.
  page->RestartSameDeal(false);
  driver->Wait(2.2f);
  EXPECT_EQ(profile::DealOrderText(profile::GameData::Instance().PokerCardsListForRestart), deal);
  ExpectCardsOk();
}

TEST_F(PageFixture, ReplayingARecordGivesTheSameTable) {
  auto order = WashCards(BuildDeck(2), [](int lo, int hi) { return (lo + hi) / 2; });
  Deal(order);
  std::vector<std::string> first;
  for (auto& col : page->DealCardsTotalList) first.push_back(CardText(col.back()));
  // Changing the mode between the two deals shows that the restart replays the record: a deal made
  // afresh would not be bound to match the tops noted in first.
  profile::CommonSetting::Instance().PlayCardMode = 1;
  page->RestartSameDeal(false);
  driver->Wait(2.2f);
  for (int c = 0; c < 10; ++c) EXPECT_EQ(CardText(page->DealCardsTotalList[c].back()), first[c]);
  // Record entry 49 is the top of the stock.
  EXPECT_EQ(page->washedCardsList.back()->CardNumber, order[49].number);
  // The restart flag is used up: the next new game is a fresh deal.
  EXPECT_FALSE(profile::GameData::Instance().IsRestart);
}

TEST_F(PageFixture, BadInputFallsBackWithoutLosingCards) {
  // A recorded deal of 103 entries: a random deal instead.
  auto order = WashCards(BuildDeck(4), [](int lo, int hi) { return lo; });
  order.pop_back();
  EXPECT_FALSE(page->PlayRecordedDeal(DealText(order), false));
  driver->Wait(2.2f);
  EXPECT_EQ(page->State(), GameState::Playing);
  ExpectCardsOk();
  // A saved table with a card too many is dropped.
  ASSERT_TRUE(test::WriteSavedTable({{}, 10}));
  auto& data = profile::GameData::Instance();
  // Doubling the last card of list 3 in the loaded data breaks the card count; the page then shows
  // an empty table and clears IsContinue rather than starting from it.
  data.PokerCardOptionsLists[3].push_back(data.PokerCardOptionsLists[3].back());
  page->StartGame(false);
  driver->Frames(2);
  EXPECT_EQ(page->State(), GameState::LevelClear);
  EXPECT_TRUE(page->washedCardsList.empty());
  EXPECT_FALSE(data.IsContinue);
  // An undo list that does not match the table is discarded.
  ASSERT_TRUE(test::WriteSavedTable({{}, 10}));
  // This step claims that a run of 13 was removed from column 4 (target 11 is the removed heap),
  // but the table was written without any removed run. Only the list is dropped; the table itself
  // still loads.
  data.stepActions = {profile::UserStepAction{4, 11, 13, false}};
  page->StartGame(false);
  driver->Frames(2);
  EXPECT_EQ(page->State(), GameState::Playing);
  EXPECT_TRUE(page->StepActions.empty());
  // Presses during the deal, and in LevelClear, change nothing.
  page->NewRandomGame(false);
  driver->Frames(5);
  std::string err;
  driver->Tap(0, -1, err);
  driver->Stock(err);
  driver->Undo(err);
  EXPECT_TRUE(page->StepActions.empty());
  EXPECT_EQ(profile::GameData::Instance().steps, 0);
  driver->Wait(2);
  ExpectCardsOk();
}

TEST_F(PageFixture, ArrangementsFollowTheWindow) {
  struct Case { int w, h; float pitch; bool big; };
  for (Case c : {Case{720, 1280, 71, false}, Case{1000, 1280, 71, false}, Case{1100, 1280, 108, true},
                 Case{1200, 1280, 118, true}, Case{1280, 720, 112, true}}) {
    // The page is reopened for each size. At height 1280 a width of 1000 keeps the 71 pitch, while
    // 1100 already gets big cards and a pitch of 108.
    Close();
    Open(false, c.w, c.h);
    NewGame();
    EXPECT_FLOAT_EQ(page->dealcardAreaIntervalX, c.pitch) << c.w;
    EXPECT_EQ(page->CanUseBigCard(), c.big) << c.w;
    EXPECT_FLOAT_EQ(page->dealCardsPosition.x, page->dealcardbgground[0]->LocalPosition().x);
    EXPECT_FLOAT_EQ(page->DealCardsTotalList[9][0]->CurrentPosition().x, page->dealcardbgground[9]->LocalPosition().x);
  }
}

TEST_F(PageFixture, RotationAndLeftHandRelayTheTable) {
  NewGame();
  std::string err;
  ASSERT_TRUE(driver->Press(3, -1, err)) << err;  // a lifted run goes back first
  EXPECT_EQ(page->SelectedCardsList.size(), 1u);
  world->Service<engine::Screen>().SetSize(1280, 720);
  driver->Frames(3);
  EXPECT_TRUE(page->SelectedCardsList.empty());
  driver->Release();
  EXPECT_EQ(page->PlayerOrientation(), 3);
  EXPECT_FLOAT_EQ(page->DealCardsTotalList[0][0]->CurrentPosition().x, -580);
  const float undoX = page->btnPopStep->GetNode()->LocalPosition().x;
  auto& setting = profile::CommonSetting::Instance();
  for (bool on : {true, false}) {
    setting.LeftHand = on;
    page->RefreshLeftHand();
    EXPECT_FLOAT_EQ(page->dealcardbgground[0]->LocalPosition().y, on ? 560 : 525);
  }
  // Switching the left hand on and off must restore the position noted before the loop; a mirror
  // applied to an already mirrored value would leave it displaced.
  EXPECT_FLOAT_EQ(page->btnPopStep->GetNode()->LocalPosition().x, undoX);
  EXPECT_FLOAT_EQ(page->btnHint->LocalPosition().x, 482);
  // A rotation with the left hand on mirrors the new arrangement once.
  setting.LeftHand = true;
  // Only the setting was changed, so the rotation has to apply the mirror itself. Mirroring twice
  // would put the undo button back on the other side instead of at -280.
  world->Service<engine::Screen>().SetSize(720, 1280);
  driver->Frames(3);
  EXPECT_EQ(page->PlayerOrientation(), 1);
  EXPECT_FLOAT_EQ(page->cardCollectionbgground->LocalPosition().x, 177.5f);
  EXPECT_FLOAT_EQ(page->btnPopStep->GetNode()->LocalPosition().x, -280);
  EXPECT_FLOAT_EQ(page->btnResetBackCards->LocalPosition().x, -216);
  // The stock and removed-run heaps of the left-handed portrait grow towards
  // the middle: the last removed run stays on the screen.
  EXPECT_FLOAT_EQ(page->washedCardsList.back()->CurrentPosition().x, -216 - 80);
  EXPECT_FLOAT_EQ(page->washedCardsList.front()->CurrentPosition().x, -216);
  // The argument is a card index: 7 * 13 = 91 is the first card of the eighth run, seven steps of
  // 35 from the first, at 177.5 - 245 = -67.5.
  EXPECT_FLOAT_EQ(page->CollectPilePosition(7 * 13).x, 177.5f - 7 * 35);
  for (int run = 0; run < 8; ++run) {
    const float x = page->CollectPilePosition(run * 13).x;
    EXPECT_LT(std::abs(x) + 33, page->RootWidth() / 2) << run;
  }
  setting.LeftHand = false;
  page->RefreshLeftHand();
  EXPECT_FLOAT_EQ(page->washedCardsList.back()->CurrentPosition().x, 216 + 80);
  EXPECT_FLOAT_EQ(page->CollectPilePosition(7 * 13).x, -258 + 7 * 35);
  ExpectCardsOk();
}

}  // namespace
}  // namespace game
