#pragma once
// A renderer that draws nothing: headless runs and tests. It still knows the
// size of every picture (read from the file header, not decoded) so that native
// sizes and layouts come out as with the real renderer, and it counts what it
// was asked to draw.
#include <map>
#include <memory>
#include <string>

#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer : public Renderer {
 public:
  explicit NullRenderer(int width = 720, int height = 1280) : width_(width), height_(height) {}
  void SetSize(int width, int height) {
    width_ = width;
    height_ = height;
  }

  void DrawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                     const int* indices, int indexCount) override;
  std::shared_ptr<Texture> LoadTexture(const std::string& file) override;
  std::shared_ptr<Texture> TextureFromRgba(const unsigned char* rgba, int w, int h) override;
  void BeginFrame(Color clear) override;
  void EndFrame() override {}
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void SetClipRect(const Rect* worldRect) override {}
  bool ProducesPixels() const override { return false; }

  // What the last frame asked for (reset by BeginFrame).
  int DrawCalls() const { return drawCalls_; }
  int Triangles() const { return triangles_; }
  int Frames() const { return frames_; }
  // Files loaded so far (a texture per distinct file).
  int TexturesLoaded() const { return texturesLoaded_; }

 private:
  int width_, height_;
  int drawCalls_ = 0, triangles_ = 0, frames_ = 0, texturesLoaded_ = 0;
  std::map<std::string, std::weak_ptr<Texture>> cache_;
};

}  // namespace engine
