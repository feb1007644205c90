#pragma once
// The drag component of a card's face: the whole lifted run follows the
// pointer, whichever of its cards is held, and the release is reported to the
// card's release callback.
#include "game/input/ButtonDrag.h"

namespace game {

class PokerCard;

class CardDrag : public ButtonDrag {
 public:
  PokerCard* PokerCard_ = nullptr;

  void OnDragDelta(engine::Vec3 delta) override;
  void OnDrag(const engine::PointerEvent& e) override;
  void OnPointerUp(const engine::PointerEvent& e) override;
};

}  // namespace game
