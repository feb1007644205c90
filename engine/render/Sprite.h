#pragma once
// A picture to show on an image: a file decoded on first draw, or pixels handed
// over (bundle pictures), or a ready texture. Knows its native size without
// decoding, its pivot and its 9-slice borders.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Renderer;
class Texture;

// 9-slice borders in pixels of the picture.
struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool Any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

class Sprite {
 public:
  // A picture file; width and height are its native size (read from the file's
  // header by the caller). The file is decoded by the renderer on first draw.
  static std::shared_ptr<Sprite> FromFile(std::string name, std::string file, int width, int height);
  // A picture file whose size is read from its header now; nullptr when the
  // file is missing or not a PNG/JPEG.
  static std::shared_ptr<Sprite> FromFile(std::string name, std::string file);
  // Decoded straight-alpha RGBA pixels (rows top to bottom); copied, turned into a
  // texture on first draw, then released.
  static std::shared_ptr<Sprite> FromRgba(std::string name, const unsigned char* rgba, int width,
                                          int height);
  static std::shared_ptr<Sprite> FromTexture(std::string name, std::shared_ptr<Texture> texture);
  // Encoded PNG/JPEG bytes (a bundle's picture): the size is read from the
  // header now, the pixels are decoded on first draw; nullptr when the header
  // does not read.
  static std::shared_ptr<Sprite> FromEncoded(std::string name, std::vector<unsigned char> encoded);

  Sprite(std::string name, int width, int height);
  const std::string& Name() const { return name_; }
  const std::string& File() const { return file_; }
  // Native size in pixels.
  Vec2 NativeSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  // Pixels of the picture per layout unit (2 for pictures made at twice the
  // layout size); an image's native size in layout units is NativeSize() / this.
  float PixelsPerUnit() const { return pixelsPerUnit_; }
  void SetPixelsPerUnit(float ppu) { pixelsPerUnit_ = ppu > 0 ? ppu : 1; }
  Vec2 UnitSize() const { return NativeSize() * (1.f / pixelsPerUnit_); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Pivot in 0..1 of the picture (centre by default).
  Vec2 Pivot() const { return pivot_; }
  void SetPivot(Vec2 p) { pivot_ = p; }
  // 9-slice borders in pixels of the picture.
  const SpriteBorder& Border() const { return border_; }
  void SetBorder(SpriteBorder b) { border_ = b; }

  // The texture for this renderer, made on first use; nullptr when the picture
  // cannot be loaded (logged once). Textures of the last two renderers are
  // kept (a window and an offscreen screenshot renderer take turns).
  const Texture* GetTexture(Renderer& renderer);
  bool IsLoaded() const;
  // Drops the textures (a file sprite reloads on its next draw).
  void Unload();

 private:
  std::string name_;
  std::string file_;
  int width_ = 0, height_ = 0;
  Vec2 pivot_{0.5f, 0.5f};
  float pixelsPerUnit_ = 1;
  SpriteBorder border_;
  struct Slot {
    std::uint64_t renderer = 0;  // Renderer::Id(); 0 = empty
    std::shared_ptr<Texture> texture;
    bool failed = false;
  };
  Slot slots_[2];
  std::shared_ptr<Texture> fixed_;     // FromTexture: one texture for every renderer
  std::vector<unsigned char> pixels_;  // FromRgba, kept to make textures from
  std::vector<unsigned char> encoded_;  // FromEncoded, decoded for each texture
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
