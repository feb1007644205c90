#pragma once
// A button: a touch control that tints a target graphic by its state (normal,
// pressed, disabled) and emits OnClick when a press is released over it.
// It is interactable when its own flag and every CanvasGroup above allow it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Signal.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
 public:
  Button() = default;
  // A copy (Node::Clone) keeps the colours and the flag, finds the target at the
  // same place under the copy, and has no click subscribers.
  Button(const Button& other);
  std::unique_ptr<Component> Clone() const override;

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // The own flag and every CanvasGroup above.
  bool IsInteractable() const;

  // The graphic that shows the state; by default the node's own graphic.
  Graphic* TargetGraphic() const { return target_.Get(); }
  void SetTargetGraphic(Graphic* g);

  Color NormalColor() const { return normal_; }
  Color PressedColor() const { return pressed_; }
  Color DisabledColor() const { return disabled_; }
  void SetNormalColor(Color c) { normal_ = c; ApplyTint(); }
  void SetPressedColor(Color c) { pressed_ = c; ApplyTint(); }
  void SetDisabledColor(Color c) { disabled_ = c; ApplyTint(); }
  bool IsPressed() const { return pressedNow_; }

  Signal<> OnClick;

  // Clicks it as a pointer would (when interactable).
  void Click();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnPointerClick(const PointerEvent& e) override;

 private:
  void ApplyTint();

  bool interactable_ = true;
  Weak<Graphic> target_;
  std::vector<int> targetPath_;  // child indices to the target, kept by copies
  bool targetFromCopy_ = false;
  Color normal_ = Color::White();
  Color pressed_ = Color::Rgb255(200, 200, 200);
  Color disabled_ = Color::Rgb255(200, 200, 200, 128);
  bool pressedNow_ = false;
  bool lastInteractable_ = true;
};

}  // namespace engine
