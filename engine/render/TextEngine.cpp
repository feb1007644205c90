/*
 * Opens fonts through SDL_ttf, measures text and draws single lines as white pictures. Font hands
 * out cached handles by file and size, and FallbackFor decides whether a text needs a second font
 * at all. Measuring (RunWidth) and drawing (DrawLine) both cut the text with ForRuns, so they
 * choose the same font for each character. The line-picture cache is filled by LineTexture, which
 * calls DrawLine only on a miss.
 */
#include "engine/render/TextEngine.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextCodePoints.h"

namespace engine {

// Created only after TTF_Init succeeds, so TTF_Quit runs once for that start and not at all when
// the library failed to start.
struct TextEngine::Library {
  ~Library() { TTF_Quit(); }
};

namespace {

// A font file mapped into memory once and shared by every size opened from it:
// FreeType reads its tables from memory instead of seeking and reading the
// file anew for each size (a frame of texts opens a font at several sizes).
struct MappedFile {
  void* data = MAP_FAILED;
  size_t size = 0;
  MappedFile() = default;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile() {
    if (data != MAP_FAILED) munmap(data, size);
  }
};

// Returns nullptr on failure, on an empty file and from INT_MAX bytes up, since the size is later
// passed to SDL as an int; Font then opens the file by name instead.
std::shared_ptr<MappedFile> MapFile(const std::string& file) {
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  auto mapped = std::make_shared<MappedFile>();
  if (fstat(fd, &st) == 0 && st.st_size > 0 && st.st_size < INT_MAX) {
    mapped->size = static_cast<size_t>(st.st_size);
    mapped->data = mmap(nullptr, mapped->size, PROT_READ, MAP_PRIVATE, fd, 0);
  }
  // The mapping stays valid after its descriptor is closed.
  close(fd);
  return mapped->data == MAP_FAILED ? nullptr : mapped;
}

}  // namespace

struct TextEngine::FontHandle {
  std::shared_ptr<MappedFile> bytes;  // outlives the font (closed in the destructor's body)
  TTF_Font* font = nullptr;
  int size = 0;
  int lineSkip = 0;
  int ascent = 0;
  ~FontHandle() {
    if (font) TTF_CloseFont(font);
  }
};

using text::NextCodePoint;

TextEngine::TextEngine() = default;

// The order matters: fonts must be closed before TTF_Quit. Left to the implicit order, library_,
// declared last, would be destroyed first.
TextEngine::~TextEngine() {
  lru_.clear();
  index_.clear();
  fonts_.clear();
  library_.reset();
}

// The pointer returned stays owned by fonts_ and holds until the engine is destroyed. A font that
// fails to open is kept as a handle with a null font, so later calls return nullptr without
// retrying or warning again. A failed TTF_Init is not remembered, and the next call tries it
// again.
TextEngine::FontHandle* TextEngine::Font(const std::string& file, int size) {
  if (file.empty() || size <= 0) return nullptr;
  auto key = std::make_pair(file, size);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second->font ? it->second.get() : nullptr;
  if (!library_) {
    if (TTF_Init() != 0) {
      Log::Warning(std::string("TextEngine: SDL_ttf does not start: ") + TTF_GetError());
      return nullptr;
    }
    library_ = std::make_unique<Library>();
  }
  auto h = std::make_unique<FontHandle>();
  h->size = size;
  for (const auto& [other, handle] : fonts_)
    if (other.first == file && handle->bytes) {
      h->bytes = handle->bytes;
      break;
    }
  if (!h->bytes) h->bytes = MapFile(file);
  if (h->bytes) {
    // SDL reads the mapped bytes in place, hence the handle's share in them. The argument 1 below
    // lets SDL_ttf close the stream itself.
    SDL_RWops* rw = SDL_RWFromConstMem(h->bytes->data, static_cast<int>(h->bytes->size));
    h->font = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
  } else {
    h->font = TTF_OpenFont(file.c_str(), size);
  }
  if (h->font) {
    h->lineSkip = TTF_FontLineSkip(h->font);
    h->ascent = TTF_FontAscent(h->font);
  } else {
    Log::Warning("TextEngine: cannot open font " + file + ": " + TTF_GetError());
  }
  FontHandle* raw = h->font ? h.get() : nullptr;
  fonts_[key] = std::move(h);
  return raw;
}

float TextEngine::LineHeight(const std::string& fontFile, int size) {
  if (FontHandle* f = Font(fontFile, size)) return static_cast<float>(f->lineSkip);
  // With no font an estimate keeps layouts working: size 20 gives 23.4, rounded to 23.
  return std::round(size * 1.17f);
}

// Splits text into runs of one font: the primary font, or the fallback for
// characters the primary font lacks.
template <class F>
static void ForRuns(TTF_Font* primary, TTF_Font* fallback, std::string_view text, F&& f) {
  size_t runStart = 0, i = 0;
  bool runFallback = false;
  while (i < text.size()) {
    const size_t at = i;
    const uint32_t cp = NextCodePoint(text, i);
    // A character both fonts lack stays with the primary font, and ASCII is never looked up.
    const bool useFallback = fallback && cp > 0x7F && !TTF_GlyphIsProvided32(primary, cp) &&
                             TTF_GlyphIsProvided32(fallback, cp);
    // The first character sets the font, so no empty run is emitted before it.
    if (at == 0) runFallback = useFallback;
    if (useFallback != runFallback) {
      f(text.substr(runStart, at - runStart), runFallback);
      runStart = at;
      runFallback = useFallback;
    }
  }
  // The loop emits a run only when the font changes, so the last one is still pending here.
  if (runStart < text.size()) f(text.substr(runStart), runFallback);
}

// The fallback font at this size when the text has a character the primary
// font lacks; nullptr otherwise, so that texts the primary font covers (most of
// them) never open the large fallback font.
TextEngine::FontHandle* TextEngine::FallbackFor(FontHandle* primary, int size, std::string_view text) {
  // Stops at the first missing character. The result may still be nullptr when the fallback does
  // not open; ForRuns then keeps the whole text in the primary font.
  for (size_t i = 0; i < text.size();) {
    const uint32_t cp = NextCodePoint(text, i);
    if (cp > 0x7F && !TTF_GlyphIsProvided32(primary->font, cp)) return Font(fallbackFile_, size);
  }
  return nullptr;
}

float TextEngine::RunWidth(FontHandle* primary, FontHandle* fallback, std::string_view text) {
  float total = 0;
  std::string scratch;
  ForRuns(primary->font, fallback ? fallback->font : nullptr, text, [&](std::string_view run, bool fb) {
    // The run is copied because SDL_ttf needs a terminated string, which a view into the line does
    // not give.
    scratch.assign(run);
    int w = 0, h = 0;
    TTF_SizeUTF8(fb ? fallback->font : primary->font, scratch.c_str(), &w, &h);
    total += static_cast<float>(w);
  });
  return total;
}

std::shared_ptr<Texture> TextEngine::DrawLine(Renderer& renderer, FontHandle* f, FontHandle* fb,
                                              const std::string& line) {
  // Render run by run and place the runs side by side on one baseline.
  struct Piece {
    SDL_Surface* s;
    int ascent;
  };
  std::vector<Piece> pieces;
  // Space above and below the baseline, starting from the primary font so the picture is at least
  // one lineSkip high. With ascent 15 and lineSkip 20, a fallback run of ascent 18 and height 24
  // gives top 18, bottom 6 and height 24; primary runs then start at y = 3.
  int width = 0, top = f->ascent, bottom = f->lineSkip - f->ascent;
  std::string scratch;
  const SDL_Color white{255, 255, 255, 255};
  ForRuns(f->font, fb ? fb->font : nullptr, line, [&](std::string_view run, bool useFb) {
    FontHandle* h = useFb ? fb : f;
    scratch.assign(run);
    SDL_Surface* s = TTF_RenderUTF8_Blended(h->font, scratch.c_str(), white);
    if (!s) return;
    pieces.push_back({s, h->ascent});
    width += s->w;
    top = std::max(top, h->ascent);
    bottom = std::max(bottom, s->h - h->ascent);
  });
  std::shared_ptr<Texture> tex;
  const int height = top + bottom;
  if (width > 0 && height > 0) {
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (dst) {
      // Uncovered pixels are white with zero alpha, so colour is uniform and only alpha carries
      // the glyph shapes.
      SDL_FillRect(dst, nullptr, SDL_MapRGBA(dst->format, 255, 255, 255, 0));
      int x = 0;
      for (auto& p : pieces) {
        // Without blending the blit copies the glyph's alpha as it is, instead of mixing it into
        // the transparent background.
        SDL_SetSurfaceBlendMode(p.s, SDL_BLENDMODE_NONE);
        SDL_Rect r{x, top - p.ascent, p.s->w, p.s->h};
        SDL_BlitSurface(p.s, nullptr, dst, &r);
        x += p.s->w;
      }
      // Surface rows may be padded to a larger pitch, so they are packed tightly before upload.
      std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
      SDL_LockSurface(dst);
      for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + static_cast<size_t>(y) * width * 4,
                    static_cast<unsigned char*>(dst->pixels) + static_cast<size_t>(y) * dst->pitch,
                    static_cast<size_t>(width) * 4);
      SDL_UnlockSurface(dst);
      SDL_FreeSurface(dst);
      tex = renderer.TextureFromRgba(rgba.data(), width, height);
    }
  }
  // The pieces are freed here on every path, including when no destination surface could be made.
  for (auto& p : pieces) SDL_FreeSurface(p.s);
  return tex;
}

}  // namespace engine
