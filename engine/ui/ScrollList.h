#pragma once
// A scroll view: its node's rectangle is the viewport, a content child moves
// inside it by dragging (vertical and/or horizontal), keeps moving with inertia
// after a release, and is clamped so the content's edges never come inside the
// viewport (content smaller than the viewport stays at its start). The
// viewport clips the content (a Mask is added when the node has none). The
// mouse wheel scrolls too.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Node;

class ScrollList : public Component,
                   public IPointerDownHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  ScrollList() = default;
  ScrollList(const ScrollList& other);
  std::unique_ptr<Component> Clone() const override;

  // The moving child (by default the node's first child).
  Node* Content() const { return content_.Get(); }
  void SetContent(Node* content) { content_ = content; }
  bool Vertical() const { return vertical_; }
  void SetVertical(bool on) { vertical_ = on; }
  bool Horizontal() const { return horizontal_; }
  void SetHorizontal(bool on) { horizontal_ = on; }
  bool Inertia() const { return inertia_; }
  void SetInertia(bool on) { inertia_ = on; }
  // Fraction of the speed left after one second of coasting.
  float DecelerationRate() const { return deceleration_; }
  void SetDecelerationRate(float r) { deceleration_ = r; }
  // Pixels per wheel step.
  float ScrollSensitivity() const { return wheelStep_; }
  void SetScrollSensitivity(float s) { wheelStep_ = s; }

  // 0..1 along each axis: x 0 = left end shown, y 1 = top end shown.
  Vec2 NormalizedPosition() const;
  void SetNormalizedPosition(Vec2 p);
  float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
  void SetVerticalNormalizedPosition(float y);
  float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float x);
  Vec2 Velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {}; }
  bool IsDragging() const { return dragging_; }

  // Emitted with the normalized position whenever the content moves.
  Signal<Vec2> OnValueChanged;

  void Awake() override;
  void LateUpdate() override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent& e) override;
  void OnScroll(const ScrollEvent& e) override;

 private:
  Node* ResolveContent();
  void MoveContentTo(Vec2 anchored);
  Vec2 Clamp(Vec2 anchored);
  Vec2 ToLocalDelta(Vec2 worldDelta) const;

  Weak<Node> content_;
  std::vector<int> contentPath_;
  bool vertical_ = true, horizontal_ = false, inertia_ = true;
  float deceleration_ = 0.135f;
  float wheelStep_ = 30;
  Vec2 velocity_{};
  bool dragging_ = false;
  Vec2 dragStartContent_{};
  Vec2 dragStartPointer_{};
  Vec2 prevContent_{};
  bool havePrev_ = false;
};

}  // namespace engine
