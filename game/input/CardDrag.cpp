#include "game/input/CardDrag.h"

#include <algorithm>

#include "game/NewGamePage.h"
#include "game/PokerCard.h"

namespace game {

namespace {
bool IsLifted(const PokerCard* card) {
  const NewGamePage* page = NewGamePage::Instance();
  if (!page) return false;
  const auto& lifted = page->SelectedCardsList;
  return std::find(lifted.begin(), lifted.end(), card) != lifted.end();
}
}  // namespace

void CardDrag::OnDragDelta(engine::Vec3 delta) {
  // Only a lifted run follows the pointer: a drag that lifted nothing (it
  // began on a covered card) leaves no mark on the card it began on.
  if (!PokerCard_ || !IsLifted(PokerCard_)) return;
  PokerCard_->DragOrNot = true;
  for (PokerCard* c : NewGamePage::Instance()->SelectedCardsList) c->SetCurrentPosition(c->CurrentPosition() + delta);
}

void CardDrag::OnDrag(const engine::PointerEvent& e) {
  // The press may have enabled this component after its own pointer-down
  // (the lift happens in the press handler), so the drag starts from the press.
  if (IsEnable && !draging) {
    startDragPos = GetLocalPosition(e.pressPosition);
    draging = true;
  }
  ButtonDrag::OnDrag(e);
}

void CardDrag::OnPointerUp(const engine::PointerEvent& e) {
  ButtonDrag::OnPointerUp(e);
  draging = false;
  if (PokerCard_ && PokerCard_->OnCardReleaseAction) PokerCard_->OnCardReleaseAction(PokerCard_);
  if (PokerCard_ && !IsLifted(PokerCard_)) PokerCard_->DragOrNot = false;
}

}  // namespace game
