// The text engine's font side for the browser build: FreeType opens the fonts
// and draws the glyphs, HarfBuzz shapes each run. Sizes are pixels (72 dpi,
// one point a pixel) and the metrics are rounded up to whole pixels as the
// desktop's SDL2_ttf rounds them, so that layouts come out the same in both.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextCodePoints.h"
#include "engine/render/TextEngine.h"

namespace engine {

struct TextEngine::Library {
  FT_Library ft = nullptr;
  hb_buffer_t* buffer = nullptr;  // reused by every shaping
  ~Library() {
    if (buffer) hb_buffer_destroy(buffer);
    if (ft) FT_Done_FreeType(ft);
  }
};

struct TextEngine::FontHandle {
  // The font file's bytes, read once and shared by every size opened from it:
  // FreeType then reads glyphs from memory, not through a file call each.
  std::shared_ptr<const std::vector<unsigned char>> bytes;  // outlives the face
  FT_Face face = nullptr;
  hb_font_t* shaper = nullptr;
  int size = 0;
  int lineSkip = 0;
  int ascent = 0;
  int height = 0;  // ascender to descender: the height of one run's picture
  ~FontHandle() {
    if (shaper) hb_font_destroy(shaper);
    if (face) FT_Done_Face(face);
  }
  bool Has(std::uint32_t cp) const { return FT_Get_Char_Index(face, cp) != 0; }
  // A glyph's ink left of its origin and width (26.6), loaded once: measuring
  // while breaking lines asks for the same glyphs again and again.
  struct Ink {
    FT_Pos left = 0, width = 0;
  };
  std::unordered_map<std::uint32_t, Ink> inks;
  const Ink& InkOf(std::uint32_t glyph) {
    auto it = inks.find(glyph);
    if (it != inks.end()) return it->second;
    Ink ink;
    if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) == 0) {
      ink.left = face->glyph->metrics.horiBearingX;
      ink.width = face->glyph->metrics.width;
    }
    return inks.emplace(glyph, ink).first->second;
  }
};

using text::NextCodePoint;

namespace {

// 26.6 fixed point to whole pixels.
int Ceil26(FT_Pos v) { return static_cast<int>((v + 63) >> 6); }
int Floor26(FT_Pos v) { return static_cast<int>(v >> 6); }
int Round26(FT_Pos v) { return static_cast<int>((v + 32) >> 6); }

// One shaped run: glyph ids and their pen positions (26.6, from the run's start).
struct Shaped {
  std::vector<std::uint32_t> glyphs;
  std::vector<FT_Pos> x, y;
  FT_Pos advance = 0;
};

void Shape(hb_buffer_t* buffer, hb_font_t* font, std::string_view run, Shaped& out) {
  hb_buffer_clear_contents(buffer);
  hb_buffer_add_utf8(buffer, run.data(), static_cast<int>(run.size()), 0, static_cast<int>(run.size()));
  // Left to right in no particular script, as the desktop's SDL2_ttf shapes:
  // the font's default features then (its kern table, not a script's GPOS
  // kerning), so that widths and line breaks match the desktop's.
  hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
  hb_buffer_set_script(buffer, HB_SCRIPT_UNKNOWN);
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(font, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
  out = {};
  out.glyphs.reserve(count);
  FT_Pos pen = 0;
  for (unsigned i = 0; i < count; ++i) {
    out.glyphs.push_back(info[i].codepoint);
    out.x.push_back(pen + pos[i].x_offset);
    out.y.push_back(pos[i].y_offset);
    pen += pos[i].x_advance;
  }
  out.advance = pen;
}

// Splits text into runs of one font: the primary font, or the fallback for
// characters the primary font lacks.
// (Font is TextEngine::FontHandle.)
template <class Font, class F>
void ForRuns(const Font* primary, const Font* fallback, std::string_view text, F&& f);

}  // namespace

TextEngine::TextEngine() = default;

TextEngine::~TextEngine() {
  lru_.clear();
  index_.clear();
  fonts_.clear();
  library_.reset();
}

TextEngine::FontHandle* TextEngine::Font(const std::string& file, int size) {
  if (file.empty() || size <= 0) return nullptr;
  auto key = std::make_pair(file, size);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second->face ? it->second.get() : nullptr;
  if (!library_) {
    auto lib = std::make_unique<Library>();
    if (FT_Init_FreeType(&lib->ft) != 0) {
      Log::Warning("TextEngine: FreeType does not start");
      return nullptr;
    }
    lib->buffer = hb_buffer_create();
    library_ = std::move(lib);
  }
  auto h = std::make_unique<FontHandle>();
  h->size = size;
  for (const auto& [other, handle] : fonts_)
    if (other.first == file && handle->bytes) {
      h->bytes = handle->bytes;
      break;
    }
  if (!h->bytes) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    const std::streamoff length = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (length > 0) {
      auto bytes = std::make_shared<std::vector<unsigned char>>(static_cast<size_t>(length));
      in.seekg(0);
      if (in.read(reinterpret_cast<char*>(bytes->data()), length)) h->bytes = std::move(bytes);
    }
  }
  FT_Face face = nullptr;
  if (h->bytes && !h->bytes->empty() &&
      FT_New_Memory_Face(library_->ft, h->bytes->data(), static_cast<FT_Long>(h->bytes->size()), 0, &face) == 0 &&
      FT_Set_Char_Size(face, 0, size * 64, 0, 0) == 0) {
    h->face = face;
    const FT_Fixed scale = face->size->metrics.y_scale;
    h->ascent = Ceil26(FT_MulFix(face->ascender, scale));
    h->height = Ceil26(FT_MulFix(face->ascender - face->descender, scale));
    h->lineSkip = Ceil26(FT_MulFix(face->height, scale));
    h->shaper = hb_ft_font_create_referenced(face);
    hb_ft_font_set_load_flags(h->shaper, FT_LOAD_DEFAULT);
  } else {
    if (face) FT_Done_Face(face);
    Log::Warning("TextEngine: cannot open font " + file);
  }
  FontHandle* raw = h->face ? h.get() : nullptr;
  fonts_[key] = std::move(h);
  return raw;
}

float TextEngine::LineHeight(const std::string& fontFile, int size) {
  if (FontHandle* f = Font(fontFile, size)) return static_cast<float>(f->lineSkip);
  return std::round(size * 1.17f);
}

namespace {

template <class Font, class F>
void ForRuns(const Font* primary, const Font* fallback, std::string_view text, F&& f) {
  size_t runStart = 0, i = 0;
  bool runFallback = false;
  while (i < text.size()) {
    const size_t at = i;
    const std::uint32_t cp = NextCodePoint(text, i);
    const bool useFallback = fallback && cp > 0x7F && !primary->Has(cp) && fallback->Has(cp);
    if (at == 0) runFallback = useFallback;
    if (useFallback != runFallback) {
      f(text.substr(runStart, at - runStart), runFallback);
      runStart = at;
      runFallback = useFallback;
    }
  }
  if (runStart < text.size()) f(text.substr(runStart), runFallback);
}

// The ink and advance of a shaped run in whole pixels: the picture spans
// [minX, maxX) from the pen's start (minX <= 0).
struct RunBox {
  int minX = 0, maxX = 0;
};

template <class Font>
RunBox Measure(Font* font, const Shaped& s) {
  RunBox box;
  for (size_t g = 0; g < s.glyphs.size(); ++g) {
    const auto& ink = font->InkOf(s.glyphs[g]);
    if (ink.width == 0) continue;  // a space has no ink
    const int x = Round26(s.x[g]);
    box.minX = std::min(box.minX, x + Floor26(ink.left));
    box.maxX = std::max(box.maxX, x + Ceil26(ink.left + ink.width));
  }
  box.maxX = std::max(box.maxX, Ceil26(s.advance));
  return box;
}

}  // namespace

TextEngine::FontHandle* TextEngine::FallbackFor(FontHandle* primary, int size, std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const std::uint32_t cp = NextCodePoint(text, i);
    if (cp > 0x7F && !primary->Has(cp)) return Font(fallbackFile_, size);
  }
  return nullptr;
}

float TextEngine::RunWidth(FontHandle* primary, FontHandle* fallback, std::string_view text) {
  float total = 0;
  Shaped shaped;
  ForRuns(primary, fallback, text, [&](std::string_view run, bool fb) {
    FontHandle* h = fb ? fallback : primary;
    Shape(library_->buffer, h->shaper, run, shaped);
    const RunBox box = Measure(h, shaped);
    total += static_cast<float>(box.maxX - box.minX);
  });
  return total;
}

std::shared_ptr<Texture> TextEngine::DrawLine(Renderer& renderer, FontHandle* f, FontHandle* fb,
                                              const std::string& line) {
  // Each run is drawn into its own strip (the font's height, baseline at its
  // ascent); the strips stand side by side on one baseline.
  struct Piece {
    FontHandle* font;
    Shaped shaped;
    RunBox box;
  };
  std::vector<Piece> pieces;
  int width = 0, top = f->ascent, bottom = f->lineSkip - f->ascent;
  ForRuns(f, fb, line, [&](std::string_view run, bool useFb) {
    Piece p;
    p.font = useFb ? fb : f;
    Shape(library_->buffer, p.font->shaper, run, p.shaped);
    p.box = Measure(p.font, p.shaped);
    if (p.box.maxX - p.box.minX <= 0) return;
    width += p.box.maxX - p.box.minX;
    top = std::max(top, p.font->ascent);
    bottom = std::max(bottom, p.font->height - p.font->ascent);
    pieces.push_back(std::move(p));
  });
  const int height = top + bottom;
  if (width <= 0 || height <= 0) return nullptr;
  std::vector<unsigned char> coverage(static_cast<size_t>(width) * height, 0);
  int left = 0;
  for (const Piece& p : pieces) {
    FT_Face face = p.font->face;
    const int baseline = top;  // every run's baseline in the picture
    const int stripTop = top - p.font->ascent, stripBottom = stripTop + p.font->height;
    for (size_t g = 0; g < p.shaped.glyphs.size(); ++g) {
      if (FT_Load_Glyph(face, p.shaped.glyphs[g], FT_LOAD_DEFAULT) != 0) continue;
      if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) continue;
      const FT_Bitmap& bm = face->glyph->bitmap;
      if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) continue;
      const int gx = left - p.box.minX + Round26(p.shaped.x[g]) + face->glyph->bitmap_left;
      const int gy = baseline - Round26(p.shaped.y[g]) - face->glyph->bitmap_top;
      for (unsigned r = 0; r < bm.rows; ++r) {
        const int y = gy + static_cast<int>(r);
        // A glyph reaching beyond its font's strip is cut as the strip cuts it.
        if (y < std::max(0, stripTop) || y >= std::min(height, stripBottom)) continue;
        const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(r) * bm.pitch;
        unsigned char* dst = coverage.data() + static_cast<size_t>(y) * width;
        for (unsigned c = 0; c < bm.width; ++c) {
          const int x = gx + static_cast<int>(c);
          if (x < 0 || x >= width) continue;
          dst[x] = std::max(dst[x], src[c]);
        }
      }
    }
    left += p.box.maxX - p.box.minX;
  }
  // White with the coverage as alpha.
  std::vector<unsigned char> rgba(coverage.size() * 4, 255);
  for (size_t i = 0; i < coverage.size(); ++i) rgba[i * 4 + 3] = coverage[i];
  return renderer.TextureFromRgba(rgba.data(), width, height);
}

}  // namespace engine
