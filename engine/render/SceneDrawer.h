#pragma once
// Draws a world: its roots in order (stable by Canvas sorting order), each tree
// depth first in sibling order, skipping inactive nodes and disabled graphics,
// multiplying CanvasGroup alphas and clipping to Mask rectangles.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Node;
class Renderer;
class World;

class SceneDrawer {
 public:
  explicit SceneDrawer(Renderer& renderer) : renderer_(renderer) {}
  // BeginFrame, Draw, EndFrame.
  void DrawFrame(World& world, Color clear);
  void Draw(World& world);
  // One tree under a parent matrix (tests and offscreen pictures).
  void DrawTree(Node& root, const Affine& parentWorld, float alpha = 1);

  // Roots of a world in drawing order.
  static void OrderedRoots(const World& world, std::vector<Node*>& out);

  // Counters of the last Draw.
  int GraphicsDrawn() const { return graphicsDrawn_; }
  int GraphicsCulled() const { return graphicsCulled_; }

 private:
  void DrawNode(Node& node, const Affine& parentWorld, float alpha);

  Renderer& renderer_;
  std::vector<Node*> roots_;
  std::vector<Rect> clipStack_;
  int graphicsDrawn_ = 0, graphicsCulled_ = 0;
};

}  // namespace engine
