#include "engine/render/DrawQueue.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/render/PixelCopy.h"

namespace engine {

namespace {

// ceil(v) and floor(v) within +-1e7 (std::ceil and std::floor are calls
// without SSE4.1).
inline int Ceil(double v) {
  v = std::clamp(v, -1e7, 1e7);
  const int i = static_cast<int>(v);
  return i + (i < v);
}
inline int Floor(double v) {
  v = std::clamp(v, -1e7, 1e7);
  const int i = static_cast<int>(v);
  return i - (i > v);
}

// The texel point under the centre of pixel (x, y) of a turned picture:
// (s + x * dsdx + y * dsdy, t + x * dtdx + y * dtdy), worked out from the
// mapping as affine::Mapping works it out (the same doubles).
struct Inverse {
  double s = 0, t = 0, dsdx = 0, dtdx = 0, dsdy = 0, dtdy = 0;
  bool valid = false;

  Inverse(float originX, float originY, float sAxisX, float sAxisY, float tAxisX, float tAxisY) {
    const double det = static_cast<double>(sAxisX) * tAxisY - static_cast<double>(sAxisY) * tAxisX;
    if (std::fabs(det) < 1e-9) return;  // nothing is drawn (see affine::Mapping)
    dsdx = tAxisY / det;
    dtdx = -sAxisY / det;
    dsdy = -tAxisX / det;
    dtdy = sAxisX / det;
    const double px = 0.5 - static_cast<double>(originX), py = 0.5 - static_cast<double>(originY);
    s = px * dsdx + py * dsdy;
    t = px * dtdx + py * dtdy;
    // How far a column on which s (t) holds moves from one row to the next.
    slopeS = std::fabs(dsdx) < 1e-12 ? 0 : -dsdy / dsdx;
    slopeT = std::fabs(dtdx) < 1e-12 ? 0 : -dtdy / dtdx;
    valid = true;
  }

  // The move of those columns at row y.
  struct Down {
    double s, t;
  };
  Down At(int y) const { return {y * slopeS, y * slopeT}; }

  double slopeS = 0, slopeT = 0;
};

// The columns of each target row whose pixel centres land in a rectangle of
// texels [s0, s1] x [t0, t1]. The texel point moves by a fixed step along a
// row, so each side of the rectangle meets row y at a column that is linear
// in y; a side parallel to the rows limits the rows instead.
class TexelRect {
 public:
  TexelRect() = default;
  TexelRect(const Inverse& m, double s0, double s1, double t0, double t1) {
    if (!m.valid || s0 > s1 || t0 > t1) {
      rowTo_ = rowFrom_ - 1;
      return;
    }
    Side(m.s, m.dsdx, m.dsdy, s0, s1, 0);
    Side(m.t, m.dtdx, m.dtdy, t0, t1, 1);
  }

  // Columns [x0, x1) of row y (`down`: the mapping's At(y)); false when none.
  bool Columns(int y, const Inverse::Down& down, int& x0, int& x1) const {
    if (y < rowFrom_ || y > rowTo_) return false;
    const double lo = std::max(lo_[0] + down.s, lo_[1] + down.t);
    const double hi = std::min(hi_[0] + down.s, hi_[1] + down.t);
    if (!(lo <= hi)) return false;
    x0 = Ceil(lo);
    x1 = Floor(hi) + 1;
    return x0 < x1;
  }

 private:
  // start + x * step + y * down within [from, to].
  void Side(double start, double step, double down, double from, double to, int i) {
    if (std::fabs(step) < 1e-12) {
      // The same along a row: the rows where it holds.
      if (std::fabs(down) < 1e-300) {
        if (start < from || start > to) rowTo_ = rowFrom_ - 1;
        return;
      }
      double a = (from - start) / down, b = (to - start) / down;
      if (a > b) std::swap(a, b);
      rowFrom_ = std::max(rowFrom_, Ceil(a));
      rowTo_ = std::min(rowTo_, Floor(b));
      return;
    }
    const double inverse = 1 / step;
    double a = (from - start) * inverse, b = (to - start) * inverse;
    if (inverse < 0) std::swap(a, b);
    lo_[i] = a;
    hi_[i] = b;
  }

  double lo_[2] = {-1e7, -1e7}, hi_[2] = {1e7, 1e7};
  int rowFrom_ = -10000000, rowTo_ = 10000000;
};

}  // namespace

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
                          float sAxisX, float sAxisY, float tAxisX, float tAxisY, bool smooth, int opaqueInset,
                          int opaqueBand) {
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
  it.opaqueBand = opaqueBand;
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
    const Inverse inverse(it.originX, it.originY, it.sAxisX, it.sAxisY, it.tAxisX, it.tAxisY);
    // The drawing steps along a row in 16.16 fixed point from the row's pixel
    // 0: its texel points stray from the exact ones by at most this much.
    const double slack = (2 + 0.5 * std::max(std::abs(c.x0), std::abs(c.x1))) / 65536.0;
    const TexelRect whole(inverse, -slack, w + slack, -slack, h + slack);
    // A pixel is stored opaque where every texel its sample reads is opaque:
    // the nearest one, or (smooth) the four around the point, half a texel
    // either way. Opaque texels: the picture less its inset, and the rows of
    // its band from edge to edge.
    const double reach = (it.smooth ? 0.5 : 0) + slack;
    const bool covers = below && k >= 0;
    const int band = covers && k > 0 ? it.opaqueBand : -1;
    const TexelRect inner = covers ? TexelRect(inverse, k + reach, w - k - reach, k + reach, h - k - reach) : TexelRect();
    const TexelRect across =
        band >= 0 ? TexelRect(inverse, reach, w - reach, band + reach, h - band - reach) : TexelRect();
    // The rows' parts each stand alone (their ends move from row to row).
    // True when nothing of [a, b) shows: it lies outside the clip or within
    // one covered run, which then holds all the row could add to the cover.
    auto row = [&](int y, int holder, int a, int b) {
      a = std::max(a, c.x0);
      b = std::min(b, c.x1);
      if (a >= b) return true;
      total += b - a;
      const int n = runCount_[static_cast<size_t>(holder)];
      const Run* runs = &cover_[static_cast<size_t>(holder) * kRuns];
      int i = 0;
      while (i < n && runs[i].to <= a) ++i;
      if (i < n && runs[i].from <= a && runs[i].to >= b) return true;
      int from = a;
      for (; i < n && runs[i].from < b; ++i) {
        if (runs[i].from > from) {
          *out++ = {y, y + 1, from, runs[i].from};
          shown += runs[i].from - from;
        }
        from = runs[i].to;
      }
      if (from < b) {
        *out++ = {y, y + 1, from, b};
        shown += b - from;
      }
      return false;
    };
    int holder = Holder(y0);
    for (int y = y0; y < y1; ++y) {
      if (!shares_[static_cast<size_t>(y)]) holder = y;
      int a = 0, b = 0;
      const Inverse::Down down = inverse.At(y);
      // A pixel of slack either side for the drawing's own rounding.
      if (!whole.Columns(y, down, a, b) || row(y, holder, a - 1, b + 1) || !covers) continue;
      int a2 = 0, b2 = 0;
      bool one = inner.Columns(y, down, a, b) && (a = std::max(a, c.x0)) < (b = std::min(b, c.x1));
      bool two = band >= 0 && across.Columns(y, down, a2, b2) && (a2 = std::max(a2, c.x0)) < (b2 = std::min(b2, c.x1));
      if (one && two && a <= b2 && a2 <= b) {
        // They meet (the middle rows): one run.
        a = std::min(a, a2);
        b = std::max(b, b2);
        two = false;
      } else if (!one && two) {
        a = a2;
        b = b2;
        one = true;
        two = false;
      }
      if (!one) continue;
      Own(y + 1);
      Own(y);
      holder = y;
      Cover(y, a, b);
      if (two) Cover(y, a2, b2);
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
