/*
 * Exercises lifting, dragging, tapping, stock deals, hints, undo and run removal on hand-built
 * tables. Continue loads the given column ends and stock, the driver picks a card by column and
 * index (negative counts from the end), and the checks read the page's lists, its score and the
 * undo list written as text. Card movements and removals finish only after some simulated time, so
 * a wait has to come before a check or press that depends on them.
 */
#include "PageFixture.h"

#include "engine/input/PointerInput.h"
#include "game/UserStepAction.h"

namespace game {
namespace {

using test::PageFixture;
using test::TableSetup;

// The given entries replace fillers by column, which must be 0 to 9; a later entry for the same
// column wins. The text describes only the face-up end: cards may lie face down beneath it, so the
// tests compare column sizes rather than assume them. A "-" leaves the column empty.
std::array<std::string, 10> Ends(std::initializer_list<std::pair<int, const char*>> given) {
  std::array<std::string, 10> a;
  // Ends that give no move among themselves.
  const char* filler[10] = {"2C", "2D", "JH", "2S", "JC", "JD", "2H", "JS", "KC", "KD"};
  for (int c = 0; c < 10; ++c) a[c] = filler[c];
  for (auto& [c, text] : given) a[c] = text;
  return a;
}

std::string Undo(NewGamePage* page) {
  std::string s;
  // A step reads source_target_count_turned: 0_2_2_True is two cards from column 0 to column 2
  // that uncovered a face-down card. Source -2 is the stock, target -1 the ten columns and target
  // 11 the removed runs.
  for (size_t i = 0; i < page->StepActions.size(); ++i) s += (i ? "|" : "") + page->StepActions[i].ToString();
  return s;
}

TEST_F(PageFixture, LiftingTakesOnlyTheLiftableRun) {
  Continue({Ends({{0, "9H 8S 7S"}}), 10});
  const auto& col = page->DealCardsTotalList[0];
  EXPECT_TRUE(col[col.size() - 3]->MaskEnabled()) << "9H is grey";
  EXPECT_FALSE(col[col.size() - 2]->MaskEnabled());
  EXPECT_FALSE(col[col.size() - 1]->MaskEnabled());
  std::string err;
  ASSERT_TRUE(driver->Press(0, -3, err)) << err;  // 9H
  EXPECT_TRUE(page->SelectedCardsList.empty());
  driver->Release();
  driver->Wait(0.2f);  // the tap spread the column; its cards take no press while they move
  ASSERT_TRUE(driver->Press(0, -2, err)) << err;  // 8S
  EXPECT_EQ(page->SelectedCardsList.size(), 2u);
  driver->Release();
  EXPECT_EQ(page->SelectedCardsList.size(), 2u) << "a tap with tap-to-move off leaves the run lifted";
  // Lifted cards have left the column's list, so rest excludes 8S and 7S and index -1 now means
  // 9H; putting them back adds 2.
  const size_t rest = page->DealCardsTotalList[0].size();
  ASSERT_TRUE(driver->Press(0, -1, err)) << err;  // 9H again: the run goes back, nothing is lifted
  EXPECT_TRUE(page->SelectedCardsList.empty());
  EXPECT_EQ(page->DealCardsTotalList[0].size(), rest + 2);
  driver->Release();
  driver->Wait(0.2f);
  ASSERT_TRUE(driver->Press(0, -1, err)) << err;  // 7S alone
  EXPECT_EQ(page->SelectedCardsList.size(), 1u);
  driver->Release();
  ExpectCardsOk();
}

TEST_F(PageFixture, DraggingMovesTheRunOrItsLowerPart) {
  Continue({Ends({{0, "8S 7S 6S"}, {1, "7H"}, {2, "9D"}}), 10});
  std::string err;
  const size_t size0 = page->DealCardsTotalList[0].size();
  // 7H accepts only the 6S, so the run is split: the 6S moves and 8S 7S return. That leaves the
  // face-down card covered, hence no points.
  ASSERT_TRUE(driver->Drag(0, -3, 1, err)) << err;
  driver->Wait(0.3f);
  EXPECT_EQ(page->DealCardsTotalList[0].size(), size0 - 1) << "8S 7S went back";
  EXPECT_EQ(page->DealCardsTotalList[1].back()->CardNumber, 6);
  EXPECT_EQ(Undo(page), "0_1_1_False");
  EXPECT_EQ(profile::GameData::Instance().steps, 1);
  EXPECT_EQ(page->score, 0);
  // The rest of the run onto the 9 turns the face-down card up for 10.
  ASSERT_TRUE(driver->Drag(0, -2, 2, err)) << err;
  driver->Wait(0.3f);
  EXPECT_EQ(page->DealCardsTotalList[2].back()->CardNumber, 7);
  EXPECT_EQ(Undo(page), "0_1_1_False|0_2_2_True");
  EXPECT_EQ(page->score, 10);
  EXPECT_FALSE(page->DealCardsTotalList[0].back()->IsBack());
  ExpectCardsOk();
  // Undo of the move that turned a card up: -15 in total.
  page->score = 40;
  driver->Wait(0.3f);
  ASSERT_TRUE(driver->Undo(err)) << err;
  driver->Wait(0.3f);
  // Undo takes 5 points plus the 10 won by the turned-up card: 40 - 15 = 25. It counts as a step
  // as well, so two moves and one undo make 3.
  EXPECT_EQ(page->score, 25);
  EXPECT_TRUE(page->DealCardsTotalList[0][page->DealCardsTotalList[0].size() - 3]->IsBack());
  EXPECT_EQ(profile::GameData::Instance().steps, 3);
  ExpectCardsOk();
}

TEST_F(PageFixture, AReleaseOverNoAllowedColumnReturnsTheRun) {
  Continue({Ends({{0, "8S 7S 6S"}}), 10});
  std::string err;
  const size_t size0 = page->DealCardsTotalList[0].size();
  ASSERT_TRUE(driver->Drag(0, -3, 5, err)) << err;
  driver->Wait(0.3f);
  EXPECT_EQ(page->DealCardsTotalList[0].size(), size0);
  EXPECT_TRUE(page->StepActions.empty());
  EXPECT_EQ(profile::GameData::Instance().steps, 0);
  for (PokerCard* c : page->DealCardsTotalList[0]) EXPECT_EQ(c->GetNode()->Parent(), page->DealAreaStorageTransforms[0]);
  ExpectCardsOk();
}

TEST_F(PageFixture, TapToMovePrefersTheKingRunOfTheSuit) {
  profile::CommonSetting::Instance().TapToMove = true;
  Continue({Ends({{0, "6C"}, {2, "6D"}, {7, "KD QD JD 10D 9D 8D 7D 6D"}, {9, "9S 5D"}}), 10});
  std::string err;
  // The 5D fits the 6C in column 0 and both 6D cards. Column 7 wins because its 6D ends a diamond
  // run from the King, though column 2 comes first.
  ASSERT_TRUE(driver->Tap(9, -1, err)) << err;
  driver->Wait(0.3f);
  EXPECT_EQ(page->DealCardsTotalList[7].back()->CardNumber, 5);
  EXPECT_EQ(page->SoundsPlayed().back(), "flingcard1");
  // A King with no empty column has nowhere to go.
  Continue({Ends({{4, "9S KH"}}), 10});
  const size_t before = page->DealCardsTotalList[4].size();
  ASSERT_TRUE(driver->Tap(4, -1, err)) << err;
  driver->Wait(0.3f);
  EXPECT_EQ(page->DealCardsTotalList[4].size(), before);
  EXPECT_EQ(page->SoundsPlayed().back(), "error");
  EXPECT_TRUE(page->SelectedCardsList.empty());
  ExpectCardsOk();
}

TEST_F(PageFixture, ACompletedRunIsRemovedAndItsUndoTakesTheMoveAlong) {
  Continue({Ends({{3, "9C KH QH JH 10H 9H 8H 7H 6H 5H 4H 3H 2H"}, {6, "AH"}}), 10, {}, "", 500});
  std::string err;
  ASSERT_TRUE(driver->Drag(6, -1, 3, err)) << err;
  driver->Wait(0.1f);
  EXPECT_EQ(page->RemovedRuns(), 0) << "the removal waits 0.2 s";
  driver->Wait(0.3f);
  EXPECT_EQ(page->RemovedRuns(), 1);
  EXPECT_EQ(page->DealCardsTotalList[3].back()->CardNumber, 9);
  driver->Wait(1.5f);
  // Turning up a card in column 6 gives 10 and the removed run 130, so 500 becomes 640. The 9C
  // under the run was already face up, which is why the second step ends in False.
  EXPECT_EQ(page->score, 500 + 10 + 130);
  EXPECT_EQ(Undo(page), "6_3_1_True|3_11_13_False");
  EXPECT_FALSE(page->MaskBlocking());
  ASSERT_TRUE(driver->Undo(err)) << err;
  driver->Frames(2);
  EXPECT_EQ(page->RemovedRuns(), 0);
  EXPECT_EQ(page->DealCardsTotalList[3].back()->CardNumber, 1) << "the 13 cards are back, Ace last";
  EXPECT_TRUE(page->MaskBlocking());
  // Undoing the removal costs 130 + 5. The linked move below costs only its 10, and the whole
  // chain counts as one undo: one move plus one undo gives 2 steps.
  EXPECT_EQ(page->score, 640 - 135);
  driver->Wait(1.0f);
  EXPECT_EQ(page->DealCardsTotalList[6].back()->CardNumber, 1) << "0.9 s later the move is undone too";
  EXPECT_EQ(page->score, 640 - 135 - 10);
  EXPECT_TRUE(page->StepActions.empty());
  EXPECT_EQ(profile::GameData::Instance().steps, 2);
  EXPECT_FALSE(page->btnPopStep->Interactable());
  ExpectCardsOk();
}

TEST_F(PageFixture, OneStockDealCompletesTwoRuns) {
  Continue({Ends({{2, "KS QS JS 10S 9S 8S 7S 6S 5S 4S 3S 2S"}, {8, "KD QD JD 10D 9D 8D 7D 6D 5D 4D 3D 2D"}}), 20, {},
            "6C AD 4C 3C 2C 8C 7C AS 5C 6H"});
  std::string err;
  // The stock is dealt from its end, so 6H goes to column 0, AS to column 2 and AD to column 8.
  // Both runs then have 13 cards; each removal scores 130 and uncovers a card for 10, giving 280.
  ASSERT_TRUE(driver->Stock(err)) << err;
  driver->Wait(2.0f);
  EXPECT_EQ(page->RemovedRuns(), 2);
  EXPECT_EQ(page->washedCardsList.size(), 10u);
  EXPECT_EQ(Undo(page), "-2_-1_10_False|2_11_13_True|8_11_13_True");
  EXPECT_EQ(page->score, 130 + 130 + 10 + 10);
  ExpectCardsOk();
}

TEST_F(PageFixture, StockDealUndoPutsTheSameCardsBack) {
  Continue({Ends({}), 20, {}, "", 120});
  const std::vector<PokerCard*> before = page->washedCardsList;
  std::string err;
  ASSERT_TRUE(driver->Stock(err)) << err;
  driver->Wait(0.6f);
  EXPECT_EQ(page->washedCardsList.size(), 10u);
  ASSERT_TRUE(driver->Undo(err)) << err;
  driver->Wait(1.0f);
  EXPECT_EQ(page->washedCardsList, before);
  // Taking back a deal costs 100 points, here 120 to 20.
  EXPECT_EQ(page->score, 20);
  for (PokerCard* c : page->washedCardsList) EXPECT_TRUE(c->IsBack());
  ASSERT_TRUE(driver->Stock(err)) << err;
  driver->Wait(0.6f);
  EXPECT_EQ(page->DealCardsTotalList[0].back(), before.back());
  EXPECT_EQ(page->DealCardsTotalList[9].back(), before[before.size() - 10]);
  ExpectCardsOk();
}

TEST_F(PageFixture, StockDealIsRefusedWithAnEmptyColumn) {
  Continue({Ends({{5, "-"}}), 10});
  std::string err;
  ASSERT_TRUE(driver->Stock(err)) << err;
  driver->Frames(2);
  EXPECT_EQ(page->washedCardsList.size(), 10u);
  ASSERT_EQ(page->AlertsShown().size(), 1u);
  EXPECT_EQ(page->AlertsShown()[0], "EmptyDealCard");
  EXPECT_TRUE(page->StepActions.empty());
  profile::CommonSetting::Instance().UnlimitedDealCard = true;
  ASSERT_TRUE(driver->Stock(err)) << err;
  driver->Wait(0.6f);
  EXPECT_TRUE(page->washedCardsList.empty());
  EXPECT_EQ(page->DealCardsTotalList[5].size(), 1u);
  ExpectCardsOk();
}

TEST_F(PageFixture, HintListsRunMovesAndALostTableOpensTheGameOver) {
  Continue({Ends({{2, "7H"}, {6, "8C"}, {5, "9S 4D"}, {8, "5S"}}), 0});
  std::string err;
  ASSERT_TRUE(driver->HintButton(err)) << err;
  ASSERT_EQ(page->HintObjList.size(), 2u);
  EXPECT_EQ(page->HintObjList[0].From, 2);
  EXPECT_EQ(page->HintObjList[0].To, 6);
  EXPECT_EQ(page->HintObjList[1].From, 5);
  EXPECT_EQ(page->HintObjList[1].To, 8);
  driver->Frames(2);
  EXPECT_EQ(page->HintDescText->GetText(), "Hint 1/2");
  EXPECT_GT(page->CheckStorageTransform->ChildCount(), 0) << "ghost cards";
  driver->Wait(1.3f);
  EXPECT_EQ(page->HintDescText->GetText(), "Hint 2/2");
  driver->Wait(1.3f);
  EXPECT_EQ(page->HintDescText->GetText(), "");
  EXPECT_FALSE(page->showHint);
  // A press anywhere ends the display at once.
  ASSERT_TRUE(driver->HintButton(err)) << err;
  driver->Wait(0.3f);
  ASSERT_GT(page->CheckStorageTransform->ChildCount(), 0);
  world->Service<engine::PointerInput>().Press(360, 700);
  driver->Frames(2);
  world->Service<engine::PointerInput>().Release(360, 700);
  EXPECT_EQ(page->CheckStorageTransform->ChildCount(), 0);
  EXPECT_FALSE(page->showHint);
  EXPECT_EQ(page->HintDescText->GetText(), "");

  Continue({Ends({}), 0});
  // The fillers offer no move and the stock is empty, so asking for a hint ends the game instead
  // of listing anything.
  ASSERT_TRUE(driver->HintButton(err)) << err;
  EXPECT_TRUE(page->LostShown());
  EXPECT_TRUE(page->HintObjList.empty());
}

TEST_F(PageFixture, ADragThatLeavesNoMoveWithAnEmptyStockLoses) {
  Continue({Ends({{0, "2H 8S"}, {1, "9D"}}), 0});
  std::string err;
  // With 8S on the 9D, column 0 ends in 2H. The ends are now twos, jacks, kings and one eight,
  // none of which fits on another, and there is no stock or empty column.
  ASSERT_TRUE(driver->Drag(0, -1, 1, err)) << err;
  driver->Wait(0.3f);
  EXPECT_TRUE(page->LostShown());
  EXPECT_EQ(page->State(), profile::GameState::Playing) << "a lost game stays in Playing";
}

}  // namespace
}  // namespace game

namespace game {
namespace {

using test::PageFixture;

TEST_F(PageFixture, ASaveDuringARemovalKeepsAGameThatGoesOn) {
  Continue({{"KC", "2D", "JH", "9C KH QH JH 10H 9H 8H 7H 6H 5H 4H 3H 2H", "JC", "JD", "AH", "JS", "KD", "2S"}, 10});
  std::string err;
  ASSERT_TRUE(driver->Drag(6, -1, 3, err)) << err;
  // Two frames are about 0.03 s, so the program closes with the full run still on the table. The
  // reopened game has the run removed and the column ends face up, with both the move and the
  // removal in the undo list.
  driver->Frames(2);  // the removal waits 0.2 s
  RestartApp();
  EXPECT_EQ(page->RemovedRuns(), 1);
  for (auto& col : page->DealCardsTotalList)
    if (!col.empty()) EXPECT_FALSE(col.back()->IsBack());
  EXPECT_EQ(page->StepActions.size(), 2u);
  ExpectCardsOk();
}

}  // namespace
}  // namespace game
