#pragma once
// Text measuring, line breaking and glyph pictures (SDL2_ttf on the desktop,
// FreeType + HarfBuzz on the web; TextLayout.cpp holds the parts both share:
// line breaking and the picture cache). Fonts are opened
// by file and size on first use. Characters the font lacks are drawn with the
// fallback font (CJK), run by run. Pictures of drawn lines are cached per
// (font, size, text) with least-recently-used eviction. Without a readable font
// file, measuring falls back to an estimate so layouts still work headless.
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class Renderer;
class Texture;

struct TextLine {
  std::string text;
  float width = 0;
};

struct TextLayout {
  std::vector<TextLine> lines;
  float width = 0;       // widest line
  float height = 0;      // all lines with line spacing
  float lineHeight = 0;  // one line's advance before spacing
};

class TextEngine : public WorldService {
 public:
  TextEngine();
  ~TextEngine() override;
  // The one of this world, created on first need (its fallback font comes from
  // the world's Resources, "Fonts/cjk_fallback").
  static TextEngine& Of(World& world);

  void SetFallbackFont(std::string file) { fallbackFile_ = std::move(file); }
  const std::string& FallbackFont() const { return fallbackFile_; }
  // Whether the font file opens.
  bool HasFont(const std::string& file, int size = 16);
  // Loads the text library now (once per process, on any thread), so that
  // the first font opened does not wait for it.
  static void LoadLibraryAhead();

  float LineHeight(const std::string& fontFile, int size);
  float MeasureWidth(const std::string& fontFile, int size, std::string_view text);
  // Breaks text into lines at '\n' and, with wrapWidth > 0, at spaces (between
  // any two CJK characters, inside a word only when the word alone is wider), so
  // that no line is wider than wrapWidth unless one character is.
  void Layout(const std::string& fontFile, int size, std::string_view text, float wrapWidth,
              float lineSpacing, TextLayout& out);
  // A white picture of one line (glyph coverage in alpha); nullptr for an empty
  // line or a renderer that shows no pixels.
  std::shared_ptr<Texture> LineTexture(Renderer& renderer, const std::string& fontFile, int size,
                                       const std::string& line);

  void SetCacheCapacity(size_t lines) { capacity_ = lines < 1 ? 1 : lines; }
  size_t CachedLines() const { return lru_.size(); }

 private:
  struct FontHandle;
  FontHandle* Font(const std::string& file, int size);
  float RunWidth(FontHandle* primary, FontHandle* fallback, std::string_view text);
  FontHandle* FallbackFor(FontHandle* primary, int size, std::string_view text);
  // The picture of one line not in the cache (fallback: FallbackFor's answer).
  std::shared_ptr<Texture> DrawLine(Renderer& renderer, FontHandle* primary, FontHandle* fallback,
                                    const std::string& line);

  std::string fallbackFile_;
  std::string fallbackRoot_ = "\x01";  // root the fallback was looked up under
  std::map<std::pair<std::string, int>, std::unique_ptr<FontHandle>> fonts_;
  struct CacheEntry {
    std::string key;
    std::shared_ptr<Texture> texture;
  };
  std::list<CacheEntry> lru_;
  std::unordered_map<std::string, std::list<CacheEntry>::iterator> index_;
  size_t capacity_ = 256;
  std::uint64_t cacheRenderer_ = 0;  // Renderer::Id() the cached pictures belong to
  struct Library;  // the font library, started on the first font opened
  std::unique_ptr<Library> library_;
};

}  // namespace engine
