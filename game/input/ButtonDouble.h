#pragma once
// Two clicks within CheckDoubleTime seconds make a double click.
#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace game {

class ButtonDouble : public engine::Component, public engine::IPointerClickHandler {
 public:
  float CheckDoubleTime = 0.3f;
  std::function<void()> OnDoubleClicked;
  float delayTime = 0.3f;
  bool clickReady = false;

  void OnBtnClick();
  void OnPointerClick(const engine::PointerEvent&) override { OnBtnClick(); }
  void Update() override;
};

}  // namespace game
