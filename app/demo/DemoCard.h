#pragma once
// A card of the demo table: a back and a face picture on one node. It flips
// face up (the back narrows to nothing, then the face widens from nothing),
// lifts on a press, follows the pointer while dragged and glides home in 0.1 s
// on release.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/ui/PointerHandlers.h"

namespace quenby {

class DemoCard : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IDragHandler,
                 public engine::IPointerUpHandler {
 public:
  // Seconds of each half of a flip and of the glide home.
  static constexpr float kFlipHalf = 0.1f;
  static constexpr float kGlide = 0.1f;

  // Makes a card node under `parent`: `size` in table units, back shown.
  static DemoCard* Create(engine::Node* parent, const std::string& name, engine::SpritePtr back,
                          engine::SpritePtr face, engine::Vec2 size);

  bool IsFaceUp() const { return faceUp_; }
  bool IsLifted() const { return lifted_; }
  // Where the card rests in its parent's frame.
  engine::Vec3 Home() const { return home_; }
  // Travels to a new home in `duration` seconds after `delay` (0: at once).
  void MoveHome(engine::Vec3 home, float duration, float delay = 0);
  // Turns face up after `delay` seconds.
  void FlipUp(float delay = 0);

  void OnPointerDown(const engine::PointerEvent& e) override;
  void OnDrag(const engine::PointerEvent& e) override;
  void OnPointerUp(const engine::PointerEvent& e) override;

 private:
  engine::Node* Back() const;
  engine::Node* Face() const;
  engine::Vec3 home_{};
  engine::Vec2 grab_{};  // card position minus pointer position at the press
  bool faceUp_ = false;
  bool lifted_ = false;
};

}  // namespace quenby
