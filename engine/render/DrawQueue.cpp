#include "engine/render/DrawQueue.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "engine/render/PixelCopy.h"

namespace engine {

void DrawQueue::AddCopy(const Clip& clip, const affine::Picture& picture, int x, int y, int opaqueInset,
                        int opaqueBand) {
  if (!picture.pixels || picture.width <= 0 || picture.height <= 0) return;
  Item it{Item::Copy};
  it.clip = clip;
  it.picture = picture;
  it.x = x;
  it.y = y;
  it.w = picture.width;
  it.h = picture.height;
  it.opaqueInset = opaqueInset;
  it.opaqueBand = opaqueBand;
  items_.push_back(it);
}

void DrawQueue::AddTurned(const Clip& clip, const affine::Picture& picture, float originX, float originY,
                          float sAxisX, float sAxisY, float tAxisX, float tAxisY, bool smooth, int opaqueInset) {
  if (!picture.pixels || picture.width <= 0 || picture.height <= 0) return;
  Item it{Item::Turned};
  it.clip = clip;
  it.picture = picture;
  it.originX = originX;
  it.originY = originY;
  it.sAxisX = sAxisX;
  it.sAxisY = sAxisY;
  it.tAxisX = tAxisX;
  it.tAxisY = tAxisY;
  it.smooth = smooth;
  it.opaqueInset = opaqueInset;
  items_.push_back(it);
}

void DrawQueue::AddFill(const Clip& clip, int x, int y, int w, int h, std::uint32_t argb) {
  if (w <= 0 || h <= 0 || (argb >> 24) == 0) return;
  Item it{Item::Fill};
  it.clip = clip;
  it.x = x;
  it.y = y;
  it.w = w;
  it.h = h;
  it.argb = argb;
  items_.push_back(it);
}

void DrawQueue::AddSolid(const Clip& clip, int x, int y, int w, int h, std::uint32_t pixel) {
  if (w <= 0 || h <= 0) return;
  Item it{Item::Solid};
  it.clip = clip;
  it.x = x;
  it.y = y;
  it.w = w;
  it.h = h;
  it.argb = pixel;
  it.opaqueInset = 0;
  items_.push_back(it);
}

// [a, b) of row y is opaque: merged with the runs it meets (the runs stay in
// order); past kRuns runs the shortest is forgotten.
inline void DrawQueue::Cover(int y, int a, int b) {
  Run* runs = &cover_[static_cast<size_t>(y) * kRuns];
  int n = runCount_[static_cast<size_t>(y)];
  int i = 0;
  while (i < n && runs[i].to < a) ++i;
  if (i < n && runs[i].from <= b) {
    // Meets run i, and perhaps the ones after it.
    runs[i].from = std::min(runs[i].from, a);
    int to = std::max(runs[i].to, b), j = i + 1;
    while (j < n && runs[j].from <= to) to = std::max(to, runs[j++].to);
    runs[i].to = to;
    if (j > i + 1) {
      std::copy(runs + j, runs + n, runs + i + 1);
      n -= j - i - 1;
    }
  } else if (n < kRuns) {
    std::copy_backward(runs + i, runs + n, runs + n + 1);
    runs[i] = {a, b};
    ++n;
  } else {
    int shortest = 0;
    for (int r = 1; r < n; ++r)
      if (runs[r].to - runs[r].from < runs[shortest].to - runs[shortest].from) shortest = r;
    if (runs[shortest].to - runs[shortest].from >= b - a) return;
    std::copy(runs + shortest + 1, runs + n, runs + shortest);
    --n;
    if (shortest < i) --i;
    std::copy_backward(runs + i, runs + n, runs + n + 1);
    runs[i] = {a, b};
    ++n;
  }
  runCount_[static_cast<size_t>(y)] = static_cast<std::uint8_t>(n);
}

void DrawQueue::Hide(Item& it, int height, bool below) {
  const Clip c{it.clip.x0, std::max(0, it.clip.y0), it.clip.x1, std::min(height, it.clip.y1)};
  int y0 = 0, y1 = 0;
  std::optional<affine::Mapping> m;
  if (it.kind == Item::Turned) {
    m.emplace(it.picture, it.originX, it.originY, it.sAxisX, it.sAxisY, it.tAxisX, it.tAxisY);
    int x0, x1;
    if (!m->Bounds({nullptr, 0, c.x0, c.y0, c.x1, c.y1}, x0, y0, x1, y1)) y1 = y0;
  } else {
    y0 = std::max(c.y0, it.y);
    y1 = std::min(c.y1, it.y + it.h);
  }
  it.firstSpan = spanCount_;
  it.spanCount = 0;
  if (y0 >= y1) return;
  // At most kRuns + 1 parts a row.
  const size_t need = static_cast<size_t>(spanCount_) + static_cast<size_t>(y1 - y0) * (kRuns + 1);
  if (spans_.size() < need) spans_.resize(std::max(need, spans_.size() * 2));
  Span* const first = spans_.data() + spanCount_;
  Span* out = first;
  // The parts shown in the row before (indices from `first`, left to right):
  // a part of this row with the same columns makes that block a row longer.
  int open[kRuns + 1], next[kRuns + 1];
  int openCount = 0, nextCount = 0, at = 0;
  std::int64_t shown = 0, total = 0;
  auto show = [&](int y, int a, int b) {
    shown += b - a;
    while (at < openCount && first[open[at]].x0 < a) ++at;
    if (at < openCount && first[open[at]].x0 == a && first[open[at]].x1 == b) {
      first[open[at]].y1 = y + 1;
      next[nextCount++] = open[at++];
      return;
    }
    *out = {y, y + 1, a, b};
    next[nextCount++] = static_cast<int>(out - first);
    ++out;
  };
  // What shows of [a, b) in row y: the parts outside the row's covered runs.
  auto visible = [&](int y, int a, int b) {
    a = std::max(a, c.x0);
    b = std::min(b, c.x1);
    if (a >= b) return;
    total += b - a;
    const int n = runCount_[static_cast<size_t>(y)];
    if (n == 0) return show(y, a, b);
    const Run* runs = &cover_[static_cast<size_t>(y) * kRuns];
    int from = a;
    for (int i = 0; i < n; ++i) {
      if (runs[i].to <= from) continue;
      if (runs[i].from >= b) break;
      if (runs[i].from > from) show(y, from, runs[i].from);
      from = runs[i].to;
      if (from >= b) return;
    }
    show(y, from, b);
  };
  auto endRow = [&] {
    std::copy(next, next + nextCount, open);
    openCount = nextCount;
    nextCount = at = 0;
  };
  const int k = it.opaqueInset;
  if (it.kind == Item::Turned) {
    const int w = it.picture.width, h = it.picture.height;
    for (int y = y0; y < y1; ++y) {
      int a, b;
      // A pixel of slack either side for the drawing's own rounding.
      if (m->Columns(y, 0, w, 0, h, a, b)) visible(y, a - 1, b + 1);
      endRow();
      // A texel in from the opaque part (the smooth sampling reaches half a
      // texel out) and a pixel in from where it lands.
      if (below && k >= 0 && m->Columns(y, k + 1, w - k - 1, k + 1, h - k - 1, a, b)) {
        a = std::max(a + 1, c.x0);
        b = std::min(b - 1, c.x1);
        if (a < b) {
          Cover(y, a, b);
          // Rows covered differently: neither neighbour is known to match.
          same_[static_cast<size_t>(y)] = same_[static_cast<size_t>(y) + 1] = 0;
        }
      }
    }
  } else {
    // Every row asks for the same columns: a row whose covered runs match the
    // row above shows the same parts, which make the blocks a row longer.
    const int ca = std::max(it.x, c.x0), cb = std::min(it.x + it.w, c.x1);
    int above = -1;  // pixels the row above showed (-1: not known)
    for (int y = y0; y < y1 && ca < cb; ++y) {
      if (above >= 0 && same_[static_cast<size_t>(y)]) {
        for (int i = 0; i < openCount; ++i) first[open[i]].y1 = y + 1;
        shown += above;
        total += cb - ca;
        continue;
      }
      const std::int64_t before = shown;
      visible(y, ca, cb);
      endRow();
      above = static_cast<int>(shown - before);
    }
    // Rows [c0, c1) have an opaque middle [a, b); rows [e0, e1) are opaque
    // from edge to edge [ca, cb).
    const bool opaque = below && it.kind != Item::Fill && k >= 0;
    if (opaque) {
      const int c0 = std::max(y0, it.y + k), c1 = std::min(y1, it.y + it.h - k);
      const int a = std::max(it.x + k, c.x0), b = std::min(it.x + it.w - k, c.x1);
      const int band = it.kind == Item::Copy ? it.opaqueBand : -1;
      const int e0 = band >= 0 ? std::max(y0, it.y + band) : y1, e1 = band >= 0 ? std::min(y1, it.y + it.h - band) : y1;
      // The same cover on rows that matched the row above leaves them
      // matching: the row above's result is copied. Where the cover changes
      // from one row to the next, the rows are no longer known to match.
      int last = 0;  // the cover of the row above: 0 none, 1 middle, 2 edge to edge
      for (int y = y0; y <= y1; ++y) {
        const int now = y == y1 ? 0 : y >= e0 && y < e1 && ca < cb ? 2 : y >= c0 && y < c1 && a < b ? 1 : 0;
        const size_t row = static_cast<size_t>(y);
        if (now != last) same_[row] = 0;
        if (y == y1) break;
        if (now != 0) {
          if (same_[row]) {  // the row above had the same cover (else it was just cleared)
            const Run* from = &cover_[(row - 1) * kRuns];
            Run* to = &cover_[row * kRuns];
            const int n = runCount_[row] = runCount_[row - 1];
            for (int r = 0; r < n; ++r) to[r] = from[r];
          } else if (now == 2) {
            Cover(y, ca, cb);
          } else {
            Cover(y, a, b);
          }
        }
        last = now;
      }
    }
  }
  it.spanCount = static_cast<int>(out - first);
  spanCount_ += it.spanCount;
  drawn_ += shown;
  covered_ += total - shown;
}

void DrawQueue::Show(const Item& it, const affine::Target& target) {
  if (it.spanCount == 0) return;
  const affine::Target into{target.pixels, target.stride, it.clip.x0, it.clip.y0, it.clip.x1, it.clip.y1};
  const Span* spans = spans_.data() + it.firstSpan;
  switch (it.kind) {
    case Item::Copy: {
      // Rows of a block within the picture's opaque middle are copied as they are.
      const int k = it.opaqueInset;
      const int r0 = k >= 0 ? it.y + k : 0, r1 = k >= 0 ? it.y + it.picture.height - k : 0;
      for (int i = 0; i < it.spanCount; ++i) {
        const Span& sp = spans[i];
        const bool inside = k >= 0 && sp.x0 >= it.x + k && sp.x1 <= it.x + it.picture.width - k;
        const int m0 = inside ? std::clamp(r0, sp.y0, sp.y1) : sp.y1, m1 = inside ? std::clamp(r1, m0, sp.y1) : sp.y1;
        for (int y = sp.y0; y < m0; ++y) pixels::CopyPart(into, it.picture, it.x, it.y, k, y, sp.x0, sp.x1);
        const size_t bytes = static_cast<size_t>(sp.x1 - sp.x0) * 4;
        for (int y = m0; y < m1; ++y)
          std::memcpy(target.pixels + static_cast<std::ptrdiff_t>(y) * target.stride + sp.x0,
                      it.picture.pixels + static_cast<std::ptrdiff_t>(y - it.y) * it.picture.stride + (sp.x0 - it.x),
                      bytes);
        for (int y = m1; y < sp.y1; ++y) pixels::CopyPart(into, it.picture, it.x, it.y, k, y, sp.x0, sp.x1);
      }
      break;
    }
    case Item::Fill:
      for (int i = 0; i < it.spanCount; ++i)
        pixels::Fill(into, spans[i].x0, spans[i].y0, spans[i].x1 - spans[i].x0, spans[i].y1 - spans[i].y0, it.argb);
      break;
    case Item::Solid:
      for (int i = 0; i < it.spanCount; ++i)
        for (int y = spans[i].y0; y < spans[i].y1; ++y) {
          std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.stride;
          std::fill(row + spans[i].x0, row + spans[i].x1, it.argb);
        }
      break;
    case Item::Turned: {
      const affine::Mapping m(it.picture, it.originX, it.originY, it.sAxisX, it.sAxisY, it.tAxisX, it.tAxisY);
      for (int i = 0; i < it.spanCount; ++i)
        for (int y = spans[i].y0; y < spans[i].y1; ++y) m.DrawRow(into, y, spans[i].x0, spans[i].x1, it.smooth);
      break;
    }
  }
}

void DrawQueue::Draw(std::uint32_t* pixels, int stride, int height) {
  drawn_ = covered_ = 0;
  if (items_.empty() || !pixels || height <= 0) {
    items_.clear();
    return;
  }
  cover_.resize(static_cast<size_t>(height) * kRuns);
  runCount_.assign(static_cast<size_t>(height), 0);
  // No row is covered yet: every row matches the one above.
  same_.assign(static_cast<size_t>(height) + 1, 1);
  same_[0] = 0;
  spanCount_ = 0;
  for (size_t i = items_.size(); i-- > 0;) Hide(items_[i], height, i > 0);
  const affine::Target target{pixels, stride, 0, 0, 0, 0};
  for (const Item& it : items_) Show(it, target);
  items_.clear();
}

}  // namespace engine
