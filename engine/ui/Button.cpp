/*
 * Turns pointer events and interactivity changes into a tint on a target graphic and a click
 * signal. Handlers and setters change the flags first and then call ApplyTint, which works out the
 * colour afresh from them, so the order within each handler matters. Update polls for changes made
 * by groups above. A copied button carries its target as a path of child indices, which Awake
 * follows under the copy's own node.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
namespace {

// Child indices leading from `from` down to `to`; false when `to` is not below.
bool PathBetween(const Node* from, const Node* to, std::vector<int>& path) {
  path.clear();
  for (const Node* n = to; n; n = n->Parent()) {
    // When both nodes are the same the path is empty and the result is true, so Awake's walk stays
    // on the button's own node.
    if (n == from) {
      std::reverse(path.begin(), path.end());
      return true;
    }
    path.push_back(n->SiblingIndex());
  }
  path.clear();
  return false;
}

}  // namespace

Button::Button(const Button& other)
    : Component(other),
      interactable_(other.interactable_),
      normal_(other.normal_),
      pressed_(other.pressed_),
      disabled_(other.disabled_) {
  // The copy's target sits at the same place under the copy's node.
  if (const Graphic* g = other.target_.Get(); g && other.GetNode() && g->GetNode())
    targetFromCopy_ = PathBetween(other.GetNode(), g->GetNode(), targetPath_);
}

std::unique_ptr<Component> Button::Clone() const { return std::make_unique<Button>(*this); }

void Button::Awake() {
  if (targetFromCopy_) {
    Node* n = GetNode();
    // A missing child turns n null and ends the walk; the fallback below then looks on the
    // button's own node.
    for (int i : targetPath_) n = n ? n->Child(i) : nullptr;
    if (n) target_ = n->GetComponent<Graphic>();
    targetFromCopy_ = false;
  }
  if (!target_) target_ = GetNode()->GetComponent<Graphic>();
  lastInteractable_ = IsInteractable();
  ApplyTint();
}

void Button::OnEnable() { ApplyTint(); }

void Button::OnDisable() {
  pressedNow_ = false;
  ApplyTint();
}

void Button::Update() {
  // A group above may switch interactivity without telling the button.
  const bool now = IsInteractable();
  if (now != lastInteractable_) {
    lastInteractable_ = now;
    if (!now) pressedNow_ = false;
    ApplyTint();
  }
}

void Button::SetInteractable(bool on) {
  interactable_ = on;
  if (!on) pressedNow_ = false;
  lastInteractable_ = IsInteractable();
  ApplyTint();
}

bool Button::IsInteractable() const {
  return interactable_ && (!GetNode() || CanvasGroup::InteractableAt(GetNode()));
}

void Button::SetTargetGraphic(Graphic* g) {
  // The old graphic goes back to white, or it would keep this button's last tint.
  if (Graphic* old = target_.Get(); old && old != g) old->SetStateTint(Color::White());
  target_ = g;
  ApplyTint();
}

void Button::ApplyTint() {
  Graphic* g = target_.Get();
  if (!g) return;
  // Disabled is tested first, so it wins over a press still held.
  if (!IsInteractable())
    g->SetStateTint(disabled_);
  else if (pressedNow_)
    g->SetStateTint(pressed_);
  else
    g->SetStateTint(normal_);
}

void Button::Click() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  OnClick.Emit();
}

void Button::OnPointerDown(const PointerEvent&) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  pressedNow_ = true;
  ApplyTint();
}

void Button::OnPointerUp(const PointerEvent&) {
  pressedNow_ = false;
  ApplyTint();
}

void Button::OnPointerClick(const PointerEvent&) { Click(); }

}  // namespace engine
