#pragma once
// What a graphic needs to draw itself. The SDL renderer draws to the window or an
// offscreen target; the null renderer draws nothing (headless runs and tests).
// Coordinates are world pixels: origin lower-left, y up.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

// A picture loaded by the renderer (GPU texture for SDL, size only for null).
class Texture {
 public:
  virtual ~Texture() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
};

struct Vertex {
  Vec2 position;  // world pixels
  Color color;
  Vec2 uv;  // 0..1 in the texture, (0, 0) at the picture's top-left corner
};

class Renderer {
 public:
  Renderer() : id_(NextId()) {}
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
  virtual ~Renderer() = default;
  // Unique for the process's lifetime (an address may be reused by a later
  // renderer; this never is): caches of textures key on it. A renderer that
  // throws away every texture it made (a remade offscreen target) takes a new
  // one, so the caches make fresh textures.
  std::uint64_t Id() const { return id_; }
  // Triangles (indices into vertices, three per triangle); texture may be null
  // for flat colour. Renderers may batch consecutive calls with one texture.
  virtual void DrawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                             const int* indices, int indexCount) = 0;
  // Loads a picture file (decoded on this call; repeated loads of one file share
  // the texture while it is alive). nullptr when the file cannot be read.
  virtual std::shared_ptr<Texture> LoadTexture(const std::string& file) = 0;
  // A texture from straight-alpha RGBA bytes, rows top to bottom.
  virtual std::shared_ptr<Texture> TextureFromRgba(const unsigned char* rgba, int w, int h) = 0;
  virtual void BeginFrame(Color clear) = 0;
  virtual void EndFrame() = 0;
  // Screen size in pixels.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Restricts drawing to an axis-aligned world rectangle; nullptr draws everywhere.
  virtual void SetClipRect(const Rect* worldRect) {}
  // False for renderers that never show pixels (text need not be rasterised).
  virtual bool ProducesPixels() const { return true; }
  // Writes the last drawn frame as a PNG; false when this renderer cannot.
  virtual bool SaveScreenshot(const std::string& pngPath) { return false; }
  // True when the picture stays on the target after a frame (the software
  // window, offscreen surfaces): a later frame may then redraw and show only
  // the parts that changed, between BeginPartialFrame (no clear) and
  // EndPartialFrame (shows only `rects`, world pixels).
  virtual bool KeepsPixels() const { return false; }
  virtual void BeginPartialFrame() {}
  virtual void EndPartialFrame(const Rect* rects, int count) { EndFrame(); }

 protected:
  // Every texture made so far is gone: caches keyed on the old id drop theirs.
  void RenewId() { id_ = NextId(); }

 private:
  static std::uint64_t NextId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
  }
  std::uint64_t id_;
};

}  // namespace engine
