/*
 * Measures the node on each late update and asks for a new sprite when its size in whole units has
 * changed.
 */
#include "shell/ui/RoundedShape.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/ui/Image.h"

namespace shell {

engine::Image* RoundedShape::Attach(engine::Node* node, style::Rounded kind, engine::Color color) {
  auto* img = node->AddComponent<engine::Image>();
  img->SetColor(color);
  // Refresh returns early when the node has no Image, so the image is added before this component.
  node->AddComponent<RoundedShape>(kind);
  return img;
}

void RoundedShape::Refresh() {
  engine::Node* n = GetNode();
  if (!n) return;
  auto* img = n->GetComponent<engine::Image>();
  if (!img) return;
  engine::Vec2 size = n->Size();
  // RoundedSprite adds the spread itself, so a 236 wide shadow node asks for a 200 wide box.
  if (kind_ == style::Rounded::Shadow) size = {size.x - 2 * style::ShadowSpread, size.y - 2 * style::ShadowSpread};
  const int w = static_cast<int>(std::lround(size.x)), h = static_cast<int>(std::lround(size.y));
  if (w == w_ && h == h_ && img->GetSprite()) return;
  w_ = w;
  h_ = h;
  img->SetType(engine::ImageType::Simple);
  img->SetSprite(style::RoundedSprite(kind_, w, h));
}

void RoundedShape::LateUpdate() { Refresh(); }

}  // namespace shell
