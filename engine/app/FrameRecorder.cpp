#include "engine/app/FrameRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace engine {

namespace {
// Bitwise equality: every member is a float or an int, without padding.
template <class T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}
static_assert(sizeof(Vertex) == 8 * sizeof(float), "Vertex must have no padding for SameBytes");

bool Overlap(const Rect& a, const Rect& b) {
  return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h &&
         b.y < a.y + a.h;
}

Rect Meet(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// Joining two redrawn boxes is worth it when it adds at most this many
// pixels (a box of its own costs about as much in calls handed on again).
constexpr std::int64_t kJoinArea = 2048;
// Beyond this many changed calls the frame is drawn whole.
constexpr std::size_t kMaxChanged = 256;
// Beyond this share of the screen a whole frame is as cheap as the parts.
constexpr float kWholeShare = 0.6f;
constexpr std::size_t kMaxRects = 24;
}  // namespace

void FrameRecorder::Frame::Clear() {
  calls.clear();
  vertices.clear();
  indices.clear();
  keep.clear();
  unknownTexture = false;
}

bool FrameRecorder::Same(const Frame& a, const Frame& b) {
  if (!(a.clear == b.clear) || a.width != b.width || a.height != b.height) return false;
  if (a.calls.size() != b.calls.size()) return false;
  for (std::size_t i = 0; i < a.calls.size(); ++i) {
    const Call& x = a.calls[i];
    const Call& y = b.calls[i];
    if (x.kind != y.kind || x.texture != y.texture || x.vertexCount != y.vertexCount ||
        x.indexCount != y.indexCount)
      return false;
    if (x.kind == Call::Clip && std::memcmp(&x.clip, &y.clip, sizeof(Rect)) != 0) return false;
  }
  return SameBytes(a.vertices, b.vertices) && SameBytes(a.indices, b.indices);
}

bool FrameRecorder::SameCall(const Frame& a, std::size_t i, const Frame& b, std::size_t j) {
  const Call& x = a.calls[i];
  const Call& y = b.calls[j];
  if (x.kind != y.kind) return false;
  if (x.kind == Call::NoClip) return true;
  if (std::memcmp(&x.bounds, &y.bounds, sizeof(Rect)) != 0) return false;
  if (x.kind == Call::Clip) return true;
  // A texture the recorder cannot keep may be a new one at an old address.
  if (x.texture != y.texture || (x.texture && (!x.kept || !y.kept))) return false;
  if (x.vertexCount != y.vertexCount || x.indexCount != y.indexCount) return false;
  return std::memcmp(a.vertices.data() + x.firstVertex, b.vertices.data() + y.firstVertex,
                     sizeof(Vertex) * static_cast<std::size_t>(x.vertexCount)) == 0 &&
         std::memcmp(a.indices.data() + x.firstIndex, b.indices.data() + y.firstIndex,
                     sizeof(int) * static_cast<std::size_t>(x.indexCount)) == 0;
}

bool FrameRecorder::Damage(std::vector<Rect>& out) {
  out.clear();
  const Frame& now = frame_;
  const Frame& old = shown_;
  if (!anyShown_ || now.width != old.width || now.height != old.height || !(now.clear == old.clear)) return false;
  if (now.clear.a < 1) return false;  // the clear colour is set, not blended: only a whole frame clears
  const std::size_t n = now.calls.size(), m = old.calls.size();
  std::size_t prefix = 0;
  while (prefix < n && prefix < m && SameCall(now, prefix, old, prefix)) ++prefix;
  std::size_t suffix = 0;
  while (suffix < n - prefix && suffix < m - prefix && SameCall(now, n - 1 - suffix, old, m - 1 - suffix)) ++suffix;
  const int width = now.width, height = now.height;
  if (width <= 0 || height <= 0) return false;
  std::vector<Box>& boxes = boxes_;
  boxes.clear();
  bool tooMany = false;
  // The whole pixels a call can touch, within the screen.
  auto mark = [&](const Call& c) {
    if (c.kind != Call::Triangles || c.bounds.w <= 0 || c.bounds.h <= 0) return;
    const Box b{std::max(0, static_cast<int>(std::floor(c.bounds.x))), std::max(0, static_cast<int>(std::floor(c.bounds.y))),
                std::min(width, static_cast<int>(std::ceil(c.bounds.x + c.bounds.w))),
                std::min(height, static_cast<int>(std::ceil(c.bounds.y + c.bounds.h)))};
    if (b.x0 >= b.x1 || b.y0 >= b.y1) return;
    if (boxes.size() >= kMaxChanged) tooMany = true;
    else boxes.push_back(b);
  };
  const std::size_t midNow = n - prefix - suffix, midOld = m - prefix - suffix;
  if (midNow == midOld) {
    // The same number of calls in between: most stayed, some changed in place.
    for (std::size_t k = prefix; k < prefix + midNow; ++k) {
      if (SameCall(now, k, old, k)) continue;
      // A changed clip changes what the following calls show: their bounds
      // (which hold the clip) differ too, so they mark their own areas.
      mark(now.calls[k]);
      mark(old.calls[k]);
    }
  } else {
    for (std::size_t k = prefix; k < n - suffix; ++k) mark(now.calls[k]);
    for (std::size_t k = prefix; k < m - suffix; ++k) mark(old.calls[k]);
  }
  if (tooMany) return false;
  Merge(boxes);
  std::int64_t area = 0;
  for (const Box& b : boxes) area += b.Area();
  if (static_cast<float>(area) > kWholeShare * static_cast<float>(width) * static_cast<float>(height)) return false;
  for (const Box& b : boxes)
    out.push_back({static_cast<float>(b.x0), static_cast<float>(b.y0), static_cast<float>(b.x1 - b.x0),
                   static_cast<float>(b.y1 - b.y0)});
  return true;
}

void FrameRecorder::Merge(std::vector<Box>& boxes) {
  // Boxes become their bounding box when that adds little area (a card moved
  // a few pixels: its old and new place; two boxes side by side); then each
  // box loses what the boxes before it cover,
  // so that no pixel is redrawn twice (a card that moved far keeps two boxes,
  // not the box around both).
  auto meet = [](const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; };
  auto join = [](const Box& a, const Box& b) {
    return Box{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
  };
  for (int pass = 0; pass < 8; ++pass) {
    bool joined = false;
    for (std::size_t i = 0; i < boxes.size(); ++i)
      for (std::size_t j = i + 1; j < boxes.size();) {
        const Box a = boxes[i], b = boxes[j];
        const Box u = join(a, b);
        const Box o{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
        const std::int64_t overlap = meet(a, b) ? o.Area() : 0;
        if (u.Area() - (a.Area() + b.Area() - overlap) > kJoinArea) {
          ++j;
          continue;
        }
        boxes[i] = u;
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
        joined = true;
        j = i + 1;  // the grown box against the others again
      }
    if (!joined) break;
  }
  std::vector<Box>& pieces = cut_;
  std::vector<Box>& apart = apart_;
  apart.clear();
  for (const Box& box : boxes) {
    pieces.assign(1, box);
    for (const Box& r : apart) {
      for (std::size_t p = 0; p < pieces.size();) {
        const Box b = pieces[p];
        if (!meet(b, r)) {
          ++p;
          continue;
        }
        const Box o{std::max(b.x0, r.x0), std::max(b.y0, r.y0), std::min(b.x1, r.x1), std::min(b.y1, r.y1)};
        pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(p));
        if (b.y0 < o.y0) pieces.push_back({b.x0, b.y0, b.x1, o.y0});
        if (o.y1 < b.y1) pieces.push_back({b.x0, o.y1, b.x1, b.y1});
        if (b.x0 < o.x0) pieces.push_back({b.x0, o.y0, o.x0, o.y1});
        if (o.x1 < b.x1) pieces.push_back({o.x1, o.y0, b.x1, o.y1});
      }
    }
    apart.insert(apart.end(), pieces.begin(), pieces.end());
  }
  boxes.swap(apart);
  // Too many boxes: the two whose bounding box adds the least are joined.
  while (boxes.size() > kMaxRects) {
    std::size_t bi = 0, bj = 1;
    std::int64_t best = -1;
    for (std::size_t i = 0; i < boxes.size(); ++i)
      for (std::size_t j = i + 1; j < boxes.size(); ++j) {
        const Box& a = boxes[i];
        const Box& b = boxes[j];
        const Box u{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
        const std::int64_t grow = u.Area() - a.Area() - b.Area();
        if (best < 0 || grow < best) best = grow, bi = i, bj = j;
      }
    const Box a = boxes[bi], b = boxes[bj];
    boxes[bi] = {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bj));
  }
}

void FrameRecorder::Replay(const Rect* within) {
  if (within) {
    target_.SetClipRect(within);
    // The clear colour first, as BeginFrame gives a whole frame.
    Vertex v[4];
    const Vec2 corners[4] = {{within->x, within->y},
                             {within->x + within->w, within->y},
                             {within->x + within->w, within->y + within->h},
                             {within->x, within->y + within->h}};
    for (int i = 0; i < 4; ++i) {
      v[i].position = corners[i];
      v[i].color = frame_.clear;
    }
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    target_.DrawTriangles(nullptr, v, 4, kQuad, 6);
  }
  Rect clip{};
  for (std::size_t k = 0; k < frame_.calls.size(); ++k) {
    const Call& c = frame_.calls[k];
    switch (c.kind) {
      case Call::Clip:
        if (within) {
          clip = Meet(c.clip, *within);
          target_.SetClipRect(&clip);
        } else {
          target_.SetClipRect(&c.clip);
        }
        break;
      case Call::NoClip:
        target_.SetClipRect(within);
        break;
      case Call::Triangles:
        if (within && !Overlap(c.bounds, *within)) break;
        target_.DrawTriangles(c.texture, frame_.vertices.data() + c.firstVertex, c.vertexCount,
                              frame_.indices.data() + c.firstIndex, c.indexCount);
        break;
    }
  }
}

bool FrameRecorder::ChangedSinceShown() const {
  return !anyShown_ || frame_.unknownTexture || !Same(frame_, shown_);
}

void FrameRecorder::Show(bool whole) {
  if (!whole && target_.KeepsPixels() && Damage(damage_)) {
    target_.BeginPartialFrame();
    for (const Rect& r : damage_) Replay(&r);
    target_.EndPartialFrame(damage_.data(), static_cast<int>(damage_.size()));
  } else {
    damage_.clear();
    target_.BeginFrame(frame_.clear);
    Replay(nullptr);
    target_.EndFrame();
  }
  // The shown frame is kept to compare the next ones with; the buffers swap so
  // that neither allocates again once warm.
  std::swap(frame_, shown_);
  frame_.Clear();
  anyShown_ = true;
}

void FrameRecorder::BeginFrame(Color clear) {
  if (target_.Id() != targetId_) {
    targetId_ = target_.Id();
    RenewId();
    made_.clear();
    shown_.Clear();
    anyShown_ = false;
  }
  frame_.Clear();
  ++recording_;
  lastTexture_ = nullptr;
  clipOn_ = false;
  frame_.clear = clear;
  frame_.width = target_.Width();
  frame_.height = target_.Height();
}

void FrameRecorder::DrawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                                  const int* indices, int indexCount) {
  if (vertexCount <= 0 || indexCount <= 0 || !vertices || !indices) return;
  Call c;
  c.texture = texture;
  if (texture) {
    if (texture != lastTexture_) {
      lastTexture_ = texture;
      lastKept_ = false;
      if (auto it = made_.find(texture); it != made_.end()) {
        if (it->second.keptIn == recording_) {
          lastKept_ = true;
        } else if (auto alive = it->second.texture.lock()) {
          frame_.keep.push_back(std::move(alive));
          it->second.keptIn = recording_;
          lastKept_ = true;
        }
      }
    }
    c.kept = lastKept_;
    if (!c.kept) frame_.unknownTexture = true;
  }
  float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
  for (int i = 1; i < vertexCount; ++i) {
    x0 = std::min(x0, vertices[i].position.x);
    x1 = std::max(x1, vertices[i].position.x);
    y0 = std::min(y0, vertices[i].position.y);
    y1 = std::max(y1, vertices[i].position.y);
  }
  // Whole pixels, one more on each side: filtering and rounding reach that far.
  x0 = std::floor(x0) - 1;
  y0 = std::floor(y0) - 1;
  c.bounds = {x0, y0, std::ceil(x1) + 1 - x0, std::ceil(y1) + 1 - y0};
  if (clipOn_) c.bounds = Meet(c.bounds, clipNow_);
  c.firstVertex = static_cast<int>(frame_.vertices.size());
  c.vertexCount = vertexCount;
  c.firstIndex = static_cast<int>(frame_.indices.size());
  c.indexCount = indexCount;
  frame_.vertices.insert(frame_.vertices.end(), vertices, vertices + vertexCount);
  frame_.indices.insert(frame_.indices.end(), indices, indices + indexCount);
  frame_.calls.push_back(c);
}

void FrameRecorder::SetClipRect(const Rect* worldRect) {
  Call c;
  c.kind = worldRect ? Call::Clip : Call::NoClip;
  if (worldRect) c.clip = c.bounds = *worldRect;
  clipOn_ = worldRect != nullptr;
  if (worldRect) clipNow_ = *worldRect;
  frame_.calls.push_back(c);
}

std::shared_ptr<Texture> FrameRecorder::Remember(std::shared_ptr<Texture> t) {
  if (!t) return t;
  if (made_.size() >= pruneAt_) {
    for (auto it = made_.begin(); it != made_.end();) it = it->second.texture.expired() ? made_.erase(it) : std::next(it);
    pruneAt_ = std::max<std::size_t>(64, made_.size() * 2);
  }
  made_[t.get()] = {t, 0};
  lastTexture_ = nullptr;
  return t;
}

std::shared_ptr<Texture> FrameRecorder::LoadTexture(const std::string& file) {
  return Remember(target_.LoadTexture(file));
}

std::shared_ptr<Texture> FrameRecorder::TextureFromRgba(const unsigned char* rgba, int w, int h) {
  return Remember(target_.TextureFromRgba(rgba, w, h));
}

}  // namespace engine
