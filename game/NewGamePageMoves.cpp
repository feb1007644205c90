// Drop permission, moving a lifted run (or its lower part), tap-to-move and
// turning up the last card of a column.
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "game/NewGamePage.h"
#include "game/PokerCard.h"
#include "game/input/ButtonPress.h"
#include "game/input/CardDrag.h"
#include "profile/GameData.h"

namespace game {

// Decides where lifted cards may go and moves them between columns. Lifted cards are held in
// SelectedCardsList, outside their column, but keep its number, which is how a refused move finds
// its way back. CardsFromSelectedToPlayPool does the move for a drop or a tap, records the step
// before covered cards are turned up, and then lays out both columns. A run completed by the move
// is noted in MoveCanCollect and removed after the layout.
void NewGamePage::SetPokerCardList_Deal_ParaList_isMoveIn_Allowed(int selectColumn) {
  const auto allowed = DropPermissions(AllFaces(), selectColumn, FacesOf(SelectedCardsList));
  for (int c = 0; c < kColumnCount; ++c) CardListSpaceInfoList[c].isMoveIn_Allowed = allowed[c];
}

// Returns true when at least one card has changed column. An index outside the columns sends the
// lift back; an empty target takes the whole lift; otherwise the part that fits moves and the rest
// goes back. The lifted list ends up empty in each case.
bool NewGamePage::CardsFromSelectedToPlayPool(int index, bool click, bool quickBackSite, bool totalMatch) {
  if (SelectedCardsList.empty()) return false;
  if (index < 0 || index >= kColumnCount) {
    BackToTheOriginalColumnByTween(quickBackSite);
    SelectedCardsList.clear();
    return false;
  }
  MoveCanCollect = -1;
  auto& data = profile::GameData::Instance();
  const int s = SelectedCardsList.front()->CardColumn();
  const bool sourceIsColumn = s >= 0 && s < kColumnCount;
  auto& target = DealCardsTotalList[index];
  bool moved = false;

  if (target.empty()) {
    const int n = static_cast<int>(SelectedCardsList.size());
    if (s == index) {
      // The whole column was lifted: it goes straight back.
      for (int k = 0; k < n; ++k) {
        PokerCard* card = SelectedCardsList[k];
        card->CardIndex = k;
        card->DragOrNot = false;
        // A provisional fan with even steps; RefreshColumnInfo below replaces it with the real
        // spacing.
        card->SetCurrentAndTarget(ColumnTop(index) - engine::Vec3(0, dealcardAreaIntervalY * k, 0));
        card->TargetPosByTween = card->TargetPosition();
        target.push_back(card);
        card->ReparentByColumn(-1);
      }
      SelectedCardsList.clear();
      RefreshColumnInfo(index, true);
      EnableUndoButtonIfNeeded();
      return false;
    }
    // Read before the exposed card is turned up, so the step keeps the state that was there before
    // the move.
    const bool preBack = sourceIsColumn && !DealCardsTotalList[s].empty() && DealCardsTotalList[s].back()->IsBack();
    StepActions.push_back(UserStepAction(s, index, n, preBack));
    for (int k = 0; k < n; ++k) {
      PokerCard* card = SelectedCardsList[k];
      card->SetCardColumn(index);
      card->CardIndex = k;
      card->DragOrNot = false;
      target.push_back(card);
    }
    // The run keeps the run step of an empty column unless the column must be squeezed.
    RefreshColumnMask(index, true);
    CalcColumnSpace(index);
    const Column faces = FacesOf(target);
    for (int k = 0; k < n; ++k) {
      PokerCard* card = target[k];
      // Takes the smaller of the two drops. With an interval of 40 the fourth card would lie 120
      // down, but if the squeezed column gives 90, 90 is used.
      const float drop = k == 0 ? 0
                                : std::min(dealcardAreaIntervalY * k,
                                           DropOf(faces, k, CardListAbleToMoveNumber[index], CardListSpaceInfoList[index]));
      const engine::Vec3 place = ColumnTop(index) - engine::Vec3(0, drop, 0);
      card->TargetPosByTween = place;
      // After a tap the cards fly from their old column; after a drop they are set down at once.
      if (click) {
        card->MoveTo(place, -1000, 0.15f, 0, true, -1);
      } else {
        card->SetCurrentAndTarget(place);
        card->ReparentByColumn(-1);
      }
    }
    SelectedCardsList.clear();
    ++data.steps;
    SetStepsText(data.steps);
    if (sourceIsColumn) {
      RefreshColumnMask(s, true);
      CalcColumnSpace(s);
      RefreshColumnSite(s, false, -1, false, 0);
    }
    CheckLastCard_2();
    EnableUndoButtonIfNeeded();
    return true;
  }

  const PokerCard* last = target.back();
  // Index of the first lifted card that goes along, negative if none fits. A lift of five with m =
  // 2 moves the last three cards and returns the first two.
  const int m = FirstMovedIndex(FacesOf(SelectedCardsList), last->CardNumber, totalMatch);
  bool completes = false;
  if (m >= 0) {
    moved = true;
    const int count = static_cast<int>(SelectedCardsList.size()) - m;
    const int baseIndex = last->CardIndex + 1;
    for (int j = 0; j < count; ++j) {
      PokerCard* card = SelectedCardsList[m + j];
      card->SetCardColumn(index);
      card->CardIndex = baseIndex + j;
      card->DragOrNot = false;
      target.push_back(card);
    }
    // Tested on the joined column, since the run may consist of cards from both parts.
    if (EndsWithCompletedRun(FacesOf(target))) {
      MoveCanCollect = index;
      completes = true;
    }
    UserStepAction step(s, index, count, false);
    // With m above 0 part of the lift returns to the source, so the card beneath it is not
    // exposed. The flag is set before CheckLastCard turns that card up.
    if (m == 0 && sourceIsColumn && !DealCardsTotalList[s].empty() && DealCardsTotalList[s].back()->IsBack()) {
      step.PreCardIsBack = true;
      CheckLastCard(s);
    }
    StepActions.push_back(step);
    ++data.steps;
    SetStepsText(data.steps);
    // Keeps the cards above the split, which are sent back below.
    SelectedCardsList.resize(m);
  }
  if (!SelectedCardsList.empty()) {
    BackToTheOriginalColumnByTween(quickBackSite);
    SelectedCardsList.clear();
  }
  if (moved) {
    if (m == 0 && sourceIsColumn) {
      RefreshColumnMask(s, true);
      CalcColumnSpace(s);
      RefreshColumnSite(s, false, -1, false, 0);
    }
    RefreshColumnMask(index, true);
    CalcColumnSpace(index);
    if (completes) {
      // This overload removes the run when its 0.2 s mask ends; the longer wait below then turns
      // up exposed cards and lays out what remains.
      RefreshColumnSite(index, 0.2f, 0, true);
      ShowMaskFor(maskForDealCard, 0.75f, [this, index] {
        // Cards may have been lifted during the wait. Their column then ends in the card beneath
        // them, which must not be turned up while the lift can still return.
        if (SelectedCardsList.empty()) CheckLastCard_2();
        RefreshColumnInfo(index, false);
      });
    } else {
      RefreshColumnSite(index, false, -1, false, 0);
      if (SelectedCardsList.empty()) CheckLastCard_2();
    }
  }
  EnableUndoButtonIfNeeded();
  return moved;
}

// Looks for the best column for a tap without moving a card; negative when nothing is lifted or no
// column suits.
int NewGamePage::SetPokerCardList_Deal_ParaList_isMoveIn_AllowedForAutoMove() {
  if (SelectedCardsList.empty()) return -1;
  const PokerCard* first = SelectedCardsList.front();
  return TapToMoveTarget(AllFaces(), Starts(), {first->CardSuit, first->CardNumber, first->IsBack(), 0},
                         first->CardColumn());
}

void NewGamePage::AutoMoveToAvaiblePlace() {
  const int target = SetPokerCardList_Deal_ParaList_isMoveIn_AllowedForAutoMove();
  // The last argument asks for a match of the whole lift, so a tap does not split a run as a drop
  // may.
  if (target >= 0 && CardsFromSelectedToPlayPool(target, true, false, true)) {
    PlayOneShot("flingcard1");
    CheckIsWin();
  } else {
    PlayOneShot("error");
    // If no target was found, the lift is still held and goes back here. If the move itself was
    // refused, the list is already empty and the loop does nothing.
    for (PokerCard* card : SelectedCardsList) {
      card->Shake();
      const int c = card->CardColumn();
      if (c >= 0 && c < kColumnCount) {
        // Cards return front first, so the column's size before each push is the right index and
        // the run keeps its order.
        card->CardIndex = static_cast<int>(DealCardsTotalList[c].size());
        card->DragOrNot = false;
        DealCardsTotalList[c].push_back(card);
        card->ReparentByColumn(-1);
      } else {
        engine::Log::Warning("NewGamePage: a lifted card without a column; returning it to the stock");
        washedCardsList.push_back(card);
      }
    }
    SelectedCardsList.clear();
  }
  EnableUndoButtonIfNeeded();
}

// Turns up a covered last card and scores 10 for it. A face-up last card is left alone, so a
// repeated call does not score twice.
void NewGamePage::CheckLastCard(int column) {
  if (column < 0 || column >= kColumnCount) return;
  auto& col = DealCardsTotalList[column];
  if (col.empty() || !col.back()->IsBack()) return;
  col.back()->BackToOpen(0.1f, 0);
  ScoreChange(10);
}

// Lifted cards are missing from their columns here, so call it when nothing is lifted, or the card
// beneath them would be turned up.
void NewGamePage::CheckLastCard_2() {
  for (int c = 0; c < kColumnCount; ++c) CheckLastCard(c);
}

}  // namespace game
