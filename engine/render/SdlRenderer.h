#pragma once
// The SDL2 renderer: draws into a window (accelerated with vsync, software when
// no accelerated driver exists) or into an offscreen surface with the software
// renderer (headless screenshots, benchmarks). Affine quads and fans go through
// SDL_RenderGeometry (the software renderer draws turned pictures itself, see
// AffineQuad.h); consecutive triangles with one texture are batched into
// one call. Axis-aligned quads (most images) take SDL's rectangle copy, which
// the software renderer blits far faster; there a scaled or tinted quad is
// copied one to one from a cached copy of its picture at the drawn size and
// tint, as scaled and modulated blits are slow (a size drawn in one frame
// only is sampled straight onto the screen instead, with the same pixels,
// see Stretch.h). Opaque pictures drawn
// opaque skip blending. Textures are filtered linearly; with the software
// renderer a picture drawn at less than half its size is drawn from a
// box-filtered half/quarter/... copy made on first need (SDL has no mipmaps).
// Picture files are cached while in use.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/DrawQueue.h"
#include "engine/render/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_FRect;
struct SDL_Rect;

namespace engine {

class PicturePrefetch;
class SdlTexture;

class SdlRenderer : public Renderer {
 public:
  // Draws into `window`; nullptr when SDL cannot make a renderer for it.
  static std::unique_ptr<SdlRenderer> ForWindow(SDL_Window* window, bool vsync = true);
  // Draws into an offscreen RGBA surface of this size with the software renderer.
  static std::unique_ptr<SdlRenderer> Offscreen(int width, int height);
  ~SdlRenderer() override;

  void DrawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                     const int* indices, int indexCount) override;
  std::shared_ptr<Texture> LoadTexture(const std::string& file) override;
  std::shared_ptr<Texture> TextureFromRgba(const unsigned char* rgba, int w, int h) override;
  void BeginFrame(Color clear) override;
  void EndFrame() override;
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void SetClipRect(const Rect* worldRect) override;
  bool SaveScreenshot(const std::string& pngPath) override;
  // The pixels drawn so far (ARGB8888, rows top to bottom); false on failure.
  bool ReadPixels(std::vector<std::uint32_t>& argb);
  // The software renderer draws into memory that it keeps between frames.
  bool KeepsPixels() const override { return software_; }
  void BeginPartialFrame() override;
  // A window shows only these rectangles (SDL_UpdateWindowSurfaceRects).
  void EndPartialFrame(const Rect* rects, int count) override;
  // Pixels of the pictures and fills the software renderer drew itself that
  // were left out since the frame began, because later ones cover them (see
  // DrawQueue.h; tests, benchmarks).
  std::int64_t PixelsLeftOut() const { return leftOut_; }

  // Follows a window resize (window mode: re-reads the output size; offscreen:
  // makes a new surface of this size).
  void Resize(int width, int height);
  bool IsSoftware() const { return software_; }
  // SDL draw calls of the last frame (after batching).
  int DrawCallsLastFrame() const { return lastFrameCalls_; }
  // Pictures copied at a drawn size and tint, held (software renderer).
  size_t PreparedCopies() const { return copyLru_.size(); }
  SDL_Renderer* NativeRenderer() const { return renderer_; }
  // Pictures decoded ahead of their first load (nullptr: none).
  void SetPrefetch(std::shared_ptr<PicturePrefetch> prefetch) { prefetch_ = std::move(prefetch); }
  // The picture files loaded so far, in order (each once); the log stops at 64.
  const std::vector<std::string>& LoadedFiles() const { return loadedFiles_; }
  // A texture is going away: draws what is batched with it first.
  void ForgetTexture(SDL_Texture* texture);
  // While held, the end of a whole frame draws it into the window's buffer but
  // does not show it; ShowHeldFrame then shows it. The first frame is drawn so
  // while the window is still being mapped.
  void HoldFrames(bool hold) { holdFrames_ = hold; }
  void ShowHeldFrame();

 private:
  SdlRenderer() = default;
  void Flush();
  void DropPreparedCopies();
  bool DrawQuadFast(const SdlTexture* texture, const Vertex* v, const int* indices);
  // A turned (or sheared) picture quad drawn by our own rasteriser into the
  // software target; false when it is not one it can draw.
  // A size seen for the first time (a frame of a growing turned card) is
  // sampled smoothly from the picture itself or its nearest smaller copy; a
  // copy at the drawn size is made when the size comes again.
  bool DrawQuadAffine(const SdlTexture* texture, const Vertex* v, const int* indices);
  // The surface the software renderer draws into, when it is one we can draw
  // into directly (32-bit, no scale or viewport offset); nullptr otherwise.
  SDL_Surface* DirectTarget();
  // `from` of a lockable picture copied one to one to `at` (screen pixels)
  // straight into the software target, see PixelCopy.h; `inset` as
  // OpaqueInset (0: opaque), `band` as OpaqueBand (-1: none). False when
  // the target cannot be drawn into.
  bool CopyDirect(SDL_Texture* picture, const SDL_Rect& from, const SDL_Rect& at, int inset, int band);
  // What the software renderer draws itself waits in `queue_` (see
  // DrawQueue.h) until SDL is to draw something or the frame ends: these
  // draw it (after what SDL was given before) or drop it, then destroy the
  // textures retired meanwhile.
  void DrawQueued();
  void DiscardQueued();
  void DestroyRetired();
  // Destroys a texture now, or once the queue that may read it is drawn.
  void Retire(SDL_Texture* t);
  // The part of `dst` (edges rounded) inside the target and the clip, in
  // `out`, with the drawable bounds in `bounds`; false when nothing is left.
  bool FillArea(const SDL_Surface& target, const SDL_FRect& dst, SDL_Rect& bounds, SDL_Rect& out) const;
  bool BlendFillSoftware(const SDL_FRect& dst, unsigned char r, unsigned char g, unsigned char b,
                         unsigned char a);
  // An opaque flat rectangle, held in the queue like the pictures (it hides
  // what lies under it and is hidden by what lies over it).
  bool SolidFillSoftware(const SDL_FRect& dst, unsigned char r, unsigned char g, unsigned char b);
  void AddGeometry(const SdlTexture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                   int indexCount);
  // The picture's `src` part at w x h pixels, multiplied by the tint `rgba`;
  // `temporary` when the caller is to destroy it after drawing; `inset` the
  // width of its border that is not opaque (-1: not mostly opaque); `band`
  // (when asked) its OpaqueBand.
  SDL_Texture* PreparedCopy(SDL_Texture* source, const SDL_Rect& src, int w, int h, std::uint32_t rgba,
                            bool& temporary, int& inset, int* band = nullptr);
  std::shared_ptr<Texture> Wrap(SDL_Surface* argb);
  struct CopyKey;
  // True while no copy is held and the copy was not asked for in an earlier
  // frame (InALaterFrame: a picture redrawn now and then, where the window
  // shows only what changed, keeps its size) or in the frame before
  // (InTheNextFrame: a turned card growing and shrinking through the same
  // sizes never pays for a copy), or when this frame has made its share of
  // copies (kMadePixelsPerFrame: the first frames of a new table or of a
  // celebration show every card at a new size); the next ask makes one and
  // keeps it.
  enum class Again { InALaterFrame, InTheNextFrame };
  bool SampleDirectly(const CopyKey& key, Again again);
  // `from` of a lockable picture stretched to `at` (screen pixels) and
  // multiplied by the tint `rgba`, sampled straight into the software target
  // (PixelCopy's StretchPart: the pixels of its prepared copy);
  // `sourceInset` the OpaqueInset of `from`. False when the target cannot be
  // drawn into.
  bool DrawScaled(SDL_Texture* picture, const SDL_Rect& from, const SDL_Rect& at, std::uint32_t rgba,
                  int sourceInset);
  static constexpr std::int64_t kMadePixelsPerFrame = 1 << 16;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // offscreen target
  bool software_ = false;
  bool holdFrames_ = false;
  bool frameHeld_ = false;
  int width_ = 0, height_ = 0;
  // Batch of triangles waiting for one SDL_RenderGeometry call.
  SDL_Texture* batchTexture_ = nullptr;
  std::vector<unsigned char> batchVertices_;  // SDL_Vertex storage
  std::vector<int> batchIndices_;
  int batchVertexCount_ = 0;
  int frameCalls_ = 0, lastFrameCalls_ = 0;
  std::int64_t leftOut_ = 0;
  std::map<std::string, std::weak_ptr<Texture>> fileCache_;
  std::shared_ptr<PicturePrefetch> prefetch_;
  std::vector<std::string> loadedFiles_;
  struct CopyKey {
    SDL_Texture* source;
    std::uint32_t rgba;
    int x, y, w, h, toW, toH;
    bool operator<(const CopyKey& o) const {
      return std::tie(source, rgba, x, y, w, h, toW, toH) < std::tie(o.source, o.rgba, o.x, o.y, o.w, o.h, o.toW, o.toH);
    }
  };
  struct Prepared {
    CopyKey key;
    SDL_Texture* copy;
    size_t bytes;
    int inset;  // OpaqueInset of the copy
    int band;   // OpaqueBand of the copy
  };
  std::list<Prepared> copyLru_;  // most recent first
  std::map<CopyKey, std::list<Prepared>::iterator> copyIndex_;
  // Sizes asked for without a copy, and the frame each was last asked for in.
  std::map<CopyKey, std::uint64_t> seenOnce_;
  std::uint64_t frame_ = 0;
  std::int64_t madePixels_ = 0;  // texels of the copies made in this frame
  size_t copyBytes_ = 0;
  size_t copyBudget_ = 24u << 20;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  DrawQueue queue_;
  std::vector<SDL_Texture*> afterQueue_;
};

}  // namespace engine
