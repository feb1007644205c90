#pragma once
// Settings for a whole subtree: an alpha multiplied into everything drawn
// below, whether its controls are interactable, and whether it can be hit by
// pointer input at all.
#include "engine/core/Component.h"

namespace engine {

class Node;

class CanvasGroup : public Clonable<CanvasGroup> {
 public:
  CanvasGroup() { SetDrawRole(DrawRole::Group); }
  float Alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = a < 0 ? 0 : (a > 1 ? 1 : a); }
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  bool BlocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
  // A group that ignores the groups above it.
  bool IgnoreParentGroups() const { return ignoreParents_; }
  void SetIgnoreParentGroups(bool on) { ignoreParents_ = on; }

  // The combined answers of the enabled groups on the node and above it.
  static float AlphaAt(const Node* node);
  static bool InteractableAt(const Node* node);
  static bool BlocksRaycastsAt(const Node* node);

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParents_ = false;
};

}  // namespace engine
