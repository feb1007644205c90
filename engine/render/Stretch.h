#pragma once
// A 32-bit ARGB picture (straight alpha) stretched to another size with
// bilinear filtering, one row part at a time. The software renderer makes its
// drawn-size copies with it, and draws a picture at a size it holds no copy
// of by sampling it straight onto the screen with it (PixelCopy's
// StretchPart), so that a copy and a picture sampled directly are the same
// pixels, texel for texel, wherever the picture lies and however it is cut.
//
// Output pixel centre i lands on source position (i + 0.5) * sourceW / w,
// counted in 16.16 fixed point from i = 0 (so a row part samples what the
// whole row samples there); the four texels around it are mixed
// premultiplied (a see-through texel lends no colour) with 8-bit weights,
// across then down, truncated, as the turned-picture sampler mixes them
// (AffineQuad), the picture's outer texels repeated at its edges. The mix is
// turned back into straight alpha and then multiplied by the tint. A picture
// kept at its size is copied texel for texel.
//
// Pure and thread-safe: a Stretch only reads its source and writes where it
// is told, so copies may be made on worker threads.
#include <cstdint>

#include "engine/render/AffineQuad.h"

namespace engine::pixels {

// A tint (red, green, blue, alpha bytes from the top) that changes nothing.
constexpr std::uint32_t kNoTint = 0xFFFFFFFFu;

class Stretch {
 public:
  // `source` stretched to w x h, then multiplied by `tint`.
  Stretch(const affine::Picture& source, int w, int h, std::uint32_t tint = kNoTint);
  // False when a size is out of range (below 1 or above kMaxSide).
  bool Valid() const { return valid_; }
  int Width() const { return w_; }
  int Height() const { return h_; }
  // Texels [x0, x1) of output row y (within the output) into out[0, x1 - x0).
  void Row(int y, int x0, int x1, std::uint32_t* out) const;
  // The whole output into `out` (rows `stride` pixels apart).
  void Into(std::uint32_t* out, int stride) const;
  // Given that every source texel further than `sourceInset` from the
  // source's edges is opaque (OpaqueInset; -1: not known), the same of the
  // output with the tint's alpha opaque; -1 when not.
  int Inset(int sourceInset) const;

  static constexpr int kMaxSide = 16384;

 private:
  // Fixed-point source position of output pixel centre i, less half a
  // texel (the left/top texel of its pair in the high half).
  std::int32_t At(std::int32_t start, std::int32_t step, int i) const { return start + i * step; }

  affine::Picture source_;
  int w_, h_;
  std::uint32_t tint_;
  std::int32_t startX_ = 0, stepX_ = 0, startY_ = 0, stepY_ = 0;
  bool valid_ = false;
};

// `n` texels of `in` multiplied channel by channel by the tint (rounded),
// into `out` (which may be `in`).
void TintRow(const std::uint32_t* in, std::uint32_t* out, int n, std::uint32_t tint);

}  // namespace engine::pixels
