#pragma once
// Pictures and fills that the software renderer draws itself (PixelCopy,
// AffineQuad, flat rectangles), held back until something else is to be
// drawn or the frame ends, then drawn in their order, each only where no
// later opaque picture or fill covers it. A pile of cards (a column, a trail
// of copies, a fan of huge turned cards) then costs about the area that
// shows, not the sum of its cards; the felt under the cards and the clear
// colour under the felt are left out the same way. The picture is the same as
// drawing each at once: a pixel left out would have been painted over.
//
// This is the renderer's one covering computation: a window frame redrawn in
// parts (FrameRecorder) hands every call of each redrawn rectangle here,
// clipped to it, and what its later calls cover is left out here too.
//
// What is known to be opaque: a picture's texels further in than its opaque
// inset (OpaqueInset; 0 for an opaque picture), and the rows of its opaque
// band from edge to edge (a card: all but the rows of its rounded corners),
// less a pixel of margin for a turned one; an opaque fill. Each target row
// keeps a few covered runs (runs that meet are merged; past the limit the
// shortest is forgotten), so the cover found is never more than the truth.
// The parts that show are kept as blocks of rows with the same columns, so an
// upright picture that shows whole is drawn as one block.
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
  // `picture` one to one with its top-left texel at (x, y); `opaqueBand`
  // (-1: none) the rows at its top and at its bottom past which whole rows
  // are opaque (see OpaqueBand in SdlRenderer.cpp).
  void AddCopy(const Clip& clip, const affine::Picture& picture, int x, int y, int opaqueInset,
               int opaqueBand = -1);
  // `picture` under an affine mapping (see affine::Draw); `opaqueBand` as
  // for AddCopy.
  void AddTurned(const Clip& clip, const affine::Picture& picture, float originX, float originY, float sAxisX,
                 float sAxisY, float tAxisX, float tAxisY, bool smooth, int opaqueInset, int opaqueBand = -1);
  // `picture` stretched to w x h (and tinted, see Stretch) with its top-left
  // pixel at (x, y); `opaqueInset` that of the stretched picture.
  void AddScaled(const Clip& clip, const affine::Picture& picture, int x, int y, int w, int h, std::uint32_t tint,
                 int opaqueInset);
  // A rectangle in `argb` (straight alpha, see-through).
  void AddFill(const Clip& clip, int x, int y, int w, int h, std::uint32_t argb);
  // A rectangle set to `pixel`, a value in the target's own format (an
  // opaque fill, the clear colour): it covers what lies under it.
  void AddSolid(const Clip& clip, int x, int y, int w, int h, std::uint32_t pixel);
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
    enum Kind : std::uint8_t { Copy, Turned, Fill, Solid, Scaled } kind;
    bool smooth = false;
    int opaqueInset = -1, opaqueBand = -1;
    Clip clip{};
    affine::Picture picture{};
    int x = 0, y = 0, w = 0, h = 0;  // Copy, Fill, Scaled (its drawn size)
    std::uint32_t argb = 0;          // Fill: the colour; Solid: the pixel; Scaled: the tint
    float originX = 0, originY = 0, sAxisX = 0, sAxisY = 0, tAxisX = 0, tAxisY = 0;  // Turned
    int firstSpan = 0, spanCount = 0;
  };
  // Rows [y0, y1), columns [x0, x1).
  struct Span {
    int y0, y1, x0, x1;
  };
  // Finds the item's visible parts (appended to spans_) and, when `below`
  // (an earlier item may lie under it), adds its opaque part to the cover.
  void Hide(Item& item, int height, bool below);
  void Show(const Item& item, const affine::Target& target);
  void Cover(int y, int a, int b);
  int Holder(int y) const;
  int NextHolder(int y, int limit) const;
  void Own(int y);

  std::vector<Item> items_;
  std::vector<Span> spans_;  // the first spanCount_ in use
  int spanCount_ = 0;
  struct Run {
    int from, to;
  };
  static constexpr int kRuns = 8;
  std::vector<Run> cover_;  // per row kRuns, [from, to) covered, in order
  std::vector<std::uint8_t> runCount_;
  // Per row (and one past the last): 1 when the row has no runs of its own
  // but shares those of the row above (rows covered alike stay one block).
  std::vector<std::uint8_t> shares_;
  std::int64_t drawn_ = 0, covered_ = 0;
};

}  // namespace engine
