// Lifting a run, dragging it, dropping it on the column chosen under the
// pointer, and returning it to its column.
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "game/NewGamePage.h"
#include "game/PokerCard.h"
#include "game/input/ButtonPress.h"
#include "game/input/CardDrag.h"
#include "profile/CommonSetting.h"
#include "profile/GameData.h"

namespace game {

// Moves a run of cards between its column and the player's hand. A press takes the run out of the
// column's list into SelectedCardsList; a release, a click on the background or a cancel then
// sends it to another column or back. While lifted, the cards keep the CardColumn they came from,
// which is how the return path finds their home. BackToTheOriginalColumnByTween does not empty
// SelectedCardsList, so its callers clear the list afterwards; otherwise the same cards would be
// added to a column twice.
void NewGamePage::OnPlayerSelected(PokerCard* card) {
  if (State() != profile::GameState::Playing || MaskBlocking()) return;
  profile::GameData::Instance().StartCalcTime = true;
  CheckEffectSetFalse();
  CancelHintDisplay();
  CloseAlerts();
  if (!SelectedCardsList.empty()) {
    BackToTheOriginalColumnByTween(true);
    SelectedCardsList.clear();
  }
  if (card->IsBack()) {
    RefreshSelected(-1);
    return;
  }
  const int c = card->CardColumn();
  if (c >= 0 && c < kColumnCount) {
    auto& col = DealCardsTotalList[c];
    auto it = std::find(col.begin(), col.end(), card);
    if (it != col.end()) {
      SelectedCardColumn = c;
      RefreshSelected(static_cast<int>(it - col.begin()));
      return;
    }
  }
  RefreshSelected(-2);
}

// An index of 0 or more lifts from that card down, -1 starts at the top of SelectedCardColumn, and
// -2 lifts nothing new and only handles cards already in SelectedCardsList.
void NewGamePage::RefreshSelected(int selectIndex) {
  if (SelectedCardColumn >= 0 && SelectedCardColumn < kColumnCount && selectIndex != -2) {
    auto& col = DealCardsTotalList[SelectedCardColumn];
    const int start = selectIndex == -1 ? 0 : selectIndex;
    // CardListAbleToMoveNumber is the lowest index that may be lifted. In a column of 8 cards with
    // the value 5, a press on index 6 lifts cards 6 and 7, and a press on index 3 lifts none.
    if (start < CardListAbleToMoveNumber[SelectedCardColumn] || start >= static_cast<int>(col.size())) return;
    int lifted = 0;
    for (int i = start; i < static_cast<int>(col.size()); ++i)
      if (!col[i]->IsBack()) {
        SelectedCardsList.push_back(col[i]);
        ++lifted;
      }
    // Cutting the tail by the number lifted removes the right cards only while no face-down card
    // lies after a face-up one. In the example above, 8 - 2 leaves 6.
    col.resize(col.size() - lifted);
  }
  for (PokerCard* card : SelectedCardsList) {
    if (card->DragAndDropController) card->DragAndDropController->IsEnable = true;
    card->CompleteMotions();
    card->GetNode()->SetParent(SelectListStorageTransform, false);
    // A local position is relative to the parent, so it is written after the card has moved under
    // SelectListStorageTransform.
    card->GetNode()->SetLocalPosition(card->CurrentPosition());
  }
  if (!SelectedCardsList.empty()) SetPokerCardList_Deal_ParaList_isMoveIn_Allowed(SelectedCardColumn);
}

void NewGamePage::OnPlayerRelease(PokerCard* card) {
  if (!SelectedCardsList.empty()) {
    // -99 asks for the target to be chosen from where the run is held. Passing the card's own
    // column lets a release without a drag count as a tap.
    OnPlayerRelease(card->CardColumn(), -99, true, false, false);
    return;
  }
  if (State() != profile::GameState::Playing || MaskBlocking()) return;
  // A card in motion takes no presses.
  if (card->CardBgBoxCollider2D && !card->CardBgBoxCollider2D->Enabled()) return;
  const int c = card->CardColumn();
  if (c < 0 || c >= kColumnCount) return;
  auto& col = DealCardsTotalList[c];
  if (std::find(col.begin(), col.end(), card) == col.end()) return;
  const auto& info = CardListSpaceInfoList[c];
  // With nothing lifted, a release only spaces the column anew, by a method that depends on its
  // present gaps: 30 and 30 go to CalcColumnSpace, 20 and 30 to CalcColumnSpaceAvg.
  if (info.showSpace == info.showDescendingShow) CalcColumnSpace(c);
  else CalcColumnSpaceAvg(c);
  RefreshColumnSite(c, false, -1, false, 0);
}

void NewGamePage::OnPlayerRelease(int cardColumn, int toColumn, bool, bool, bool click) {
  if (SelectedCardsList.empty()) return;
  const int origin = SelectedCardsList.front()->CardColumn();
  // A run counts as dragged whichever of its cards was held.
  bool dragged = false;
  for (PokerCard* c : SelectedCardsList) dragged = dragged || c->DragOrNot;
  if (maskForSelect && maskForSelect->ActiveSelf()) maskForSelect->SetActive(false);
  // This is a tap, not a drop. With TapToMove off the run stays lifted, so a later click on the
  // background can still place it.
  if (cardColumn == origin && !dragged) {
    if (profile::CommonSetting::Instance().TapToMove) AutoMoveToAvaiblePlace();
    return;
  }
  // Dragging moves the nodes, so the cards take over the node positions here and the next motion
  // starts where the run was let go.
  for (PokerCard* c : SelectedCardsList) c->SetCurrentAndTarget(c->GetNode()->LocalPosition());
  const int target = toColumn == -99 ? ChooseDropColumn() : toColumn;
  bool moved = false;
  if (target < 0 || target >= kColumnCount) {
    BackToTheOriginalColumnByTween(!dragged);
  } else if (target == origin) {
    BackToTheOriginalColumnByTween(false);
  } else {
    moved = CardsFromSelectedToPlayPool(target, click, !dragged, false);
    if (moved) PlayOneShot("put");
  }
  // A flag left set would make the next plain tap on this card count as a drag.
  for (PokerCard* c : SelectedCardsList) c->DragOrNot = false;
  SelectedCardsList.clear();
  // While the stock still holds cards another deal can follow, so the check for a lost game waits
  // until it is empty.
  if (moved && washedCardsList.empty()) CheckNoMoveWhenSettled();
  EnableUndoButtonIfNeeded();
}

// Gathers the table's state for the free function that picks the column. -1 means no column, and
// OnPlayerRelease then returns the run home.
int NewGamePage::ChooseDropColumn() const {
  DropQuery q;
  q.landscape = IsLandscape();
  engine::Node* held = SelectedCardTransform.Get();
  if (!held || SelectedCardsList.empty()) return -1;
  q.held = held->LocalPosition();
  q.firstCardX = SelectedCardsList.front()->GetNode()->LocalPosition().x;
  q.origin = SelectedCardsList.front()->CardColumn();
  for (int c = 0; c < kColumnCount; ++c) {
    q.allowed[c] = CardListSpaceInfoList[c].isMoveIn_Allowed;
    // Without a placeholder node the column's x is computed: with a first x of -300 and a pitch of
    // 70, column 3 lies at -90.
    q.placeholderX[c] = dealcardbgground[c] ? dealcardbgground[c]->LocalPosition().x : dealCardsPosition.x + dealcardAreaIntervalX * c;
  }
  q.pitch = dealcardAreaIntervalX;
  q.dealX = dealCardsPosition.x;
  q.firstEndPosX = firstEndPos.x;
  q.checkCollectAreaY = checkCollectAreaY;
  // The game:: prefix is needed, since the bare name would find this member function instead.
  return game::ChooseDropColumn(q);
}

void NewGamePage::BackToTheOriginalColumnByTween(bool quicksite) {
  if (SelectedCardsList.empty()) return;
  const int column = SelectedCardsList.front()->CardColumn();
  if (column < 0 || column >= kColumnCount) {
    engine::Log::Warning("NewGamePage: a lifted run without a column; returning it to the stock");
    for (PokerCard* c : SelectedCardsList) washedCardsList.push_back(c);
    return;
  }
  auto& col = DealCardsTotalList[column];
  // This is the index of the first returning card: with 6 cards left and 2 coming back it is 6,
  // and they get indexes 6 and 7.
  const int expect = static_cast<int>(col.size());
  PokerCard* last = col.empty() ? nullptr : col.back();
  if (last) last->CardIndex = expect - 1;
  for (PokerCard* c : SelectedCardsList) {
    c->DragOrNot = false;
    c->CardIndex = static_cast<int>(col.size());
    col.push_back(c);
  }
  // The gaps are worked out after the run has rejoined the list, so they suit the full length of
  // the column.
  CalcColumnSpace(column);
  RefreshColumnSite(column, quicksite, expect, true, 0);
  const auto& info = CardListSpaceInfoList[column];
  engine::Vec3 place;
  if (last) {
    // The gap below the last remaining card depends on that card: face down, face up but not
    // movable, or part of the movable run. With its target at y -100 and gaps of 30, the run lands
    // at -130, -160 and so on.
    float step = info.showDescendingShow;
    if (last->IsBack()) step = info.notShowSpace;
    else if (last->CardIndex < CardListAbleToMoveNumber[column]) step = info.showSpace;
    place = last->TargetPosByTween - engine::Vec3(0, step, 0);
  } else {
    place = ColumnTop(column);
  }
  for (size_t i = 0; i < SelectedCardsList.size(); ++i) {
    PokerCard* c = SelectedCardsList[i];
    if (i > 0) place = place - engine::Vec3(0, info.showDescendingShow, 0);
    c->TargetPosByTween = place;
    if (quicksite) {
      c->SetCurrentAndTarget(place);
      // Back under its column at once, so cards dealt onto it later draw above.
      c->ReparentByColumn(-1);
    } else {
      c->MoveTo(place, -1000, 0.1f, 0, true, -1);
    }
  }
}

void NewGamePage::CancelSelectCardList(bool quick) {
  if (SelectedCardsList.empty()) return;
  BackToTheOriginalColumnByTween(quick);
  SelectedCardsList.clear();
}

void NewGamePage::OnCardAreaRelease(int toColumn) {
  if (State() != profile::GameState::Playing || MaskBlocking()) return;
  // Only a column without cards takes a run this way.
  if (SelectedCardsList.empty() || toColumn < 0 || toColumn >= kColumnCount ||
      !DealCardsTotalList[toColumn].empty())
    return;
  CheckEffectSetFalse();
  CardsFromSelectedToPlayPool(toColumn, true, false, false);
  SelectedCardsList.clear();
}

void NewGamePage::CheckEffectSetFalse() {
  if (maskForCheck && maskForCheck->ActiveSelf()) maskForCheck->SetActive(false);
}

void NewGamePage::OnBgClick(engine::Vec3 localPos) {
  CheckEffectSetFalse();
  if (SelectedCardsList.empty()) return;
  // Counts whole pitches from the left end: with firstEndPos.x at -350 and a pitch of 70, a click
  // at x -100 gives 250 / 70, cut to column 3.
  const int c = static_cast<int>((localPos.x + std::fabs(firstEndPos.x)) / dealcardAreaIntervalX);
  const int own = SelectedCardsList.front()->CardColumn();
  // -99 as the card's column matches no origin, so the release is not taken for a tap and goes on
  // to column c.
  if (c >= 0 && c <= 6 && c != own) OnPlayerRelease(-99, c, false, false, true);
}

}  // namespace game
