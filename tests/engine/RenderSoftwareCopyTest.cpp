// The software renderer's direct copies and blends against SDL's own: every
// pixel the same, into both window surface formats, cut by a clip rectangle.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "engine/render/SoftwareCopy.h"

namespace engine {
namespace {

struct Target {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* picture = nullptr;
  ~Target() {
    if (picture) SDL_DestroyTexture(picture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
};

// A target of `format` filled with `ground`, and a picture of `pixels`.
void Make(Target& t, Uint32 format, const std::vector<Uint32>& ground, int w, int h,
          const std::vector<Uint32>& pixels, int pw, int ph) {
  t.surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
  ASSERT_NE(t.surface, nullptr);
  for (int y = 0; y < h; ++y)
    std::memcpy(static_cast<Uint8*>(t.surface->pixels) + y * t.surface->pitch, ground.data() + y * w, w * 4);
  t.renderer = SDL_CreateSoftwareRenderer(t.surface);
  ASSERT_NE(t.renderer, nullptr);
  t.picture = SDL_CreateTexture(t.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, pw, ph);
  ASSERT_NE(t.picture, nullptr);
  SDL_UpdateTexture(t.picture, nullptr, pixels.data(), pw * 4);
}

std::vector<Uint32> Pixels(const Target& t) {
  std::vector<Uint32> out(static_cast<size_t>(t.surface->w) * t.surface->h);
  for (int y = 0; y < t.surface->h; ++y)
    std::memcpy(out.data() + y * t.surface->w, static_cast<Uint8*>(t.surface->pixels) + y * t.surface->pitch,
                t.surface->w * 4);
  return out;
}

TEST(SoftwareCopy, BlendsAndCopiesAsSdlDoes) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  constexpr int kW = 300, kH = 200, kPw = 256, kPh = 150;
  std::mt19937 random(7);
  std::vector<Uint32> ground(kW * kH), picture(kPw * kPh);
  for (Uint32& p : ground) p = random();
  for (size_t i = 0; i < picture.size(); ++i) {
    picture[i] = random();
    // Every alpha in the first rows, runs of see-through and opaque pixels further down.
    if (i < 256 * 4) picture[i] = (picture[i] & 0xFFFFFF) | (static_cast<Uint32>(i % 256) << 24);
    else if ((i / 37) % 3 == 0) picture[i] |= 0xFF000000u;
    else if ((i / 37) % 3 == 1) picture[i] &= 0xFFFFFFu;
  }
  const SDL_Rect from{3, 2, 251, 145}, to{21, 17, 251, 145}, clip{15, 10, 250, 150};
  // The same picture opaque but for a border of kBorder pixels around `from`
  // (a card): blended, or its border blended and its inside copied.
  constexpr int kBorder = 5;
  std::vector<Uint32> framed = picture;
  for (int y = from.y + kBorder; y < from.y + from.h - kBorder; ++y)
    for (int x = from.x + kBorder; x < from.x + from.w - kBorder; ++x) framed[y * kPw + x] |= 0xFF000000u;
  enum Mode { Blend, Copy, Framed };
  for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
    for (Mode mode : {Blend, Copy, Framed}) {
      const bool blend = mode != Copy;
      const std::vector<Uint32>& drawn = mode == Framed ? framed : picture;
      Target bySdl, direct;
      Make(bySdl, format, ground, kW, kH, drawn, kPw, kPh);
      Make(direct, format, ground, kW, kH, drawn, kPw, kPh);
      for (Target* t : {&bySdl, &direct}) SDL_RenderSetClipRect(t->renderer, &clip);
      SDL_SetTextureBlendMode(bySdl.picture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      SDL_RenderCopy(bySdl.renderer, bySdl.picture, &from, &to);
      SDL_RenderFlush(bySdl.renderer);
      bool done = false;
      if (mode == Blend) done = software::BlendRect(direct.renderer, direct.picture, from, direct.surface, to.x, to.y);
      if (mode == Copy) done = software::CopyRect(direct.renderer, direct.picture, from, direct.surface, to.x, to.y);
      if (mode == Framed)
        done = software::FramedRect(direct.renderer, direct.picture, from, direct.surface, to.x, to.y, kBorder);
      ASSERT_TRUE(done);
      const std::vector<Uint32> a = Pixels(bySdl), b = Pixels(direct);
      // A target without alpha keeps no alpha: its fourth byte is not compared.
      const Uint32 mask = format == SDL_PIXELFORMAT_RGB888 ? 0xFFFFFFu : 0xFFFFFFFFu;
      int differ = 0;
      size_t first = 0;
      for (size_t i = 0; i < a.size(); ++i)
        if (((a[i] ^ b[i]) & mask) && differ++ == 0) first = i;
      EXPECT_EQ(differ, 0) << "mode " << mode << " into " << SDL_GetPixelFormatName(format)
                           << ", first at x " << first % kW << " y " << first / kW << ": SDL " << std::hex
                           << a[first] << ", direct " << b[first];
      int changed = 0;
      for (size_t i = 0; i < a.size(); ++i) changed += ((b[i] ^ ground[i]) & mask) != 0;
      EXPECT_GT(changed, 20000) << "the picture was drawn";
    }
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace engine
