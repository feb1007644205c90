#pragma once
// Scales the pointer's drag threshold with the screen density: baseTH pixels
// at basePPI dots per inch.
#include "engine/core/Component.h"

namespace game {

class DragCorrector : public engine::Component {
 public:
  int baseTH = 6;
  int basePPI = 210;
  int dragTH = 0;

  static int Threshold(float dpi, int baseTH, int basePPI) {
    return basePPI == 0 ? 0 : static_cast<int>(dpi) * baseTH / basePPI;
  }
  void Start() override;
};

}  // namespace game
