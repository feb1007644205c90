#pragma once
// Rectangle copies of the software renderer, done straight into its target
// surface. SDL's software renderer works out its blitter again each time a
// texture's blend mode changes, and a mostly opaque picture (a card: the
// inside copied, the rounded border blended) changed it twice per draw; and
// its blend handles a pixel at a time. The pixels are exactly SDL's: a copy
// is the source rows as they are, a blend SDL's own arithmetic (see
// BlendPixel), four pixels a step.
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;

namespace engine::software {

// Copies `from` of `texture` (32-bit ARGB, lockable) to the same-sized
// rectangle at (toX, toY) of `target` (32-bit, the surface `renderer` draws
// into), cut by the renderer's clip rectangle, after what the renderer has
// queued. False when it cannot (nothing drawn: the caller draws it itself).
bool CopyRect(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& from, SDL_Surface* target, int toX,
              int toY);
// The same, blended over what is there (straight alpha, as SDL_BLENDMODE_BLEND).
bool BlendRect(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& from, SDL_Surface* target, int toX,
               int toY);

// The same, with only the outer `border` pixels of the rectangle blended and
// its inside copied: a picture whose inside is opaque, drawn as one blended
// copy would draw it (an opaque pixel blends to itself).
bool FramedRect(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& from, SDL_Surface* target, int toX,
                int toY, int border);

// `n` pixels of `src` blended over `dst` (BlendPixel), four a step: a row
// part for callers that copy the opaque rest themselves.
void BlendSpan(const unsigned* src, unsigned* dst, int n);

// SDL's blend of one ARGB pixel over another: a see-through pixel leaves the
// target, an opaque one replaces it, otherwise every channel is
// (src * a >> 8) + (dst * (255 - a) >> 8), the source's alpha counted as 255.
inline unsigned BlendPixel(unsigned src, unsigned dst) {
  const unsigned a = src >> 24;
  if (a == 0) return dst;
  if (a == 255) return src;
  // Two channels a multiply: each product stays within its 16 bits, and each
  // sum of the two halves below 255, so no channel spills into the next.
  const unsigned s = src | 0xFF000000u, ia = 255 - a;
  const unsigned p = (((s & 0xFF00FFu) * a >> 8) & 0xFF00FFu) | (((s >> 8) & 0xFF00FFu) * a & 0xFF00FF00u);
  const unsigned q = (((dst & 0xFF00FFu) * ia >> 8) & 0xFF00FFu) | (((dst >> 8) & 0xFF00FFu) * ia & 0xFF00FF00u);
  return p + q;
}

}  // namespace engine::software
