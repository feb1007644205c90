#pragma once
// Pictures and see-through fills that the software renderer draws itself
// (PixelCopy, AffineQuad), held back until something else is to be drawn or
// the frame ends, then drawn in their order, each only where no later opaque
// picture covers it. A pile of cards (a trail of copies, a fan of huge turned
// cards) then costs about the area that shows, not the sum of its cards. The
// picture is the same as drawing each at once: a pixel left out would have
// been painted over by an opaque texel.
//
// What is known to be opaque: a picture's texels further in than its opaque
// inset (OpaqueInset; 0 for an opaque picture), less a pixel of margin for a
// turned one. Each target row keeps a few covered runs (runs that meet are
// merged; past the limit the shortest is forgotten), so the cover found is
// never more than the truth.
//
// The caller keeps every picture's pixels alive until Draw.
#include <cstdint>
#include <vector>

#include "engine/render/AffineQuad.h"

namespace engine {

class DrawQueue {
 public:
  struct Clip {
    int x0, y0, x1, y1;  // target pixels [x0, x1) x [y0, y1)
  };
  // `picture` one to one with its top-left texel at (x, y).
  void AddCopy(const Clip& clip, const affine::Picture& picture, int x, int y, int opaqueInset);
  // `picture` under an affine mapping (see affine::Draw).
  void AddTurned(const Clip& clip, const affine::Picture& picture, float originX, float originY, float sAxisX,
                 float sAxisY, float tAxisX, float tAxisY, bool smooth, int opaqueInset);
  // A rectangle in `argb` (straight alpha, see-through).
  void AddFill(const Clip& clip, int x, int y, int w, int h, std::uint32_t argb);
  bool Empty() const { return items_.empty(); }
  // Draws everything held into the target and empties the queue.
  void Draw(std::uint32_t* pixels, int stride, int height);
  // Empties the queue without drawing.
  void Clear() { items_.clear(); }

  // Pixels drawn by the last Draw, and the pixels its pictures cover
  // (tests, benchmarks).
  std::int64_t PixelsDrawn() const { return drawn_; }
  std::int64_t PixelsCovered() const { return covered_; }

 private:
  struct Item {
    enum Kind : std::uint8_t { Copy, Turned, Fill } kind;
    bool smooth = false;
    int opaqueInset = -1;
    Clip clip{};
    affine::Picture picture{};
    int x = 0, y = 0, w = 0, h = 0;  // Copy, Fill
    std::uint32_t argb = 0;          // Fill
    float originX = 0, originY = 0, sAxisX = 0, sAxisY = 0, tAxisX = 0, tAxisY = 0;  // Turned
    int firstSpan = 0, spanCount = 0;
  };
  struct Span {
    int y, x0, x1;
  };
  // Finds the item's visible row parts (appended to spans_) and adds its
  // opaque part to the cover.
  void Hide(Item& item, int height);
  void Show(const Item& item, const affine::Target& target);
  int Visible(int y, int a, int b, Span*& out) const;
  void Cover(int y, int a, int b);

  std::vector<Item> items_;
  std::vector<Span> spans_;  // the first spanCount_ in use
  int spanCount_ = 0;
  struct Run {
    int from, to;
  };
  static constexpr int kRuns = 4;
  std::vector<Run> cover_;  // per row kRuns, [from, to) covered, in order
  std::vector<std::uint8_t> runCount_;
  std::int64_t drawn_ = 0, covered_ = 0;
};

}  // namespace engine
