/*
 * Keeps one picture source per sprite (a path, RGBA pixels, encoded bytes or a ready texture) and
 * makes textures from it on demand. The factories store the source and its size without decoding;
 * GetTexture does the costly work and remembers the result, success or failure, per renderer id.
 * The source stays after a texture is made, so a second renderer, or a draw after Unload, can
 * build another.
 */
#include "engine/render/Sprite.h"

#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Renderer.h"

namespace engine {

Sprite::Sprite(std::string name, int width, int height)
    : name_(std::move(name)), width_(width), height_(height) {}

std::shared_ptr<Sprite> Sprite::FromFile(std::string name, std::string file, int width, int height) {
  auto s = std::make_shared<Sprite>(std::move(name), width, height);
  s->file_ = std::move(file);
  return s;
}

std::shared_ptr<Sprite> Sprite::FromFile(std::string name, std::string file) {
  int w = 0, h = 0;
  if (!ReadImageSize(file, w, h)) return nullptr;
  return FromFile(std::move(name), std::move(file), w, h);
}

std::shared_ptr<Sprite> Sprite::FromRgba(std::string name, const unsigned char* rgba, int width,
                                         int height) {
  if (!rgba || width <= 0 || height <= 0) return nullptr;
  auto s = std::make_shared<Sprite>(std::move(name), width, height);
  // The cast makes the product size_t: 30000 x 20000 x 4 is 2.4 billion bytes, more than a 32-bit
  // int holds.
  s->pixels_.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
  return s;
}

std::shared_ptr<Sprite> Sprite::FromEncoded(std::string name, std::vector<unsigned char> encoded) {
  int w = 0, h = 0;
  if (encoded.empty() || !ReadImageSizeFromBytes(encoded.data(), encoded.size(), w, h) || w <= 0 || h <= 0)
    return nullptr;
  auto s = std::make_shared<Sprite>(std::move(name), w, h);
  s->encoded_ = std::move(encoded);
  return s;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::string name, std::shared_ptr<Texture> texture) {
  if (!texture) return nullptr;
  auto s = std::make_shared<Sprite>(std::move(name), texture->Width(), texture->Height());
  s->fixed_ = std::move(texture);
  return s;
}

const Texture* Sprite::GetTexture(Renderer& renderer) {
  if (fixed_) return fixed_.get();
  const std::uint64_t id = renderer.Id();
  // A remembered failure returns nullptr here at once, so a broken picture is not decoded or
  // logged again on each draw.
  for (Slot& slot : slots_)
    if (slot.renderer == id) return slot.failed ? nullptr : slot.texture.get();
  // A new renderer takes the slot used longest ago (slot 1), the other moves up.
  slots_[1] = std::move(slots_[0]);
  Slot& slot = slots_[0];
  slot = Slot{};
  slot.renderer = id;
  if (!file_.empty())
    slot.texture = renderer.LoadTexture(file_);
  else if (!pixels_.empty())
    slot.texture = renderer.TextureFromRgba(pixels_.data(), width_, height_);
  else if (!encoded_.empty()) {
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    // Layout already relies on the size read from the header, so pixels decoding to another size
    // count as a failed load.
    if (DecodeImageBytes(encoded_.data(), encoded_.size(), rgba, w, h) && w == width_ && h == height_)
      slot.texture = renderer.TextureFromRgba(rgba.data(), w, h);
  }
  slot.failed = slot.texture == nullptr;
  if (slot.failed) Log::Warning("Sprite: cannot load picture " + (file_.empty() ? name_ : file_));
  return slot.texture.get();
}

// True if a texture exists for either remembered renderer, not necessarily the one about to draw;
// failed slots do not count.
bool Sprite::IsLoaded() const {
  if (fixed_) return true;
  for (const Slot& slot : slots_)
    if (slot.texture) return true;
  return false;
}

// Also forgets failures, so the next draw tries again. A `fixed_` texture stays; pointers
// GetTexture returned from the slots may dangle afterwards.
void Sprite::Unload() {
  for (Slot& slot : slots_) slot = Slot{};
}

}  // namespace engine
