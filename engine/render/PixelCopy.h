#pragma once
// Upright drawing straight into 32-bit ARGB pixels, the software renderer's
// path for pictures already at their drawn size and tint (one texel a pixel)
// and for see-through rectangles (a dimmer over the table). Opaque texels are
// stored, fully transparent ones skipped, the others blended over what is
// there as SDL blends them (software::BlendPixel); a fill blends colour
// src * a + dst * (1 - a), alpha a + dstA * (1 - a), rounded. Four pixels a
// step where the processor has SSE2. A picture at another size is sampled on
// the way (Stretch) and blended as its copy at that size would be.
#include <cstdint>

#include "engine/render/AffineQuad.h"
#include "engine/render/Stretch.h"

namespace engine::pixels {

// `picture` with its top-left texel at target pixel (x, y); the part outside
// the target's rectangle is left out. `opaqueInset` >= 0 promises that every
// texel further than that from the picture's edges is opaque (0: all of
// them), which is then copied without a look at its alpha.
void Copy(const affine::Target& target, const affine::Picture& picture, int x, int y, int opaqueInset = -1);

// Row `row`, columns [x0, x1) of what Copy draws (a part the caller knows
// lies within the target's rectangle and the picture).
void CopyPart(const affine::Target& target, const affine::Picture& picture, int x, int y, int opaqueInset, int row,
              int x0, int x1);

// Row `row`, columns [x0, x1) of `stretch`'s output with its top-left pixel
// at target pixel (x, y), blended as CopyPart blends a copy made with
// stretch.Into (the same pixels); the caller knows the part lies within the
// target's rectangle and the output.
void StretchPart(const affine::Target& target, const Stretch& stretch, int x, int y, int row, int x0, int x1);

// The rectangle (x, y, w, h) in `argb` (straight alpha), cut to the target's
// rectangle.
void Fill(const affine::Target& target, int x, int y, int w, int h, std::uint32_t argb);

// One pixel of Fill: `src` over `dst`.
std::uint32_t Over(std::uint32_t src, std::uint32_t dst);

}  // namespace engine::pixels
