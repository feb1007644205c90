#include "engine/render/DrawQueue.h"

#include <algorithm>
#include <optional>

#include "engine/render/PixelCopy.h"

namespace engine {

void DrawQueue::AddCopy(const Clip& clip, const affine::Picture& picture, int x, int y, int opaqueInset) {
  if (!picture.pixels || picture.width <= 0 || picture.height <= 0) return;
  Item it{Item::Copy};
  it.clip = clip;
  it.picture = picture;
  it.x = x;
  it.y = y;
  it.w = picture.width;
  it.h = picture.height;
  it.opaqueInset = opaqueInset;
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

// What shows of [a, b) in row y (the parts outside the row's covered runs),
// written at `out`; the pixels that show.
inline int DrawQueue::Visible(int y, int a, int b, Span*& out) const {
  const Run* runs = &cover_[static_cast<size_t>(y) * kRuns];
  const int n = runCount_[static_cast<size_t>(y)];
  int from = a, shown = 0;
  for (int i = 0; i < n; ++i) {
    if (runs[i].to <= from) continue;
    if (runs[i].from >= b) break;
    if (runs[i].from > from) {
      *out++ = {y, from, runs[i].from};
      shown += runs[i].from - from;
    }
    from = runs[i].to;
    if (from >= b) return shown;
  }
  *out++ = {y, from, b};
  return shown + b - from;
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

void DrawQueue::Hide(Item& it, int height) {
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
  std::int64_t shown = 0, total = 0;
  auto visible = [&](int y, int a, int b) {
    a = std::max(a, c.x0);
    b = std::min(b, c.x1);
    if (a >= b) return;
    total += b - a;
    shown += Visible(y, a, b, out);
  };
  const int k = it.opaqueInset;
  if (it.kind == Item::Turned) {
    const int w = it.picture.width, h = it.picture.height;
    for (int y = y0; y < y1; ++y) {
      int a, b;
      // A pixel of slack either side for the drawing's own rounding.
      if (m->Columns(y, 0, w, 0, h, a, b)) visible(y, a - 1, b + 1);
      // A texel in from the opaque part (the smooth sampling reaches half a
      // texel out) and a pixel in from where it lands.
      if (k >= 0 && m->Columns(y, k + 1, w - k - 1, k + 1, h - k - 1, a, b)) {
        a = std::max(a + 1, c.x0);
        b = std::min(b - 1, c.x1);
        if (a < b) Cover(y, a, b);
      }
    }
  } else {
    // Rows [c0, c1) have an opaque middle [a, b).
    const bool opaque = it.kind == Item::Copy && k >= 0;
    const int c0 = opaque ? std::max(y0, it.y + k) : y1, c1 = opaque ? std::min(y1, it.y + it.h - k) : y1;
    const int a = std::max(it.x + k, c.x0), b = std::min(it.x + it.w - k, c.x1);
    for (int y = y0; y < y1; ++y) {
      visible(y, it.x, it.x + it.w);
      if (y >= c0 && y < c1 && a < b) Cover(y, a, b);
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
    case Item::Copy:
      for (int i = 0; i < it.spanCount; ++i)
        pixels::CopyPart(into, it.picture, it.x, it.y, it.opaqueInset, spans[i].y, spans[i].x0, spans[i].x1);
      break;
    case Item::Fill:
      for (int i = 0; i < it.spanCount; ++i)
        pixels::Fill(into, spans[i].x0, spans[i].y, spans[i].x1 - spans[i].x0, 1, it.argb);
      break;
    case Item::Turned: {
      const affine::Mapping m(it.picture, it.originX, it.originY, it.sAxisX, it.sAxisY, it.tAxisX, it.tAxisY);
      for (int i = 0; i < it.spanCount; ++i) m.DrawRow(into, spans[i].y, spans[i].x0, spans[i].x1, it.smooth);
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
  spanCount_ = 0;
  for (size_t i = items_.size(); i-- > 0;) Hide(items_[i], height);
  const affine::Target target{pixels, stride, 0, 0, 0, 0};
  for (const Item& it : items_) Show(it, target);
  items_.clear();
}

}  // namespace engine
