// Fans of the columns and their squeezing, the grey tint outside the liftable
// run, big cards and the places of the piles.
#include "engine/core/Node.h"
#include "engine/tween/TweenManager.h"
#include "game/NewGamePage.h"
#include "game/PhoneScreenChange.h"
#include "game/PokerCard.h"

namespace game {

namespace {
// Turns the card lists into places on the table. For a column the order matters: RefreshColumnMask
// finds where the liftable run starts, CalcColumnSpace uses that start to choose the steps between
// cards, and RefreshColumnSite uses both to place them. RefreshColumnInfo does the three in turn.
// Two positions count as equal when they are less than 0.00001 apart, so a card already in place
// gets no new tween.
bool AtPlace(engine::Vec3 a, engine::Vec3 b) {
  const engine::Vec3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f;
}
}  // namespace

// Plain arithmetic without a range check, so the layout methods can use it as their answer for a
// bad column number.
engine::Vec3 NewGamePage::ColumnTop(int column) const {
  return {dealCardsPosition.x + dealcardAreaIntervalX * column, dealCardsPosition.y, dealCardsPosition.z};
}

// The column must be valid; unlike its neighbours this method does not check it.
void NewGamePage::ResetCardSpace(int column) { CardListSpaceInfoList[column].Reset(); }

// Reads the stored liftable start, so RefreshColumnMask must run first when the cards of the
// column have changed.
void NewGamePage::CalcColumnSpace(int column) {
  if (column < 0 || column >= kColumnCount) return;
  game::CalcColumnSpace(CardListSpaceInfoList[column], FacesOf(DealCardsTotalList[column]),
                        CardListAbleToMoveNumber[column], dealCardsPosition.y, LayoutHeight());
}

void NewGamePage::CalcColumnSpaceAvg(int column) {
  if (column < 0 || column >= kColumnCount) return;
  game::CalcColumnSpaceAvg(CardListSpaceInfoList[column], FacesOf(DealCardsTotalList[column]),
                           CardListAbleToMoveNumber[column], dealCardsPosition.y, LayoutHeight());
}

// Lays out a column and returns the place of its last card. An expect of -1 handles the whole
// column; otherwise cards from that index on keep their position but still count towards the
// result. The deal passes the new card's index to learn where it should land.
engine::Vec3 NewGamePage::RefreshColumnSite(int column, bool quick, int expect, bool downUpQuick, float delay) {
  const engine::Vec3 top = ColumnTop(column);
  if (column < 0 || column >= kColumnCount) return top;
  auto& col = DealCardsTotalList[column];
  if (col.empty()) return top;
  auto& tweens = Tweens();
  auto placeNow = [&](PokerCard* card, engine::Vec3 place) {
    // A tween still under way would pull the card off its new place, so it is finished first.
    if (tweens.IsTweening(card->GetNode())) tweens.Complete(card->GetNode());
    card->SetCurrentAndTarget(place);
    card->ReparentByColumn(-1);
  };
  if (expect != 0) {
    PokerCard* first = col[0];
    first->TargetPosByTween = top;
    // The first card is put in place at once even when quick is false, unless it is already flying
    // to the top.
    if (!AtPlace(first->CurrentPosition(), top) || first->GetNode()->Parent() != DealAreaStorageTransforms[column]) {
      if (tweens.IsTweening(first->GetNode()) && AtPlace(first->TargetPosition(), top)) {
        // already on its way there
      } else {
        placeNow(first, top);
      }
    }
  }
  const Column faces = FacesOf(col);
  const auto& info = CardListSpaceInfoList[column];
  const int start = CardListAbleToMoveNumber[column];
  bool instant = quick;
  float d = 0;
  for (int k = 1; k < static_cast<int>(col.size()); ++k) {
    // The step is added before the limit is tested, so skipped cards still count in the returned
    // place.
    d += StepAfter(faces, k - 1, start, info);
    if (expect != -1 && k >= expect) continue;
    PokerCard* card = col[k];
    const engine::Vec3 place{top.x, top.y - d, top.z};
    card->TargetPosByTween = place;
    // If the second card has to move down, it and the cards after it are placed at once instead of
    // sliding.
    if (k == 1 && downUpQuick && place.y < card->CurrentPosition().y) instant = true;
    if (!AtPlace(card->CurrentPosition(), place)) {
      if (instant) placeNow(card, place);
      else card->MoveTo(place, -1000, 0.1f, delay, true, -1);
    } else if (card->GetNode()->Parent() != DealAreaStorageTransforms[column] && !tweens.IsTweening(card->GetNode())) {
      // The card is in place but still under another parent, as after a flight or a lift, so only
      // the parent is put right.
      card->ReparentByColumn(-1);
    }
  }
  return {top.x, top.y - d, top.z};
}

// Timed layout used after a drop. With cancollect it also removes the completed run once the mask
// ends, after moveTime plus delay. A column of one card gets no mask and no removal, which is
// enough since a run takes thirteen.
engine::Vec3 NewGamePage::RefreshColumnSite(int column, float moveTime, float delay, bool cancollect) {
  const engine::Vec3 top = ColumnTop(column);
  if (column < 0 || column >= kColumnCount) return top;
  auto& col = DealCardsTotalList[column];
  if (col.empty()) return top;
  col[0]->TargetPosByTween = top;
  if (!AtPlace(col[0]->CurrentPosition(), top)) col[0]->MoveTo(top, -1000, moveTime, delay, true, -1);
  const Column faces = FacesOf(col);
  const auto& info = CardListSpaceInfoList[column];
  const int start = CardListAbleToMoveNumber[column];
  float d = 0;
  if (col.size() > 1) {
    // Taken now because another move may reset MoveCanCollect before the mask ends.
    const int collectColumn = MoveCanCollect;
    ShowMaskFor(maskForDealCard, moveTime + delay, [this, cancollect, collectColumn] {
      if (cancollect) {
        CollectCard(collectColumn >= 0 ? collectColumn : MoveCanCollect, 0);
        MoveCanCollect = -1;
      }
    });
    for (int k = 1; k < static_cast<int>(col.size()); ++k) {
      d += StepAfter(faces, k - 1, start, info);
      const engine::Vec3 place{top.x, top.y - d, top.z};
      col[k]->TargetPosByTween = place;
      if (!AtPlace(col[k]->CurrentPosition(), place)) col[k]->MoveTo(place, -1000, 0.1f, delay, true, -1);
      else if (col[k]->GetNode()->Parent() != DealAreaStorageTransforms[column]) col[k]->ReparentByColumn(-1);
    }
  }
  return {top.x, top.y - d, top.z};
}

// Stores the liftable start even for an empty column or when maskenable is false; layout and hints
// depend on it. The tint follows only when asked for, except that a lone card is cleared in either
// case.
void NewGamePage::RefreshColumnMask(int index, bool maskenable) {
  if (index < 0 || index >= kColumnCount) return;
  auto& col = DealCardsTotalList[index];
  const int start = LiftableStart(FacesOf(col));
  CardListAbleToMoveNumber[index] = start;
  if (col.empty()) return;
  if (col.size() == 1) {
    col[0]->SetMaskEnable(false);
    return;
  }
  if (!maskenable) return;
  // With five cards and a start of 3, cards 0 to 2 turn grey and 3 and 4 stay clear.
  for (int i = 0; i < static_cast<int>(col.size()); ++i) col[i]->SetMaskEnable(i < start);
}

void NewGamePage::RefreshAllColumnMask() {
  for (int c = 0; c < kColumnCount; ++c) RefreshColumnMask(c, true);
}

// Relies on the stored liftable starts, so after cards have changed RefreshAllColumnMask has to
// come first.
void NewGamePage::RefreshAllColumnSite(bool quick) {
  for (int c = 0; c < kColumnCount; ++c) {
    CalcColumnSpace(c);
    RefreshColumnSite(c, quick, -1, false, 0);
  }
}

void NewGamePage::RefreshColumnInfo(int column, bool quick) {
  RefreshColumnMask(column, true);
  CalcColumnSpace(column);
  RefreshColumnSite(column, quick, -1, true, 0);
}

// A DeviceOrientation of 0 leaves the choice to the page's own gameOrientation_.
bool NewGamePage::CanUseBigCard() const {
  const bool landscape = PhoneScreenChange::DeviceOrientation > 2 ||
                         (PhoneScreenChange::DeviceOrientation == 0 && gameOrientation_ >= 3);
  return game::CanUseBigCard(landscape, RootWidth());
}

void NewGamePage::HideCoveredPileCards() {
  // A card resting inside a heap of the stock or of the removed runs is hidden
  // by the card above it; leaving it out saves drawing up to 90 pictures.
  auto& tweens = Tweens();
  auto settle = [&](const std::vector<PokerCard*>& list, engine::Node* container, auto samePlace) {
    for (size_t i = 0; i < list.size(); ++i) {
      PokerCard* c = list[i];
      engine::Node* n = c->GetNode();
      const bool resting = n->Parent() == container && !tweens.IsTweening(n);
      // Both cards must be at rest under the container; while the upper one is flying, the lower
      // one can be seen and has to stay visible.
      const bool covered = resting && i + 1 < list.size() && samePlace(i, i + 1) &&
                           list[i + 1]->GetNode()->Parent() == container && !tweens.IsTweening(list[i + 1]->GetNode());
      if (n->ActiveSelf() == covered) n->SetActive(!covered);
    }
  };
  // Stock heaps hold ten cards and the fifth takes the rest: 39 and 40 lie in different heaps, 49
  // and 50 in the same one.
  settle(washedCardsList, WashCardsStorageTransform,
         [](size_t a, size_t b) { return std::min<size_t>(a / 10, 4) == std::min<size_t>(b / 10, 4); });
  // Thirteen collected cards make one pile, so the last card of each run stays visible.
  settle(CollectionCardsList_1, CollectAreaStorageTransform, [](size_t a, size_t b) { return a / 13 == b / 13; });
  // Cards that have left a heap are always shown.
  for (auto& col : DealCardsTotalList)
    for (PokerCard* c : col)
      if (!c->GetNode()->ActiveSelf()) c->GetNode()->SetActive(true);
  for (PokerCard* c : SelectedCardsList)
    if (!c->GetNode()->ActiveSelf()) c->GetNode()->SetActive(true);
}

// Applies the current face, back and size to the cards of the stock, the lift, the collected runs
// and the columns, without moving them.
void NewGamePage::RefreshCardAppearance() {
  const bool big = CanUseBigCard();
  auto refresh = [big](const std::vector<PokerCard*>& list) {
    for (PokerCard* c : list) {
      c->RefreshCardFace();
      c->RefreshCardBack();
      c->SetCardSize(big);
    }
  };
  refresh(washedCardsList);
  refresh(SelectedCardsList);
  refresh(CollectionCardsList_1);
  for (auto& col : DealCardsTotalList) refresh(col);
}

// Takes the origins of the collected piles and the stock from their marker nodes. Places worked
// out earlier do not follow, so cards have to be laid out again afterwards.
void NewGamePage::RefreshCollectPostion() {
  if (cardCollectionbgground) {
    const engine::Vec3 p = cardCollectionbgground->LocalPosition();
    firstEndPos = {p.x, p.y, 0};
  }
  if (btnResetBackCards) initCardPos = btnResetBackCards->LocalPosition();
}

}  // namespace game
