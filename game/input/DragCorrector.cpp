/*
 * Computes the drag threshold at start from the screen's dpi, or from 96 without a screen: by
 * default 96 * 6 / 210 gives 2 pixels.
 */
#include "game/input/DragCorrector.h"

#include "engine/core/World.h"
#include "engine/input/PointerInput.h"
#include "engine/screen/Screen.h"

namespace game {

void DragCorrector::Start() {
  float dpi = 96;
  if (auto* screen = GetWorld()->FindService<engine::Screen>()) dpi = screen->Dpi();
  dragTH = Threshold(dpi, baseTH, basePPI);
  if (auto* input = GetWorld()->FindService<engine::PointerInput>()) input->SetDragThreshold(dragTH);
}

}  // namespace game
