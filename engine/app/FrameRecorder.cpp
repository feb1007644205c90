#include "engine/app/FrameRecorder.h"

#include <algorithm>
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
}  // namespace

void FrameRecorder::Frame::Clear() {
  calls.clear();
  vertices.clear();
  indices.clear();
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

bool FrameRecorder::ChangedSinceShown() const {
  return !anyShown_ || frame_.unknownTexture || !Same(frame_, shown_);
}

void FrameRecorder::Show() {
  target_.BeginFrame(frame_.clear);
  for (const Call& c : frame_.calls) {
    switch (c.kind) {
      case Call::Clip: target_.SetClipRect(&c.clip); break;
      case Call::NoClip: target_.SetClipRect(nullptr); break;
      case Call::Triangles:
        target_.DrawTriangles(c.texture, frame_.vertices.data() + c.firstVertex, c.vertexCount,
                              frame_.indices.data() + c.firstIndex, c.indexCount);
        break;
    }
  }
  target_.EndFrame();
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
    auto it = made_.find(texture);
    if (it != made_.end()) c.keep = it->second.lock();
    if (!c.keep) frame_.unknownTexture = true;
  }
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
  if (worldRect) c.clip = *worldRect;
  frame_.calls.push_back(c);
}

std::shared_ptr<Texture> FrameRecorder::Remember(std::shared_ptr<Texture> t) {
  if (!t) return t;
  if (made_.size() >= pruneAt_) {
    for (auto it = made_.begin(); it != made_.end();) it = it->second.expired() ? made_.erase(it) : std::next(it);
    pruneAt_ = std::max<std::size_t>(64, made_.size() * 2);
  }
  made_[t.get()] = t;
  return t;
}

std::shared_ptr<Texture> FrameRecorder::LoadTexture(const std::string& file) {
  return Remember(target_.LoadTexture(file));
}

std::shared_ptr<Texture> FrameRecorder::TextureFromRgba(const unsigned char* rgba, int w, int h) {
  return Remember(target_.TextureFromRgba(rgba, w, h));
}

}  // namespace engine
