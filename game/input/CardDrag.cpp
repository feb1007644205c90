#include "game/input/CardDrag.h"

#include "game/NewGamePage.h"
#include "game/PokerCard.h"

namespace game {

void CardDrag::OnDragDelta(engine::Vec3 delta) {
  if (!PokerCard_) return;
  PokerCard_->DragOrNot = true;
  if (NewGamePage* page = NewGamePage::Instance())
    for (PokerCard* c : page->SelectedCardsList) c->SetCurrentPosition(c->CurrentPosition() + delta);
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
}

}  // namespace game
