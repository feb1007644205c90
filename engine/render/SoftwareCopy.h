#pragma once
// Opaque rectangle copies of the software renderer, done straight into its
// target surface. SDL's software renderer works out its blitter again each
// time a texture's blend mode changes, and a mostly opaque picture (a card:
// the inside copied, the rounded border blended) changed it twice per draw;
// copying the inside here leaves the texture blending and SDL untouched. The
// pixels are SDL's own copy: the source rows as they are.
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

}  // namespace engine::software
