#pragma once
// Draws a picture under any affine mapping (turned, scaled, sheared, mirrored)
// straight into 32-bit ARGB pixels: the software renderer's path for turned
// pictures. Each target row is cut to the span the picture covers, the
// picture is stepped along it in 16.16 fixed point and sampled at pixel
// centres (nearest texel: the caller hands a copy already scaled to the drawn
// size, so every texel lands on about one pixel). Opaque texels are stored,
// see-through ones blended over what is there. Tints are
// the caller's (it hands a tinted copy).
#include <cstdint>

namespace engine::affine {

struct Target {
  std::uint32_t* pixels;
  int stride;  // in pixels
  // Pixels outside [x0, x1) x [y0, y1) are left alone.
  int x0, y0, x1, y1;
};

struct Picture {
  const std::uint32_t* pixels;
  int stride;  // in pixels
  int width, height;
};

// Texel corner (s, t) of `picture` lands on target point origin + s * sAxis +
// t * tAxis (pixels, y down). `smooth` samples between the four nearest
// texels (for a picture drawn at up to twice or half its size on the fly).
void Draw(const Target& target, const Picture& picture, float originX, float originY, float sAxisX,
          float sAxisY, float tAxisX, float tAxisY, bool smooth = false);

}  // namespace engine::affine
