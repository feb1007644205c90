#pragma once
// What a graphic needs to draw itself. The SDL renderer draws to the window or an
// offscreen target; the null renderer draws nothing (headless runs and tests).
// Coordinates are world pixels: origin lower-left, y up.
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
  Vec2 uv;  // 0..1 in the texture
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Triangles (indices into vertices, three per triangle); texture may be null
  // for flat colour.
  virtual void DrawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                             const int* indices, int indexCount) = 0;
  virtual std::shared_ptr<Texture> LoadTexture(const std::string& file) = 0;
  virtual std::shared_ptr<Texture> TextureFromRgba(const unsigned char* rgba, int w, int h) = 0;
  virtual void BeginFrame(Color clear) = 0;
  virtual void EndFrame() = 0;
  // Screen size in pixels.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Writes the last drawn frame as a PNG; false when this renderer cannot.
  virtual bool SaveScreenshot(const std::string& pngPath) { return false; }
};

}  // namespace engine
