#pragma once
// Base of every drawable interface element (image, text). A graphic draws its
// node's layout rectangle; when it is a touch target, pointer input can hit it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Renderer;

struct DrawContext {
  Renderer& renderer;
  Affine world;      // the node's world matrix
  float alpha = 1;   // product of group alphas above the node
};

class Graphic : public Component {
 public:
  Graphic() { SetDrawRole(DrawRole::Graphic); }
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  float Alpha() const { return color_.a; }
  void SetAlpha(float a) { color_.a = a; }
  // A second colour multiplied into the drawn colour, owned by controls that
  // show a state on this graphic (a button's normal/pressed/disabled tint), so
  // that fades and colour tweens of the graphic's own colour keep working.
  Color StateTint() const { return stateTint_; }
  void SetStateTint(Color c) { stateTint_ = c; }
  // The colour to draw with under a group alpha.
  Color DrawColor(float groupAlpha) const {
    Color c = color_ * stateTint_;
    c.a *= groupAlpha;
    return c;
  }
  // Whether pointer input can hit this element ("raycast target").
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }
  virtual void Draw(DrawContext& ctx) = 0;

 private:
  Color color_ = Color::White();
  Color stateTint_ = Color::White();
  bool raycastTarget_ = true;
};

}  // namespace engine
