#pragma once
// An image: a sprite (or a flat colour when it has none) drawn in the node's
// rectangle, tinted by the graphic's colour. Types: simple (stretched, or
// fitted keeping the sprite's aspect), sliced (9-slice with the sprite's
// borders: corners keep their size, edges and centre stretch) and filled (only
// a part shown: horizontal or vertical from one side, or radial 360 from a
// start direction, clockwise or not, by FillAmount 0..1).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// FillOrigin values per method.
enum class OriginHorizontal { Left = 0, Right = 1 };
enum class OriginVertical { Bottom = 0, Top = 1 };
enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

class Image : public Clonable<Image, Graphic> {
 public:
  Image() = default;
  explicit Image(SpritePtr sprite) : sprite_(std::move(sprite)) {}

  const SpritePtr& GetSprite() const { return sprite_; }
  void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }

  ImageType Type() const { return type_; }
  void SetType(ImageType t) { type_ = t; }
  FillMethod GetFillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) { fillMethod_ = m; }
  int FillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin) { fillOrigin_ = origin; }
  void SetFillOrigin(OriginHorizontal o) { fillOrigin_ = static_cast<int>(o); }
  void SetFillOrigin(OriginVertical o) { fillOrigin_ = static_cast<int>(o); }
  void SetFillOrigin(Origin360 o) { fillOrigin_ = static_cast<int>(o); }
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }
  bool FillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool on) { fillClockwise_ = on; }
  bool PreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool on) { preserveAspect_ = on; }
  // Whether the centre of a sliced image is drawn.
  bool FillCenter() const { return fillCenter_; }
  void SetFillCenter(bool on) { fillCenter_ = on; }

  // Sets the node's size to the sprite's native size: its pixels divided by
  // its pixels per unit (1 unless the resources say otherwise). Nothing
  // without a sprite.
  void SetNativeSize();

  void Draw(DrawContext& ctx) override;

  // The triangles of this image in its node's local frame (the rectangle
  // relative to the pivot), colour `tint`; appended to the vectors. Used by Draw
  // and by tests of the fill geometry.
  void BuildMesh(Color tint, std::vector<Vertex>& vertices, std::vector<int>& indices) const;

 private:
  SpritePtr sprite_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  int fillOrigin_ = 0;
  float fillAmount_ = 1;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
  bool fillCenter_ = true;
};

}  // namespace engine
