#pragma once
// Keeps a rounded picture drawn at the size of its node: when the node's
// rectangle changes (a layout for the other orientation, a stretched row), the
// image gets the picture of the new size before it is drawn.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "shell/ui/PanelStyle.h"

namespace engine {
class Image;
class Node;
}  // namespace engine

namespace shell {

class RoundedShape : public engine::Component {
 public:
  explicit RoundedShape(style::Rounded kind) : kind_(kind) {}
  // Adds an image with the rounded picture (and this keeper) to `node`.
  static engine::Image* Attach(engine::Node* node, style::Rounded kind, engine::Color color);

  void Refresh();
  void Awake() override { Refresh(); }
  void LateUpdate() override;

 private:
  style::Rounded kind_;
  int w_ = 0, h_ = 0;
};

}  // namespace shell
