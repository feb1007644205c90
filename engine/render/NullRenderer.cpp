/*
 * Hands out textures that hold a size but no pixels, and counts draw calls and triangles instead
 * of drawing them.
 */
#include "engine/render/NullRenderer.h"

#include "engine/render/ImageFile.h"

namespace engine {
namespace {

class NullTexture : public Texture {
 public:
  NullTexture(int w, int h) : w_(w), h_(h) {}
  int Width() const override { return w_; }
  int Height() const override { return h_; }

 private:
  int w_, h_;
};

}  // namespace

void NullRenderer::DrawTriangles(const Texture*, const Vertex*, int, const int*, int indexCount) {
  ++drawCalls_;
  triangles_ += indexCount / 3;
}

std::shared_ptr<Texture> NullRenderer::LoadTexture(const std::string& file) {
  auto& slot = cache_[file];
  // The cache holds weak pointers: once the last user lets go of a texture, the file's header is
  // read again and counted again.
  if (auto t = slot.lock()) return t;
  int w = 0, h = 0;
  if (!ReadImageSize(file, w, h)) {
    // Takes out the empty slot that the lookup above added.
    cache_.erase(file);
    return nullptr;
  }
  auto t = std::make_shared<NullTexture>(w, h);
  slot = t;
  ++texturesLoaded_;
  return t;
}

std::shared_ptr<Texture> NullRenderer::TextureFromRgba(const unsigned char* rgba, int w, int h) {
  if (!rgba || w <= 0 || h <= 0) return nullptr;
  return std::make_shared<NullTexture>(w, h);
}

void NullRenderer::BeginFrame(Color) {
  drawCalls_ = 0;
  triangles_ = 0;
  ++frames_;
}

}  // namespace engine
