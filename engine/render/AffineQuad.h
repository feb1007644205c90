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

// The widest smooth sampling a processor can take: one pixel at a time,
// four (SSE2) or eight (AVX2). Each gives exactly the same pixels.
enum class Level { Plain, Sse2, Avx2 };
// The widest of this processor and build, found once.
Level BestLevel();

// Texel corner (s, t) of `picture` lands on target point origin + s * sAxis +
// t * tAxis (pixels, y down). `smooth` samples between the four nearest
// texels (for a picture drawn at up to twice or half its size on the fly);
// several pixels at a time at the processor's best level, with exactly the
// sums of the one-pixel path.
void Draw(const Target& target, const Picture& picture, float originX, float originY, float sAxisX,
          float sAxisY, float tAxisX, float tAxisY, bool smooth = false);

// The same mapping, drawn a row part at a time (a caller that leaves out
// what later pictures hide).
class Mapping {
 public:
  Mapping(const Picture& picture, float originX, float originY, float sAxisX, float sAxisY, float tAxisX,
          float tAxisY);
  // False when the picture is folded to a line or far too small to see.
  bool Drawable() const { return drawable_; }
  // The target rows [y0, y1) and columns [x0, x1) the picture can touch,
  // within `target`'s rectangle; false when none.
  bool Bounds(const Target& target, int& x0, int& y0, int& x1, int& y1) const;
  // Columns [x0, x1) of row y whose pixel centres map into the texel
  // rectangle [s0, s1) x [t0, t1); false when none.
  bool Columns(int y, double s0, double s1, double t0, double t1, int& x0, int& x1) const;
  // Row y between columns x0 and x1 (within the target's rectangle).
  void DrawRow(const Target& target, int y, int x0, int x1, bool smooth) const {
    DrawRow(target, y, x0, x1, smooth, level_);
  }
  // The same with smooth sampling at most `level` wide.
  void DrawRow(const Target& target, int y, int x0, int x1, bool smooth, Level level) const;

 private:
  Picture picture_;
  Level level_ = BestLevel();
  double originX_, originY_, dsdx_ = 0, dtdx_ = 0, dsdy_ = 0, dtdy_ = 0;
  // Along a row: the texel steps in 16.16 and their inverses (0 for none).
  std::int32_t stepS_ = 0, stepT_ = 0;
  double inverseS_ = 0, inverseT_ = 0;
  double minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;
  bool drawable_ = false;
};

}  // namespace engine::affine
