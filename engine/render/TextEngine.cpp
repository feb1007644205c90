#include "engine/render/TextEngine.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"

namespace engine {

struct TextEngine::FontHandle {
  TTF_Font* font = nullptr;
  int size = 0;
  int lineSkip = 0;
  int ascent = 0;
  ~FontHandle() {
    if (font) TTF_CloseFont(font);
  }
};

namespace {

// Decodes one UTF-8 code point at s[i], advancing i; bad bytes read as U+FFFD.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (len == 0 || i + len > s.size()) {
    ++i;
    return 0xFFFD;
  }
  uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
  for (int k = 1; k < len; ++k) {
    const unsigned char cc = static_cast<unsigned char>(s[i + k]);
    if ((cc >> 6) != 2) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += len;
  return cp;
}

// Characters between which a line may break without a space (CJK scripts).
bool IsWide(uint32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
         (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF);
}

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

TextEngine::TextEngine() = default;

TextEngine::~TextEngine() {
  lru_.clear();
  index_.clear();
  fonts_.clear();
  if (ttfReady_) TTF_Quit();
}

TextEngine& TextEngine::Of(World& world) {
  TextEngine* e = world.FindService<TextEngine>();
  if (!e) e = world.EmplaceService<TextEngine>();
  if (e->fallbackFile_.empty()) {
    if (Resources* r = world.FindService<Resources>(); r && r->Root() != e->fallbackRoot_) {
      e->fallbackRoot_ = r->Root();
      e->fallbackFile_ = r->FontPath("Fonts/cjk_fallback");
    }
  }
  return *e;
}

TextEngine::FontHandle* TextEngine::Font(const std::string& file, int size) {
  if (file.empty() || size <= 0) return nullptr;
  auto key = std::make_pair(file, size);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second->font ? it->second.get() : nullptr;
  if (!ttfReady_) {
    if (TTF_Init() != 0) {
      Log::Warning(std::string("TextEngine: SDL_ttf does not start: ") + TTF_GetError());
      return nullptr;
    }
    ttfReady_ = true;
  }
  auto h = std::make_unique<FontHandle>();
  h->size = size;
  h->font = TTF_OpenFont(file.c_str(), size);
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

bool TextEngine::HasFont(const std::string& file, int size) { return Font(file, size) != nullptr; }

float TextEngine::LineHeight(const std::string& fontFile, int size) {
  if (FontHandle* f = Font(fontFile, size)) return static_cast<float>(f->lineSkip);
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
    const bool useFallback = fallback && cp > 0x7F && !TTF_GlyphIsProvided32(primary, cp) &&
                             TTF_GlyphIsProvided32(fallback, cp);
    if (at == 0) runFallback = useFallback;
    if (useFallback != runFallback) {
      f(text.substr(runStart, at - runStart), runFallback);
      runStart = at;
      runFallback = useFallback;
    }
  }
  if (runStart < text.size()) f(text.substr(runStart), runFallback);
}

// The fallback font at this size when the text has a character the primary
// font lacks; nullptr otherwise, so that texts the primary font covers (most of
// them) never open the large fallback font.
TextEngine::FontHandle* TextEngine::FallbackFor(FontHandle* primary, int size, std::string_view text) {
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
    scratch.assign(run);
    int w = 0, h = 0;
    TTF_SizeUTF8(fb ? fallback->font : primary->font, scratch.c_str(), &w, &h);
    total += static_cast<float>(w);
  });
  return total;
}

float TextEngine::MeasureWidth(const std::string& fontFile, int size, std::string_view text) {
  if (text.empty()) return 0;
  FontHandle* f = Font(fontFile, size);
  if (!f) {
    // No font: an estimate (half an em per narrow character, one em per wide one).
    float w = 0;
    for (size_t i = 0; i < text.size();) w += IsWide(NextCodePoint(text, i)) ? size : size * 0.55f;
    return w;
  }
  return RunWidth(f, FallbackFor(f, size, text), text);
}

void TextEngine::Layout(const std::string& fontFile, int size, std::string_view text, float wrapWidth,
                        float lineSpacing, TextLayout& out) {
  out.lines.clear();
  out.width = 0;
  out.lineHeight = LineHeight(fontFile, size);
  auto push = [&](std::string_view line) {
    line = TrimRight(line);
    TextLine l{std::string(line), MeasureWidth(fontFile, size, line)};
    out.width = std::max(out.width, l.width);
    out.lines.push_back(std::move(l));
  };
  size_t start = 0;
  while (true) {
    const size_t nl = text.find('\n', start);
    std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (wrapWidth <= 0 || MeasureWidth(fontFile, size, TrimRight(para)) <= wrapWidth) {
      push(para);
    } else {
      // Greedy breaking at spaces and around wide characters; a word wider
      // than the line is cut between characters.
      size_t lineStart = 0, breakAt = std::string_view::npos, i = 0;
      while (i < para.size()) {
        const size_t at = i;
        const uint32_t cp = NextCodePoint(para, i);
        if (cp == ' ') {  // trailing spaces never overflow a line
          breakAt = at;
          continue;
        }
        if (IsWide(cp) && at > lineStart) breakAt = at;
        if (at > lineStart &&
            MeasureWidth(fontFile, size, para.substr(lineStart, i - lineStart)) > wrapWidth) {
          const size_t cut = (breakAt != std::string_view::npos && breakAt > lineStart) ? breakAt : at;
          push(para.substr(lineStart, cut - lineStart));
          lineStart = cut;
          while (lineStart < para.size() && para[lineStart] == ' ') ++lineStart;
          breakAt = std::string_view::npos;
          i = lineStart;
          continue;
        }
        if (IsWide(cp)) breakAt = i;
      }
      if (lineStart < para.size()) push(para.substr(lineStart));
    }
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  const size_t n = out.lines.size();
  out.height = n == 0 ? 0 : out.lineHeight + (n - 1) * out.lineHeight * lineSpacing;
}

std::shared_ptr<Texture> TextEngine::LineTexture(Renderer& renderer, const std::string& fontFile, int size,
                                                 const std::string& line) {
  if (line.empty() || !renderer.ProducesPixels()) return nullptr;
  if (cacheRenderer_ != renderer.Id()) {
    lru_.clear();
    index_.clear();
    cacheRenderer_ = renderer.Id();
  }
  std::string key;
  key.reserve(fontFile.size() + line.size() + 8);
  key.append(fontFile).push_back('\x1f');
  key.append(std::to_string(size)).push_back('\x1f');
  key.append(line);
  if (auto it = index_.find(key); it != index_.end()) {
    lru_.splice(lru_.begin(), lru_, it->second);
    return it->second->texture;
  }
  FontHandle* f = Font(fontFile, size);
  if (!f) return nullptr;
  FontHandle* fb = FallbackFor(f, size, line);
  // Render run by run and place the runs side by side on one baseline.
  struct Piece {
    SDL_Surface* s;
    int ascent;
  };
  std::vector<Piece> pieces;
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
      SDL_FillRect(dst, nullptr, SDL_MapRGBA(dst->format, 255, 255, 255, 0));
      int x = 0;
      for (auto& p : pieces) {
        SDL_SetSurfaceBlendMode(p.s, SDL_BLENDMODE_NONE);
        SDL_Rect r{x, top - p.ascent, p.s->w, p.s->h};
        SDL_BlitSurface(p.s, nullptr, dst, &r);
        x += p.s->w;
      }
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
  for (auto& p : pieces) SDL_FreeSurface(p.s);
  if (!tex) return nullptr;
  lru_.push_front({key, tex});
  index_[key] = lru_.begin();
  while (lru_.size() > capacity_) {
    index_.erase(lru_.back().key);
    lru_.pop_back();
  }
  return tex;
}

}  // namespace engine
