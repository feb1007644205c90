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

void DrawQueue::AddScaled(const Clip& clip, const affine::Picture& picture, int x, int y, int w, int h,
                          std::uint32_t tint, int opaqueInset) {
  if (!picture.pixels || picture.width <= 0 || picture.height <= 0 || w <= 0 || h <= 0) return;
  Item it{Item::Scaled};
  it.clip = clip;
  it.picture = picture;
  it.x = x;
  it.y = y;
  it.w = w;
  it.h = h;
  it.argb = tint;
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

// The row holding the runs of row y (y itself or the nearest row above that
// holds its own).
inline int DrawQueue::Holder(int y) const {
  while (shares_[static_cast<size_t>(y)]) --y;  // shares_[0] is 0
  return y;
}

// The first row after y, before `limit`, that holds its own runs; `limit` if none.
inline int DrawQueue::NextHolder(int y, int limit) const {
  if (y + 1 >= limit) return limit;
  const void* at = std::memchr(shares_.data() + y + 1, 0, static_cast<size_t>(limit - y - 1));
  return at ? static_cast<int>(static_cast<const std::uint8_t*>(at) - shares_.data()) : limit;
}

// Row y is to hold its own runs (a copy of what it shares), so that a change
// to the rows above leaves it as it is.
inline void DrawQueue::Own(int y) {
  if (y >= static_cast<int>(shares_.size()) - 1 || !shares_[static_cast<size_t>(y)]) return;
  const size_t from = static_cast<size_t>(Holder(y)), to = static_cast<size_t>(y);
  const int n = runCount_[to] = runCount_[from];
  std::copy_n(&cover_[from * kRuns], n, &cover_[to * kRuns]);
  shares_[to] = 0;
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
  // The parts shown in the rows before (indices from `first`, left to right):
  // a part of the next rows with the same columns makes that block longer.
  int open[kRuns + 1], next[kRuns + 1];
  int openCount = 0, nextCount = 0, at = 0;
  std::int64_t shown = 0, total = 0;
  auto show = [&](int r0, int r1, int a, int b) {
    shown += static_cast<std::int64_t>(b - a) * (r1 - r0);
    while (at < openCount && first[open[at]].x0 < a) ++at;
    if (at < openCount && first[open[at]].x0 == a && first[open[at]].x1 == b) {
      first[open[at]].y1 = r1;
      next[nextCount++] = open[at++];
      return;
    }
    *out = {r0, r1, a, b};
    next[nextCount++] = static_cast<int>(out - first);
    ++out;
  };
  // What shows of [a, b) in rows [r0, r1), which share the runs of `holder`:
  // the parts outside those runs.
  auto visible = [&](int r0, int r1, int holder, int a, int b) {
    a = std::max(a, c.x0);
    b = std::min(b, c.x1);
    if (a < b) {
      total += static_cast<std::int64_t>(b - a) * (r1 - r0);
      const int n = runCount_[static_cast<size_t>(holder)];
      const Run* runs = &cover_[static_cast<size_t>(holder) * kRuns];
      int from = a;
      for (int i = 0; i < n && from < b; ++i) {
        if (runs[i].to <= from) continue;
        if (runs[i].from >= b) break;
        if (runs[i].from > from) show(r0, r1, from, runs[i].from);
        from = runs[i].to;
      }
      if (from < b) show(r0, r1, from, b);
    }
    std::copy(next, next + nextCount, open);
    openCount = nextCount;
    nextCount = at = 0;
  };
  const int k = it.opaqueInset;
  if (it.kind == Item::Turned) {
    const int w = it.picture.width, h = it.picture.height;
    int holder = Holder(y0);
    for (int y = y0; y < y1; ++y) {
      if (!shares_[static_cast<size_t>(y)]) holder = y;
      int a, b;
      // A pixel of slack either side for the drawing's own rounding.
      if (m->Columns(y, 0, w, 0, h, a, b))
        visible(y, y + 1, holder, a - 1, b + 1);
      else
        visible(y, y + 1, holder, 0, 0);
      // A texel in from the opaque part (the smooth sampling reaches half a
      // texel out) and a pixel in from where it lands.
      if (below && k >= 0 && m->Columns(y, k + 1, w - k - 1, k + 1, h - k - 1, a, b)) {
        a = std::max(a + 1, c.x0);
        b = std::min(b - 1, c.x1);
        if (a < b) {
          Own(y + 1);
          Own(y);
          holder = y;
          Cover(y, a, b);
        }
      }
    }
  } else {
    // Every row asks for the same columns: rows that share their runs show
    // the same parts.
    const int ca = std::max(it.x, c.x0), cb = std::min(it.x + it.w, c.x1);
    if (ca < cb)
      for (int y = y0, holder = Holder(y0); y < y1; holder = y) {
        const int end = NextHolder(y, y1);
        visible(y, end, holder, ca, cb);
        y = end;
      }
    // Rows [c0, c1) have an opaque middle [a, b); rows [e0, e1) are opaque
    // from edge to edge [ca, cb).
    if (below && it.kind != Item::Fill && k >= 0) {
      const int c0 = std::max(y0, it.y + k), c1 = std::min(y1, it.y + it.h - k);
      const int a = std::max(it.x + k, c.x0), b = std::min(it.x + it.w - k, c.x1);
      const int band = it.kind == Item::Copy ? it.opaqueBand : -1;
      int e0 = band >= 0 ? std::max(y0, it.y + band) : y1, e1 = band >= 0 ? std::min(y1, it.y + it.h - band) : y1;
      if (e0 >= e1 || ca >= cb) e0 = e1 = c1;
      // Each part of rows with one cover gets rows that hold their own runs
      // at its ends, then the cover goes onto every row holding runs in it.
      auto cover = [&](int r0, int r1, int from, int to) {
        if (r0 >= r1 || from >= to) return;
        Own(r1);
        Own(r0);
        for (int y = r0; y < r1; y = NextHolder(y, r1)) Cover(y, from, to);
      };
      cover(c0, std::min(c1, e0), a, b);
      cover(e0, e1, ca, cb);
      cover(std::max(c0, e1), c1, a, b);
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
      // Rows that are opaque where the block lies (within the picture's
      // opaque middle, or the rows of its opaque band) are copied as they are.
      const int k = it.opaqueInset, band = k > 0 ? it.opaqueBand : -1;
      const int r0 = k >= 0 ? it.y + k : 0, r1 = k >= 0 ? it.y + it.picture.height - k : 0;
      const int b0 = band >= 0 ? it.y + band : 0, b1 = band >= 0 ? it.y + it.picture.height - band : 0;
      for (int i = 0; i < it.spanCount; ++i) {
        const Span& sp = spans[i];
        const bool inside = k >= 0 && sp.x0 >= it.x + k && sp.x1 <= it.x + it.picture.width - k;
        const size_t bytes = static_cast<size_t>(sp.x1 - sp.x0) * 4;
        for (int y = sp.y0; y < sp.y1; ++y) {
          if ((y >= b0 && y < b1) || (inside && y >= r0 && y < r1))
            std::memcpy(target.pixels + static_cast<std::ptrdiff_t>(y) * target.stride + sp.x0,
                        it.picture.pixels + static_cast<std::ptrdiff_t>(y - it.y) * it.picture.stride + (sp.x0 - it.x),
                        bytes);
          else
            pixels::CopyPart(into, it.picture, it.x, it.y, k, y, sp.x0, sp.x1);
        }
      }
      break;
    }
    case Item::Scaled: {
      const pixels::Stretch stretch(it.picture, it.w, it.h, it.argb);
      for (int i = 0; i < it.spanCount; ++i)
        for (int y = spans[i].y0; y < spans[i].y1; ++y)
          pixels::StretchPart(into, stretch, it.x, it.y, y, spans[i].x0, spans[i].x1);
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
  // No row is covered yet: every row shares the first row's (empty) runs.
  shares_.assign(static_cast<size_t>(height) + 1, 1);
  shares_[0] = 0;
  spanCount_ = 0;
  for (size_t i = items_.size(); i-- > 0;) Hide(items_[i], height, i > 0);
  const affine::Target target{pixels, stride, 0, 0, 0, 0};
  for (const Item& it : items_) Show(it, target);
  items_.clear();
}

}  // namespace engine
