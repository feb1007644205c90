/*
 * The first click arms clickReady and starts the delayTime countdown; a second click before Update
 * runs it out fires OnDoubleClicked and disarms.
 */
#include "game/input/ButtonDouble.h"

#include "engine/core/World.h"

namespace game {

void ButtonDouble::OnBtnClick() {
  if (clickReady) {
    clickReady = false;
    if (delayTime > 0 && OnDoubleClicked) OnDoubleClicked();
  } else {
    clickReady = true;
    delayTime = CheckDoubleTime;
  }
}

void ButtonDouble::Update() {
  delayTime -= GetWorld()->GetClock().DeltaTime();
  if (delayTime <= 0) clickReady = false;
}

}  // namespace game
