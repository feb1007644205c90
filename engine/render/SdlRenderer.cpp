#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Log.h"
#include "engine/render/AffineQuad.h"
#include "engine/render/PicturePrefetch.h"
#include "engine/render/PixelCopy.h"
#include "engine/render/PngFile.h"
#include "engine/render/SoftwareCopy.h"

namespace engine {

class SdlTexture : public Texture {
 public:
  SdlTexture(SDL_Texture* t, int w, int h, bool opaque, int inset, bool lockable, SdlRenderer* owner,
             std::weak_ptr<bool> ownerAlive)
      : texture_(t), w_(w), h_(h), opaque_(opaque), inset_(inset), lockable_(lockable), owner_(owner),
        ownerAlive_(std::move(ownerAlive)) {}
  ~SdlTexture() override;
  int Width() const override { return w_; }
  int Height() const override { return h_; }
  SDL_Texture* Native() const { return texture_; }
  bool Opaque() const { return opaque_; }
  // See OpaqueInset and OpaqueBand (software renderer).
  int Inset() const { return inset_; }
  int Band() const { return band_; }
  void SetBand(int band) { band_ = band; }
  // The software renderer's textures can be locked to read their pixels
  // (scaled, tinted and smaller copies are made from them): no second copy of
  // a picture is kept once it is a texture.
  bool Lockable() const { return lockable_; }

  // Box-filtered copies at half, quarter, ... the size (software renderer), made
  // on first need: a picture drawn far below its size samples the nearest one,
  // so thin lines do not break up into jagged dots.
  struct Level {
    SDL_Texture* texture;
    int w, h;
    int inset = -1;
    int band = -1;
  };
  static constexpr int kMaxLevels = 4;
  // Level 1 = half size; nullptr when it cannot be made. A lockable texture
  // makes its levels on first need; the accelerated renderer's textures cannot
  // be read back, so theirs are made with the texture (PrebuildLevels) and a
  // level beyond the last made answers the last.
  const Level* LevelAt(int level, SDL_Renderer* renderer) const;
  void PrebuildLevels(SDL_Surface* pixels, SDL_Renderer* renderer);
  bool HasLevels() const { return lockable_ || !levels_.empty(); }

 private:
  SDL_Texture* texture_;
  int w_, h_;
  bool opaque_;
  int inset_;
  int band_ = -1;
  bool lockable_;
  SdlRenderer* owner_;
  std::weak_ptr<bool> ownerAlive_;
  mutable std::vector<Level> levels_;
};

namespace {

constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

bool AllOpaque(SDL_Surface* s) {
  SDL_LockSurface(s);
  bool opaque = true;
  for (int y = 0; y < s->h && opaque; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] >> 24) != 0xFF) {
        opaque = false;
        break;
      }
  }
  SDL_UnlockSurface(s);
  return opaque;
}

// The narrowest border whose removal leaves a fully opaque picture (cards have
// transparent rounded corners and nothing else): the inside is then copied,
// not blended. -1 when the inside (a quarter of the smaller side in from each
// edge) is not opaque either.
int OpaqueInset(SDL_Surface* s) {
  const int w = s->w, h = s->h, maxK = std::min(w, h) / 4;
  if (maxK < 1) return -1;
  SDL_LockSurface(s);
  auto at = [&](int x, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x] >> 24;
  };
  auto opaqueRow = [&](int y, int x0, int x1) {
    // Every alpha is 255 when the alphas ANDed together are.
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    Uint32 all = 0xFF000000u;
    int x = x0;
#if defined(__SSE2__)
    __m128i acc = _mm_set1_epi32(-1);
    for (; x + 4 <= x1; x += 4) acc = _mm_and_si128(acc, _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x)));
    acc = _mm_and_si128(acc, _mm_shuffle_epi32(acc, _MM_SHUFFLE(1, 0, 3, 2)));
    acc = _mm_and_si128(acc, _mm_shuffle_epi32(acc, _MM_SHUFFLE(2, 3, 0, 1)));
    all &= static_cast<Uint32>(_mm_cvtsi128_si32(acc));
#endif
    for (; x < x1; ++x) all &= row[x];
    return (all >> 24) == 0xFF;
  };
  auto opaqueCol = [&](int x, int y0, int y1) {
    for (int y = y0; y < y1; ++y)
      if (at(x, y) != 0xFF) return false;
    return true;
  };
  int k = maxK;
  bool inside = true;
  for (int y = maxK; y < h - maxK && inside; ++y) inside = opaqueRow(y, maxK, w - maxK);
  if (inside) {
    while (k > 0 && opaqueRow(k - 1, k - 1, w - k + 1) && opaqueRow(h - k, k - 1, w - k + 1) &&
           opaqueCol(k - 1, k - 1, h - k + 1) && opaqueCol(w - k, k - 1, h - k + 1))
      --k;
  }
  SDL_UnlockSurface(s);
  return inside ? k : -1;
}

// The fewest rows at the top and at the bottom whose removal leaves whole
// rows that are opaque from edge to edge (a card: only the rows of its rounded
// corners see through): what the picture covers of what lies under it reaches
// its left and right edges. -1 when that leaves less than half the picture.
int OpaqueBand(SDL_Surface* s) {
  const int w = s->w, h = s->h;
  if (w < 1 || h < 4) return -1;
  SDL_LockSurface(s);
  auto opaqueRow = [&](int y) {
    // Every alpha is 255 when the alphas ANDed together are.
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    Uint32 all = 0xFF000000u;
    int x = 0;
#if defined(__SSE2__)
    __m128i acc = _mm_set1_epi32(-1);
    for (; x + 4 <= w; x += 4) acc = _mm_and_si128(acc, _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x)));
    acc = _mm_and_si128(acc, _mm_shuffle_epi32(acc, _MM_SHUFFLE(1, 0, 3, 2)));
    acc = _mm_and_si128(acc, _mm_shuffle_epi32(acc, _MM_SHUFFLE(2, 3, 0, 1)));
    all &= static_cast<Uint32>(_mm_cvtsi128_si32(acc));
#endif
    for (; x < w; ++x) all &= row[x];
    return (all >> 24) == 0xFF;
  };
  int band = 0;
  while (band < h / 4 && (!opaqueRow(band) || !opaqueRow(h - 1 - band))) ++band;
  bool all = band < h / 4;
  for (int y = band; y < h - band && all; ++y) all = opaqueRow(y);
  SDL_UnlockSurface(s);
  return all ? band : -1;
}

SDL_Texture* MakeTexture(SDL_Renderer* r, SDL_Surface* s, bool lockable = false) {
  SDL_Texture* t = nullptr;
  if (lockable && s->format->format == kFormat) {
    t = SDL_CreateTexture(r, kFormat, SDL_TEXTUREACCESS_STREAMING, s->w, s->h);
    if (t && SDL_UpdateTexture(t, nullptr, s->pixels, s->pitch) != 0) {
      SDL_DestroyTexture(t);
      t = nullptr;
    }
  } else {
    t = SDL_CreateTextureFromSurface(r, s);
  }
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

// Half the size (rounded up), each pixel the alpha-weighted mean of a 2 x 2 block
// (so transparent pixels lend no colour to the edges).
SDL_Surface* Halve(SDL_Surface* src) {
  const int w = std::max(1, (src->w + 1) / 2), h = std::max(1, (src->h + 1) / 2);
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kFormat);
  if (!dst) return nullptr;
  SDL_LockSurface(src);
  SDL_LockSurface(dst);
  auto row = [](SDL_Surface* s, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
  };
  for (int y = 0; y < h; ++y) {
    const Uint32* r0 = row(src, std::min(2 * y, src->h - 1));
    const Uint32* r1 = row(src, std::min(2 * y + 1, src->h - 1));
    Uint32* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + y * dst->pitch);
    auto one = [&](int x) {
      const int x0 = std::min(2 * x, src->w - 1), x1 = std::min(2 * x + 1, src->w - 1);
      const Uint32 px[4] = {r0[x0], r0[x1], r1[x0], r1[x1]};
      Uint32 sa = 0, sr = 0, sg = 0, sb = 0;
      for (Uint32 p : px) {
        const Uint32 a = p >> 24;
        sa += a;
        sr += ((p >> 16) & 0xFF) * a;
        sg += ((p >> 8) & 0xFF) * a;
        sb += (p & 0xFF) * a;
      }
      if (sa == 0) {
        out[x] = 0;
        return;
      }
      const Uint32 a = (sa + 2) / 4, r = (sr + sa / 2) / sa, g = (sg + sa / 2) / sa, b = (sb + sa / 2) / sa;
      out[x] = (a << 24) | (r << 16) | (g << 8) | b;
    };
    int x = 0;
#if defined(__SSE2__)
    // Four at a time; where the eight texels of both rows are opaque (most of
    // a card) the weighted mean is (sum + 2) / 4.
    const __m128i zero = _mm_setzero_si128(), alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i two = _mm_set1_epi16(2);
    // Per pair of output pixels: the columns of both rows summed, then the
    // two columns of each pixel.
    auto pair = [&](__m128i a, __m128i b) {
      const __m128i lo = _mm_add_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero));
      const __m128i hi = _mm_add_epi16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero));
      const __m128i sum = _mm_add_epi16(_mm_unpacklo_epi64(lo, hi), _mm_unpackhi_epi64(lo, hi));
      return _mm_srli_epi16(_mm_add_epi16(sum, two), 2);
    };
    for (; x + 4 <= w && 2 * x + 8 <= src->w; x += 4) {
      const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + 2 * x));
      const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + 2 * x + 4));
      const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + 2 * x));
      const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + 2 * x + 4));
      const __m128i all = _mm_and_si128(_mm_and_si128(a0, a1), _mm_and_si128(b0, b1));
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(all, alpha), alpha)) != 0xFFFF) {
        for (int k = x; k < x + 4; ++k) one(k);
        continue;
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(pair(a0, b0), pair(a1, b1)));
    }
#endif
    for (; x < w; ++x) one(x);
  }
  SDL_UnlockSurface(dst);
  SDL_UnlockSurface(src);
  return dst;
}

}  // namespace

// A lockable texture's pixels seen as a surface (no copy) while this lives.
class LockedPixels {
 public:
  LockedPixels(SDL_Texture* t, int w, int h) {
    void* p = nullptr;
    int pitch = 0;
    if (!t || SDL_LockTexture(t, nullptr, &p, &pitch) != 0) return;
    texture_ = t;
    surface_ = SDL_CreateRGBSurfaceWithFormatFrom(p, w, h, 32, pitch, kFormat);
  }
  ~LockedPixels() {
    if (surface_) SDL_FreeSurface(surface_);
    if (texture_) SDL_UnlockTexture(texture_);
  }
  LockedPixels(const LockedPixels&) = delete;
  LockedPixels& operator=(const LockedPixels&) = delete;
  SDL_Surface* Get() const { return surface_; }

 private:
  SDL_Texture* texture_ = nullptr;
  SDL_Surface* surface_ = nullptr;
};

void SdlTexture::PrebuildLevels(SDL_Surface* pixels, SDL_Renderer* renderer) {
  SDL_Surface* from = pixels;
  while (static_cast<int>(levels_.size()) < kMaxLevels && (from->w > 8 || from->h > 8)) {
    SDL_Surface* half = Halve(from);
    SDL_Texture* t = half ? MakeTexture(renderer, half) : nullptr;
    if (from != pixels) SDL_FreeSurface(from);
    if (!t) {
      if (half) SDL_FreeSurface(half);
      return;
    }
    levels_.push_back({t, half->w, half->h});
    from = half;
  }
  if (from != pixels) SDL_FreeSurface(from);
}

const SdlTexture::Level* SdlTexture::LevelAt(int level, SDL_Renderer* renderer) const {
  if (level < 1 || level > kMaxLevels) return nullptr;
  if (!lockable_) {
    if (levels_.empty()) return nullptr;
    return &levels_[std::min<size_t>(static_cast<size_t>(level), levels_.size()) - 1];
  }
  while (static_cast<int>(levels_.size()) < level) {
    SDL_Texture* fromTexture = levels_.empty() ? texture_ : levels_.back().texture;
    const int fw = levels_.empty() ? w_ : levels_.back().w, fh = levels_.empty() ? h_ : levels_.back().h;
    if (fw <= 1 && fh <= 1) return nullptr;
    SDL_Surface* half = nullptr;
    {
      LockedPixels from(fromTexture, fw, fh);
      if (from.Get()) half = Halve(from.Get());
    }
    SDL_Texture* t = half ? MakeTexture(renderer, half, true) : nullptr;
    const int inset = t ? OpaqueInset(half) : -1;
    const int band = inset > 0 ? OpaqueBand(half) : -1;
    if (half) SDL_FreeSurface(half);
    if (!t) return nullptr;
    int tw = 0, th = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
    levels_.push_back({t, tw, th, inset, band});
  }
  return &levels_[level - 1];
}

SdlTexture::~SdlTexture() {
  const bool ownerGone = ownerAlive_.expired();
  for (Level& l : levels_) {
    // The renderer destroys its textures itself when it goes first.
    if (ownerGone) continue;
    owner_->ForgetTexture(l.texture);
    SDL_DestroyTexture(l.texture);
  }
  if (ownerGone || !texture_) return;
  owner_->ForgetTexture(texture_);
  SDL_DestroyTexture(texture_);
}

std::unique_ptr<SdlRenderer> SdlRenderer::ForWindow(SDL_Window* window, bool vsync) {
  if (!window) return nullptr;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
  if (!r) {
    Log::Warning(std::string("SdlRenderer: no accelerated renderer (") + SDL_GetError() + "), using software");
    r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!r) {
    Log::Error(std::string("SdlRenderer: cannot create a renderer: ") + SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<SdlRenderer> out(new SdlRenderer());
  out->window_ = window;
  out->renderer_ = r;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r, &info) == 0) out->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_GetRendererOutputSize(r, &out->width_, &out->height_);
  return out;
}

std::unique_ptr<SdlRenderer> SdlRenderer::Offscreen(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kFormat);
  if (!s) {
    Log::Error(std::string("SdlRenderer: cannot create an offscreen surface: ") + SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  if (!r) {
    Log::Error(std::string("SdlRenderer: cannot create a software renderer: ") + SDL_GetError());
    SDL_FreeSurface(s);
    return nullptr;
  }
  std::unique_ptr<SdlRenderer> out(new SdlRenderer());
  out->surface_ = s;
  out->renderer_ = r;
  out->software_ = true;
  out->width_ = width;
  out->height_ = height;
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  return out;
}

SdlRenderer::~SdlRenderer() {
  alive_.reset();  // textures still held elsewhere no longer touch SDL
  queue_.Clear();
  afterQueue_.clear();  // the renderer frees them
  copyLru_.clear();
  copyIndex_.clear();
  if (renderer_) SDL_DestroyRenderer(renderer_);  // also frees every texture it made
  if (surface_) SDL_FreeSurface(surface_);
}

void SdlRenderer::Resize(int width, int height) {
  Flush();
  DrawQueued();
  if (window_) {
    const int oldW = width_, oldH = height_;
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    // Pictures are drawn at other sizes now: the copies made for the old ones go.
    if (width_ != oldW || height_ != oldH) DropPreparedCopies();
    return;
  }
  width = std::max(1, width);
  height = std::max(1, height);
  if (width == width_ && height == height_) return;
  // The software renderer draws into one surface for life: textures made by the
  // old renderer die with it, so the caches are emptied and the id changes (the
  // textures sprites and text keep for this renderer are dead too).
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kFormat);
  SDL_Renderer* r = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
  if (!r) {
    if (s) SDL_FreeSurface(s);
    Log::Error("SdlRenderer: cannot resize the offscreen surface");
    return;
  }
  alive_ = std::make_shared<bool>(true);
  fileCache_.clear();
  copyLru_.clear();
  copyIndex_.clear();
  seenOnce_.clear();
  copyBytes_ = 0;
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(surface_);
  renderer_ = r;
  surface_ = s;
  RenewId();
  width_ = width;
  height_ = height;
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::DropPreparedCopies() {
  for (Prepared& p : copyLru_) SDL_DestroyTexture(p.copy);
  copyLru_.clear();
  copyIndex_.clear();
  seenOnce_.clear();
  copyBytes_ = 0;
}

void SdlRenderer::ForgetTexture(SDL_Texture* t) {
  if (t == batchTexture_ && batchVertexCount_ > 0) Flush();
  DrawQueued();  // it may be among the pictures held
  if (t == batchTexture_) batchTexture_ = nullptr;
  // Prepared copies of it go too (a new texture may take its address).
  for (auto it = copyLru_.begin(); it != copyLru_.end();) {
    if (it->key.source == t) {
      SDL_DestroyTexture(it->copy);
      copyBytes_ -= it->bytes;
      copyIndex_.erase(it->key);
      it = copyLru_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = seenOnce_.begin(); it != seenOnce_.end();)
    it = it->first.source == t ? seenOnce_.erase(it) : std::next(it);
}

std::shared_ptr<Texture> SdlRenderer::Wrap(SDL_Surface* s) {
  SDL_Texture* t = MakeTexture(renderer_, s, software_);
  const bool opaque = t && AllOpaque(s);
  const int inset = t && software_ && !opaque ? OpaqueInset(s) : -1;
  const int w = s->w, h = s->h;
  std::shared_ptr<SdlTexture> out;
  if (t) out = std::make_shared<SdlTexture>(t, w, h, opaque, inset, software_, this, alive_);
  if (out && inset > 0) out->SetBand(OpaqueBand(s));
  // The accelerated renderer filters only between neighbouring pixels: a
  // picture drawn far below its size (cards in a small window) would shimmer
  // and lose thin lines, so box-filtered smaller copies are made now, while the
  // pixels are at hand.
  if (out && !software_ && std::max(w, h) >= 64) out->PrebuildLevels(s, renderer_);
  SDL_FreeSurface(s);
  return out;
}

std::shared_ptr<Texture> SdlRenderer::LoadTexture(const std::string& file) {
  if (auto it = fileCache_.find(file); it != fileCache_.end())
    if (auto t = it->second.lock()) return t;
  if (loadedFiles_.size() < 64 && std::find(loadedFiles_.begin(), loadedFiles_.end(), file) == loadedFiles_.end())
    loadedFiles_.push_back(file);
  SDL_Surface* s = prefetch_ ? prefetch_->Take(file) : nullptr;
  if (!s) s = LoadPictureSurface(file);
  if (!s) {
    Log::Warning("SdlRenderer: cannot load " + file + ": " + SDL_GetError());
    return nullptr;
  }
  auto tex = Wrap(s);
  if (!tex) {
    Log::Warning("SdlRenderer: cannot make a texture of " + file + ": " + SDL_GetError());
    return nullptr;
  }
  fileCache_[file] = tex;
  return tex;
}

std::shared_ptr<Texture> SdlRenderer::TextureFromRgba(const unsigned char* rgba, int w, int h) {
  if (!rgba || w <= 0 || h <= 0) return nullptr;
  SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgba), w, h, 32, w * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
  if (!src) return nullptr;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(src, kFormat, 0);
  SDL_FreeSurface(src);
  if (!s) return nullptr;
  return Wrap(s);
}

void SdlRenderer::BeginFrame(Color clear) {
  DiscardQueued();
  ++frame_;
  madePixels_ = 0;
  batchVertexCount_ = 0;
  batchIndices_.clear();
  batchTexture_ = nullptr;
  frameCalls_ = 0;
  leftOut_ = 0;
  SDL_RenderSetClipRect(renderer_, nullptr);
  // The software renderer's clear waits in the queue: what covers the whole
  // window (a background picture) hides it.
  if (SDL_Surface* target = DirectTarget()) {
    queue_.AddSolid({0, 0, target->w, target->h}, 0, 0, target->w, target->h,
                    SDL_MapRGBA(target->format, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), ToByte(clear.a)));
    return;
  }
  SDL_SetRenderDrawColor(renderer_, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), ToByte(clear.a));
  SDL_RenderClear(renderer_);
}

void SdlRenderer::BeginPartialFrame() {
  DiscardQueued();
  ++frame_;
  madePixels_ = 0;
  batchVertexCount_ = 0;
  batchIndices_.clear();
  batchTexture_ = nullptr;
  frameCalls_ = 0;
  leftOut_ = 0;
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::EndPartialFrame(const Rect* rects, int count) {
  Flush();
  DrawQueued();
  lastFrameCalls_ = frameCalls_;
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (!window_ || !software_) {
    if (window_)
      SDL_RenderPresent(renderer_);
    else
      SDL_RenderFlush(renderer_);
    return;
  }
  SDL_RenderFlush(renderer_);  // runs the queued drawing into the window's surface
  std::vector<SDL_Rect> shown;
  shown.reserve(static_cast<size_t>(std::max(0, count)));
  for (int i = 0; i < count; ++i) {
    const Rect& r = rects[i];
    const int x0 = std::max(0, static_cast<int>(std::floor(r.x)));
    const int x1 = std::min(width_, static_cast<int>(std::ceil(r.x + r.w)));
    const int top = std::max(0, static_cast<int>(std::floor(height_ - (r.y + r.h))));
    const int bottom = std::min(height_, static_cast<int>(std::ceil(height_ - r.y)));
    if (x1 > x0 && bottom > top) shown.push_back({x0, top, x1 - x0, bottom - top});
  }
  if (!shown.empty() &&
      SDL_UpdateWindowSurfaceRects(window_, shown.data(), static_cast<int>(shown.size())) != 0)
    SDL_RenderPresent(renderer_);  // no surface to update in parts: show it whole
}

SDL_Texture* SdlRenderer::PreparedCopy(SDL_Texture* source, const SDL_Rect& src, int w, int h, std::uint32_t rgba,
                                       bool& temporary, int& inset, int* band) {
  temporary = false;
  inset = -1;
  if (band) *band = -1;
  const CopyKey key{source, rgba, src.x, src.y, src.w, src.h, w, h};
  if (auto it = copyIndex_.find(key); it != copyIndex_.end()) {
    copyLru_.splice(copyLru_.begin(), copyLru_, it->second);
    inset = it->second->inset;
    if (band) *band = it->second->band;
    return it->second->copy;
  }
  if (w <= 0 || h <= 0) return nullptr;
  // Made straight into a lockable texture (turned pictures read its pixels,
  // DrawQuadAffine) with our own stretch, whose pixels a picture sampled
  // directly at this size shares (DrawScaled).
  SDL_Texture* copy = SDL_CreateTexture(renderer_, kFormat, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (!copy) return nullptr;
  SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(copy, SDL_ScaleModeLinear);
  bool made = false;
  int rows = -1;
  {
    void* from = nullptr;
    void* to = nullptr;
    int fromPitch = 0, toPitch = 0;
    if (SDL_LockTexture(source, &src, &from, &fromPitch) == 0) {
      if (SDL_LockTexture(copy, nullptr, &to, &toPitch) == 0) {
        const pixels::Stretch stretch({static_cast<const std::uint32_t*>(from), fromPitch / 4, src.w, src.h}, w, h,
                                      rgba);
        if (stretch.Valid()) {
          stretch.Into(static_cast<std::uint32_t*>(to), toPitch / 4);
          if (SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(to, w, h, 32, toPitch, kFormat)) {
            inset = OpaqueInset(view);
            rows = inset > 0 ? OpaqueBand(view) : -1;
            SDL_FreeSurface(view);
            made = true;
          }
        }
        SDL_UnlockTexture(copy);
      }
      SDL_UnlockTexture(source);
    }
  }
  if (!made) {
    SDL_DestroyTexture(copy);
    inset = -1;
    return nullptr;
  }
  madePixels_ += static_cast<std::int64_t>(w) * h;
  if (band) *band = rows;
  // A size seen for the first time may be a frame of a scaling animation that
  // never comes again: that copy is drawn once and dropped. A size asked for
  // again is kept.
  if (seenOnce_.size() > 4096) seenOnce_.clear();
  if (const auto seen = seenOnce_.try_emplace(key, frame_); seen.second) {
    temporary = true;
    return copy;
  } else {
    seenOnce_.erase(seen.first);
  }
  const size_t bytes = static_cast<size_t>(w) * h * 4;
  copyLru_.push_front({key, copy, bytes, inset, rows});
  copyIndex_[key] = copyLru_.begin();
  copyBytes_ += bytes;
  while (copyBytes_ > copyBudget_ && copyLru_.size() > 1) {
    Prepared& old = copyLru_.back();
    Retire(old.copy);
    copyBytes_ -= old.bytes;
    copyIndex_.erase(old.key);
    copyLru_.pop_back();
  }
  return copy;
}

// An axis-aligned quad with one colour and an axis-aligned picture mapping is a
// rectangle copy (with flips).
bool SdlRenderer::DrawQuadFast(const SdlTexture* tex, const Vertex* v, const int* idx) {
  float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, v[i].position.x);
    x1 = std::max(x1, v[i].position.x);
    y0 = std::min(y0, v[i].position.y);
    y1 = std::max(y1, v[i].position.y);
  }
  if (x1 - x0 < 1e-3f || y1 - y0 < 1e-3f) return true;  // nothing to see
  const float eps = 1e-3f;
  // Picture coordinates at the rectangle's low/high edges. Normally u follows
  // x and v follows y; a quarter-turned quad has them swapped ("transposed").
  float uAt[2] = {0, 0}, vAt[2] = {0, 0};
  bool transposed = false;
  auto mapping = [&](bool swap) {
    bool uSet[2] = {false, false}, vSet[2] = {false, false};
    int seen = 0;
    for (int i = 0; i < 4; ++i) {
      const bool left = std::fabs(v[i].position.x - x0) < eps, right = std::fabs(v[i].position.x - x1) < eps;
      const bool bottom = std::fabs(v[i].position.y - y0) < eps, top = std::fabs(v[i].position.y - y1) < eps;
      if (!(left || right) || !(bottom || top)) return false;
      if (!(v[i].color == v[0].color)) return false;
      seen |= 1 << ((right ? 1 : 0) + (top ? 2 : 0));
      const int xi = right ? 1 : 0, yi = top ? 1 : 0;
      const int ui = swap ? yi : xi, vi = swap ? xi : yi;
      if (uSet[ui] && std::fabs(uAt[ui] - v[i].uv.x) > 1e-4f) return false;
      if (vSet[vi] && std::fabs(vAt[vi] - v[i].uv.y) > 1e-4f) return false;
      uAt[ui] = v[i].uv.x;
      vAt[vi] = v[i].uv.y;
      uSet[ui] = vSet[vi] = true;
    }
    return seen == 15;
  };
  if (!mapping(false)) {
    if (!tex || !mapping(true)) return false;
    transposed = true;
  }
  // The two triangles must cover the rectangle (not fold over one half).
  float area = 0;
  for (int t = 0; t < 6; t += 3) {
    const Vec2 a = v[idx[t]].position, b = v[idx[t + 1]].position, c = v[idx[t + 2]].position;
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  if (std::fabs(area - (x1 - x0) * (y1 - y0)) > 0.01f * (x1 - x0) * (y1 - y0)) return false;

  Flush();
  const Color c = v[0].color;
  const Uint8 r = ToByte(c.r), g = ToByte(c.g), b = ToByte(c.b), a = ToByte(c.a);
  if (a == 0) return true;
  const SDL_FRect dst{x0, height_ - y1, x1 - x0, y1 - y0};
  if (!tex) {
    if (software_ && (a == 255 ? SolidFillSoftware(dst, r, g, b) : BlendFillSoftware(dst, r, g, b, a))) {
      ++frameCalls_;
      return true;
    }
    DrawQueued();
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
    SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (software_) {
      // Edges rounded as the software path rounds a picture's (SDL's float
      // fill cuts them off), so that a flat rectangle and a picture beside it
      // meet without a seam.
      SDL_Rect area{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)), 0, 0};
      area.w = static_cast<int>(std::lround(dst.x + dst.w)) - area.x;
      area.h = static_cast<int>(std::lround(dst.y + dst.h)) - area.y;
      if (area.w > 0 && area.h > 0) SDL_RenderFillRect(renderer_, &area);
    } else {
      SDL_RenderFillRectF(renderer_, &dst);
    }
    ++frameCalls_;
    return true;
  }
  // Source rectangle from the u and v ranges; flips and a quarter turn from
  // which way they run on the screen (screen y points down).
  const float su0 = std::min(uAt[0], uAt[1]), su1 = std::max(uAt[0], uAt[1]);
  const float sv0 = std::min(vAt[0], vAt[1]), sv1 = std::max(vAt[0], vAt[1]);
  // Far below its size the picture is drawn from a box-filtered smaller copy
  // (linear sampling alone skips pixels there): the largest copy that is still
  // at most twice the drawn size along the less shrunk axis.
  SDL_Texture* native = tex->Native();
  const bool lockable = tex->Lockable();
  int texW = tex->Width(), texH = tex->Height();
  int nativeInset = tex->Inset(), nativeBand = tex->Band();
  if (tex->HasLevels()) {
    const float onScreenU = transposed ? dst.h : dst.w, onScreenV = transposed ? dst.w : dst.h;
    float factor = std::max(onScreenU / std::max(1e-3f, (su1 - su0) * texW),
                            onScreenV / std::max(1e-3f, (sv1 - sv0) * texH));
    int level = 0;
    while (factor < 0.5f && level < SdlTexture::kMaxLevels) {
      factor *= 2;
      ++level;
    }
    if (level > 0) {
      if (const SdlTexture::Level* l = tex->LevelAt(level, renderer_)) {
        native = l->texture;
        texW = l->w;
        texH = l->h;
        nativeInset = l->inset;
        nativeBand = l->band;
      }
    }
  }
  SDL_Rect src{static_cast<int>(std::lround(su0 * texW)), static_cast<int>(std::lround(sv0 * texH)), 0, 0};
  src.w = static_cast<int>(std::lround(su1 * texW)) - src.x;
  src.h = static_cast<int>(std::lround(sv1 * texH)) - src.y;
  if (src.w <= 0 || src.h <= 0) return true;
  int flip = SDL_FLIP_NONE;
  double angle = 0;
  SDL_FRect box = dst;
  if (!transposed) {
    if (uAt[0] > uAt[1]) flip |= SDL_FLIP_HORIZONTAL;  // u falls to the right
    if (vAt[1] > vAt[0]) flip |= SDL_FLIP_VERTICAL;    // v falls downwards (index 1 = top)
  } else {
    // Turned 90 degrees clockwise on screen the picture's u runs down and its v
    // runs left; flips correct the other directions.
    angle = 90;
    if (uAt[1] > uAt[0]) flip |= SDL_FLIP_HORIZONTAL;  // u runs up instead
    if (vAt[1] > vAt[0]) flip |= SDL_FLIP_VERTICAL;    // v runs right instead
    const float cx = dst.x + dst.w * 0.5f, cy = dst.y + dst.h * 0.5f;
    box = {cx - dst.h * 0.5f, cy - dst.w * 0.5f, dst.h, dst.w};
  }
  const bool tinted = (r & g & b & a) != 255;
  if (software_ && lockable && flip == SDL_FLIP_NONE && angle == 0) {
    // The software renderer copies whole pixels: the picture is first made at
    // the drawn size (and tint), then copied one to one. A copy cut by a clip
    // rectangle then shows exactly the pixels of the uncut one, which a
    // scaled copy does not (the scaler rounds the cut edges anew), and a
    // cached copy is cheaper than scaling and tinting every frame.
    const int x0 = static_cast<int>(std::lround(box.x)), y0 = static_cast<int>(std::lround(box.y));
    const int w = static_cast<int>(std::lround(box.x + box.w)) - x0;
    const int h = static_cast<int>(std::lround(box.y + box.h)) - y0;
    if (w <= 0 || h <= 0) return true;
    const SDL_Rect at{x0, y0, w, h};
    const std::uint32_t key = (Uint32(r) << 24) | (Uint32(g) << 16) | (Uint32(b) << 8) | a;
    SDL_Texture* use = native;
    SDL_Rect from = src;
    bool temporary = false;
    const bool wholePicture = from.x == 0 && from.y == 0 && from.w == texW && from.h == texH;
    int inset = wholePicture ? nativeInset : -1;
    int band = wholePicture ? nativeBand : -1;
    if (w != src.w || h != src.h || tinted) {
      // Without a copy at this size and tint, the picture is sampled
      // straight onto the screen (the same pixels a copy would give); a copy
      // is made when the size is drawn again in a later frame.
      if (DirectTarget() && SampleDirectly({native, key, src.x, src.y, src.w, src.h, w, h}, Again::InALaterFrame) &&
          DrawScaled(native, src, at, key, tex->Opaque() ? 0 : inset)) {
        ++frameCalls_;
        return true;
      }
      int copyInset = -1;
      if (SDL_Texture* copy = PreparedCopy(native, src, w, h, key, temporary, copyInset, &band)) {
        use = copy;
        from = {0, 0, w, h};
        inset = copyInset;
      }
    }
    const bool modulate = use == native;
    SDL_SetTextureColorMod(use, modulate ? r : 255, modulate ? g : 255, modulate ? b : 255);
    SDL_SetTextureAlphaMod(use, modulate ? a : 255);
    const bool opaque = tex->Opaque() && a == 255;
    const bool plainColour = !modulate || (r & g & b & a) == 255;
    const bool oneToOne = from.w == w && from.h == h;
    if (plainColour && oneToOne && CopyDirect(use, from, at, opaque ? 0 : inset, opaque ? 0 : inset > 0 ? band : -1)) {
      if (temporary) Retire(use);
      ++frameCalls_;
      return true;
    }
    DrawQueued();
    if (!opaque && plainColour && inset > 0 && w > 4 * inset && h > 4 * inset && w * h >= 1024) {
      // Mostly opaque (a card with rounded corners): the inside is copied,
      // only the border is blended. An opaque pixel blends to itself, so the
      // picture is the same as one blended copy.
      const int k = inset;
      const SDL_Rect inSrc{k, k, w - 2 * k, h - 2 * k}, inDst{x0 + k, y0 + k, w - 2 * k, h - 2 * k};
      if (oneToOne && software::FramedRect(renderer_, use, from, DirectTarget(), x0, y0, k)) {
        if (temporary) SDL_DestroyTexture(use);
        ++frameCalls_;
        return true;
      }
      if (!oneToOne || !software::CopyRect(renderer_, use, inSrc, DirectTarget(), inDst.x, inDst.y)) {
        SDL_SetTextureBlendMode(use, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, use, &inSrc, &inDst);
      }
      SDL_SetTextureBlendMode(use, SDL_BLENDMODE_BLEND);
      const SDL_Rect parts[4][2] = {{{0, 0, w, k}, {x0, y0, w, k}},
                                    {{0, h - k, w, k}, {x0, y0 + h - k, w, k}},
                                    {{0, k, k, h - 2 * k}, {x0, y0 + k, k, h - 2 * k}},
                                    {{w - k, k, k, h - 2 * k}, {x0 + w - k, y0 + k, k, h - 2 * k}}};
      for (const auto& part : parts)
        if (!oneToOne || !software::BlendRect(renderer_, use, part[0], DirectTarget(), part[1].x, part[1].y))
          SDL_RenderCopy(renderer_, use, &part[0], &part[1]);
    } else {
      const bool direct = plainColour && oneToOne &&
                          (opaque ? software::CopyRect(renderer_, use, from, DirectTarget(), x0, y0)
                                  : software::BlendRect(renderer_, use, from, DirectTarget(), x0, y0));
      if (!direct) {
        SDL_SetTextureBlendMode(use, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(renderer_, use, &from, &at);
      }
    }
    if (temporary) SDL_DestroyTexture(use);  // runs the queued copy first
    ++frameCalls_;
    return true;
  }
  // Mirrored or quarter-turned in software: drawn as a turned picture, held
  // in the queue with the others (SDL would turn a copy of the whole picture
  // and make the queue draw first).
  if (software_ && lockable && (flip != SDL_FLIP_NONE || angle != 0)) return false;
  DrawQueued();
  SDL_SetTextureColorMod(native, r, g, b);
  SDL_SetTextureAlphaMod(native, a);
  SDL_SetTextureBlendMode(native, tex->Opaque() && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (flip == SDL_FLIP_NONE && angle == 0)
    SDL_RenderCopyF(renderer_, native, &src, &box);
  else
    SDL_RenderCopyExF(renderer_, native, &src, &box, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
  ++frameCalls_;
  return true;
}

void SdlRenderer::DrawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                                const int* indices, int indexCount) {
  if (!vertices || vertexCount <= 0 || !indices || indexCount < 3) return;
  const auto* tex = static_cast<const SdlTexture*>(texture);
  // Meshes made of separate quads (an image, the nine parts of a sliced one):
  // each axis-aligned quad is a rectangle copy, the others go to the geometry.
  if (vertexCount % 4 == 0 && indexCount == vertexCount / 4 * 6) {
    bool quads = true;
    for (int q = 0; q < vertexCount / 4 && quads; ++q)
      for (int i = 0; i < 6; ++i) {
        const int k = indices[q * 6 + i];
        if (k < q * 4 || k >= q * 4 + 4) {
          quads = false;
          break;
        }
      }
    if (quads) {
      int local[6];
      for (int q = 0; q < vertexCount / 4; ++q) {
        for (int i = 0; i < 6; ++i) local[i] = indices[q * 6 + i] - q * 4;
        if (!DrawQuadFast(tex, vertices + q * 4, local) && !DrawQuadAffine(tex, vertices + q * 4, local))
          AddGeometry(tex, vertices + q * 4, 4, local, 6);
      }
      return;
    }
  }
  AddGeometry(tex, vertices, vertexCount, indices, indexCount);
}

SDL_Surface* SdlRenderer::DirectTarget() {
  if (!software_) return nullptr;
  SDL_Surface* target = surface_ ? surface_ : (window_ ? SDL_GetWindowSurface(window_) : nullptr);
  if (!target || !target->format) return nullptr;
  const Uint32 fmt = target->format->format;
  if (fmt != SDL_PIXELFORMAT_ARGB8888 && fmt != SDL_PIXELFORMAT_RGB888) return nullptr;
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer_, &sx, &sy);
  SDL_Rect vp;
  SDL_RenderGetViewport(renderer_, &vp);
  if (sx != 1 || sy != 1 || vp.x != 0 || vp.y != 0) return nullptr;
  return target;
}

bool SdlRenderer::SampleDirectly(const CopyKey& key, Again again) {
  if (copyIndex_.count(key)) return false;
  if (seenOnce_.size() > 4096) seenOnce_.clear();
  const auto [seen, fresh] = seenOnce_.try_emplace(key, frame_);
  if (fresh) return true;
  const bool stays = again == Again::InTheNextFrame ? seen->second + 1 == frame_ : seen->second < frame_;
  seen->second = frame_;
  if (!stays) return true;
  // Drawn in an earlier frame too: the size stays and a copy pays, unless
  // this frame has made its share of copies (it is asked again in the next).
  const std::int64_t pixels = static_cast<std::int64_t>(key.toW) * key.toH;
  return madePixels_ > 0 && madePixels_ + pixels > kMadePixelsPerFrame;
}

bool SdlRenderer::DrawScaled(SDL_Texture* picture, const SDL_Rect& from, const SDL_Rect& at, std::uint32_t rgba,
                             int sourceInset) {
  SDL_Surface* target = DirectTarget();
  if (!target) return false;
  SDL_Rect bounds{0, 0, target->w, target->h};
  if (SDL_RenderIsClipEnabled(renderer_)) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    if (!SDL_IntersectRect(&bounds, &clip, &bounds)) return true;
  }
  SDL_Rect visible;
  if (!SDL_IntersectRect(&at, &bounds, &visible)) return true;
  void* texels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(picture, &from, &texels, &pitch) != 0) return false;
  SDL_UnlockTexture(picture);  // the pixels stay where they are (see DrawQuadAffine)
  const affine::Picture source{static_cast<const std::uint32_t*>(texels), pitch / 4, from.w, from.h};
  const pixels::Stretch stretch(source, at.w, at.h, rgba);
  if (!stretch.Valid()) return false;
  queue_.AddScaled({bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h}, source, at.x, at.y, at.w, at.h,
                   rgba, stretch.Inset(sourceInset));
  return true;
}

bool SdlRenderer::DrawQuadAffine(const SdlTexture* tex, const Vertex* v, const int* idx) {
  if (!software_ || !tex || !tex->Lockable()) return false;
  for (int i = 1; i < 4; ++i)
    if (v[i].color.r != v[0].color.r || v[i].color.g != v[0].color.g || v[i].color.b != v[0].color.b ||
        v[i].color.a != v[0].color.a)
      return false;
  // Screen point = origin + u * axisU + v * axisV (y down), from vertices 0, 1, 2.
  auto screen = [&](int i) { return Vec2{v[i].position.x, height_ - v[i].position.y}; };
  const Vec2 p0 = screen(0), p1 = screen(1), p2 = screen(2), p3 = screen(3);
  const float du1 = v[1].uv.x - v[0].uv.x, dv1 = v[1].uv.y - v[0].uv.y;
  const float du2 = v[2].uv.x - v[0].uv.x, dv2 = v[2].uv.y - v[0].uv.y;
  const float det = du1 * dv2 - du2 * dv1;
  if (std::fabs(det) < 1e-9f) return false;
  const float ex1 = p1.x - p0.x, ey1 = p1.y - p0.y, ex2 = p2.x - p0.x, ey2 = p2.y - p0.y;
  const Vec2 axisU{(ex1 * dv2 - ex2 * dv1) / det, (ey1 * dv2 - ey2 * dv1) / det};
  const Vec2 axisV{(ex2 * du1 - ex1 * du2) / det, (ey2 * du1 - ey1 * du2) / det};
  const Vec2 origin{p0.x - v[0].uv.x * axisU.x - v[0].uv.y * axisV.x,
                    p0.y - v[0].uv.x * axisU.y - v[0].uv.y * axisV.y};
  // The fourth corner must follow the same mapping, and the two triangles
  // must cover the quad once (not fold over one half).
  const Vec2 at3{origin.x + v[3].uv.x * axisU.x + v[3].uv.y * axisV.x,
                 origin.y + v[3].uv.x * axisU.y + v[3].uv.y * axisV.y};
  if (std::fabs(at3.x - p3.x) > 0.25f || std::fabs(at3.y - p3.y) > 0.25f) return false;
  float su0 = v[0].uv.x, su1 = su0, sv0 = v[0].uv.y, sv1 = sv0;
  for (int i = 1; i < 4; ++i) {
    su0 = std::min(su0, v[i].uv.x);
    su1 = std::max(su1, v[i].uv.x);
    sv0 = std::min(sv0, v[i].uv.y);
    sv1 = std::max(sv1, v[i].uv.y);
  }
  if (su0 < -1e-4f || sv0 < -1e-4f || su1 > 1 + 1e-4f || sv1 > 1 + 1e-4f) return false;  // a repeated picture
  const float quadArea = std::fabs(axisU.x * axisV.y - axisU.y * axisV.x) * (su1 - su0) * (sv1 - sv0);
  float area = 0;
  for (int t = 0; t < 6; t += 3) {
    const Vec2 a = screen(idx[t]), b = screen(idx[t + 1]), c = screen(idx[t + 2]);
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  if (quadArea < 1e-3f) return true;  // nothing to see
  if (std::fabs(area - quadArea) > 0.01f * quadArea) return false;
  const Color c = v[0].color;
  const Uint8 r = ToByte(c.r), g = ToByte(c.g), b = ToByte(c.b), a = ToByte(c.a);
  if (a == 0) return true;
  SDL_Surface* target = DirectTarget();
  if (!target) return false;

  // The picture part is first made at the drawn size (and tint), as for the
  // upright copies, so that nearest sampling lands about one texel a pixel.
  const float lenU = std::hypot(axisU.x, axisU.y), lenV = std::hypot(axisV.x, axisV.y);
  SDL_Texture* native = tex->Native();
  int texW = tex->Width(), texH = tex->Height();
  int nativeInset = tex->Opaque() ? 0 : tex->Inset(), nativeBand = tex->Opaque() ? -1 : tex->Band();
  {
    float factor = std::max(lenU / texW, lenV / texH);
    int level = 0;
    while (factor < 0.5f && level < SdlTexture::kMaxLevels) {
      factor *= 2;
      ++level;
    }
    if (level > 0)
      if (const SdlTexture::Level* l = tex->LevelAt(level, renderer_)) {
        native = l->texture;
        texW = l->w;
        texH = l->h;
        nativeInset = l->inset;
        nativeBand = l->band;
      }
  }
  SDL_Rect src{static_cast<int>(std::lround(su0 * texW)), static_cast<int>(std::lround(sv0 * texH)), 0, 0};
  src.w = static_cast<int>(std::lround(su1 * texW)) - src.x;
  src.h = static_cast<int>(std::lround(sv1 * texH)) - src.y;
  if (src.w <= 0 || src.h <= 0) return true;
  const int w = std::max(1, static_cast<int>(std::lround(lenU * (su1 - su0))));
  const int h = std::max(1, static_cast<int>(std::lround(lenV * (sv1 - sv0))));
  const std::uint32_t key = (Uint32(r) << 24) | (Uint32(g) << 16) | (Uint32(b) << 8) | a;
  SDL_Texture* use = native;
  SDL_Rect from = src;
  bool temporary = false;
  const bool whole = src.x == 0 && src.y == 0 && src.w == texW && src.h == texH;
  int inset = whole ? nativeInset : -1, band = whole ? nativeBand : -1;
  if ((w != src.w || h != src.h || key != 0xFFFFFFFFu) &&
      (key != 0xFFFFFFFFu || !SampleDirectly({native, key, src.x, src.y, src.w, src.h, w, h}, Again::InTheNextFrame))) {
    SDL_Texture* copy = PreparedCopy(native, src, w, h, key, temporary, inset, &band);
    if (!copy) return false;
    use = copy;
    from = {0, 0, w, h};
  }
  Flush();
  // The software renderer's texture pixels stay where they are after the
  // lock: they are read when the queue is drawn.
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(use, nullptr, &pixels, &pitch) != 0) {
    if (temporary) SDL_DestroyTexture(use);
    return false;
  }
  SDL_UnlockTexture(use);
  SDL_Rect bounds{0, 0, target->w, target->h};
  bool visible = true;
  if (SDL_RenderIsClipEnabled(renderer_)) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    visible = SDL_IntersectRect(&bounds, &clip, &bounds);
  }
  if (visible) {
    const affine::Picture picture{static_cast<const std::uint32_t*>(pixels) + from.y * (pitch / 4) + from.x,
                                  pitch / 4, from.w, from.h};
    // Texel (s, t) of the part sits at picture coordinates (su0 + s / w ..., sv0 + t / h ...).
    const float stepU = (su1 - su0) / from.w, stepV = (sv1 - sv0) / from.h;
    const Vec2 corner{origin.x + su0 * axisU.x + sv0 * axisV.x, origin.y + su0 * axisU.y + sv0 * axisV.y};
    queue_.AddTurned({bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h}, picture, corner.x, corner.y,
                      axisU.x * stepU, axisU.y * stepU, axisV.x * stepV, axisV.y * stepV,
                      use == native && (from.w != w || from.h != h), inset, band);
  }
  if (temporary) Retire(use);
  ++frameCalls_;
  return true;
}

// SDL's software blended fill is slow (several ms for a full-screen dimmer);
// this blends straight into the target surface after the queued commands ran.
bool SdlRenderer::FillArea(const SDL_Surface& target, const SDL_FRect& dst, SDL_Rect& bounds, SDL_Rect& out) const {
  // Edges rounded as a picture's are (see DrawQuadFast).
  SDL_Rect area{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)), 0, 0};
  area.w = static_cast<int>(std::lround(dst.x + dst.w)) - area.x;
  area.h = static_cast<int>(std::lround(dst.y + dst.h)) - area.y;
  bounds = {0, 0, target.w, target.h};
  if (SDL_RenderIsClipEnabled(renderer_)) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    if (!SDL_IntersectRect(&bounds, &clip, &bounds)) return false;
  }
  return SDL_IntersectRect(&area, &bounds, &out);
}

bool SdlRenderer::BlendFillSoftware(const SDL_FRect& dst, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
  SDL_Surface* target = DirectTarget();
  if (!target) return false;
  SDL_Rect bounds, out;
  if (!FillArea(*target, dst, bounds, out)) return true;
  queue_.AddFill({bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h}, out.x, out.y, out.w, out.h,
                  (Uint32(a) << 24) | (Uint32(r) << 16) | (Uint32(g) << 8) | b);
  return true;
}

bool SdlRenderer::SolidFillSoftware(const SDL_FRect& dst, Uint8 r, Uint8 g, Uint8 b) {
  SDL_Surface* target = DirectTarget();
  if (!target) return false;
  SDL_Rect bounds, out;
  if (!FillArea(*target, dst, bounds, out)) return true;
  // The value SDL's own fill would store.
  queue_.AddSolid({bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h}, out.x, out.y, out.w, out.h,
                  SDL_MapRGBA(target->format, r, g, b, 255));
  return true;
}

bool SdlRenderer::CopyDirect(SDL_Texture* picture, const SDL_Rect& from, const SDL_Rect& at, int inset, int band) {
  SDL_Surface* target = DirectTarget();
  if (!target || from.w != at.w || from.h != at.h) return false;
  SDL_Rect bounds{0, 0, target->w, target->h};
  if (SDL_RenderIsClipEnabled(renderer_)) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    if (!SDL_IntersectRect(&bounds, &clip, &bounds)) return true;
  }
  SDL_Rect visible;
  if (!SDL_IntersectRect(&at, &bounds, &visible)) return true;
  void* texels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(picture, &from, &texels, &pitch) != 0) return false;
  SDL_UnlockTexture(picture);  // the pixels stay where they are (see DrawQuadAffine)
  queue_.AddCopy({bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h},
                  {static_cast<const std::uint32_t*>(texels), pitch / 4, from.w, from.h}, at.x, at.y, inset, band);
  return true;
}

void SdlRenderer::DrawQueued() {
  if (!queue_.Empty()) {
    SDL_RenderFlush(renderer_);  // what SDL was given before lies underneath
    if (SDL_Surface* target = DirectTarget()) {
      if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
      queue_.Draw(static_cast<std::uint32_t*>(target->pixels), target->pitch / 4, target->h);
      leftOut_ += queue_.PixelsCovered();
      if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    }
    queue_.Clear();
  }
  DestroyRetired();
}

void SdlRenderer::DiscardQueued() {
  queue_.Clear();
  DestroyRetired();
}

void SdlRenderer::DestroyRetired() {
  std::vector<SDL_Texture*> retired;
  retired.swap(afterQueue_);
  for (SDL_Texture* t : retired) SDL_DestroyTexture(t);
}

void SdlRenderer::Retire(SDL_Texture* t) {
  if (queue_.Empty())
    SDL_DestroyTexture(t);
  else
    afterQueue_.push_back(t);
}

void SdlRenderer::AddGeometry(const SdlTexture* tex, const Vertex* vertices, int vertexCount, const int* indices,
                              int indexCount) {
  SDL_Texture* native = tex ? tex->Native() : nullptr;
  if (native != batchTexture_ && batchVertexCount_ > 0) Flush();
  if (native && native != batchTexture_) {
    // Geometry carries its colour per vertex; the texture's own modulation stays neutral.
    SDL_SetTextureColorMod(native, 255, 255, 255);
    SDL_SetTextureAlphaMod(native, 255);
    SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND);
  }
  batchTexture_ = native;
  const size_t need = static_cast<size_t>(batchVertexCount_ + vertexCount) * sizeof(SDL_Vertex);
  if (batchVertices_.size() < need) batchVertices_.resize(std::max(need, batchVertices_.size() * 2));
  auto* out = reinterpret_cast<SDL_Vertex*>(batchVertices_.data()) + batchVertexCount_;
  const float h = static_cast<float>(height_);
  for (int i = 0; i < vertexCount; ++i) {
    const Vertex& v = vertices[i];
    out[i].position = {v.position.x, h - v.position.y};
    out[i].color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
    out[i].tex_coord = {v.uv.x, v.uv.y};
  }
  const size_t before = batchIndices_.size();
  for (int i = 0; i < indexCount; ++i) {
    const int k = indices[i];
    if (k < 0 || k >= vertexCount) {  // a bad index would read past the batch
      batchIndices_.resize(before);
      return;
    }
    batchIndices_.push_back(batchVertexCount_ + k);
  }
  batchVertexCount_ += vertexCount;
}

void SdlRenderer::Flush() {
  if (batchVertexCount_ == 0 || batchIndices_.empty()) {
    batchVertexCount_ = 0;
    batchIndices_.clear();
    return;
  }
  DrawQueued();  // the pictures held lie underneath
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, batchTexture_, reinterpret_cast<const SDL_Vertex*>(batchVertices_.data()),
                     batchVertexCount_, batchIndices_.data(), static_cast<int>(batchIndices_.size()));
  ++frameCalls_;
  batchVertexCount_ = 0;
  batchIndices_.clear();
  batchTexture_ = nullptr;
}

void SdlRenderer::SetClipRect(const Rect* r) {
  Flush();
  if (!r) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const int x0 = static_cast<int>(std::floor(r->x));
  const int x1 = static_cast<int>(std::ceil(r->x + r->w));
  const int top = static_cast<int>(std::floor(height_ - (r->y + r->h)));
  const int bottom = static_cast<int>(std::ceil(height_ - r->y));
  SDL_Rect sr{x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
  if (sr.w == 0 || sr.h == 0) sr = {-2, -2, 1, 1};  // nothing visible
  SDL_RenderSetClipRect(renderer_, &sr);
}

void SdlRenderer::EndFrame() {
  Flush();
  DrawQueued();
  lastFrameCalls_ = frameCalls_;
  if (window_ && !holdFrames_)
    SDL_RenderPresent(renderer_);
  else
    SDL_RenderFlush(renderer_);
  frameHeld_ = window_ && holdFrames_;
}

void SdlRenderer::ShowHeldFrame() {
  if (!frameHeld_) return;
  frameHeld_ = false;
  SDL_RenderPresent(renderer_);
}

bool SdlRenderer::ReadPixels(std::vector<std::uint32_t>& argb) {
  Flush();
  DrawQueued();
  SDL_RenderFlush(renderer_);
  argb.assign(static_cast<size_t>(width_) * height_, 0);
  return SDL_RenderReadPixels(renderer_, nullptr, kFormat, argb.data(), width_ * 4) == 0;
}

bool SdlRenderer::SaveScreenshot(const std::string& pngPath) {
  Flush();
  DrawQueued();
  SDL_RenderFlush(renderer_);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, kFormat);
  if (!s) return false;
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, kFormat, s->pixels, s->pitch) == 0;
  if (ok) ok = IMG_SavePNG(s, pngPath.c_str()) == 0;
  if (!ok) Log::Warning("SdlRenderer: cannot save screenshot " + pngPath + ": " + SDL_GetError());
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace engine
