// The text engine's parts that do not depend on the font library: finding the
// world's engine, measuring without a font, line breaking and the cache of
// line pictures. The font library's parts are in TextEngine.cpp (SDL2_ttf) and
// engine/web/text/ (FreeType + HarfBuzz).
#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/render/TextCodePoints.h"
#include "engine/render/TextEngine.h"
#include "engine/resources/Resources.h"

namespace engine {

using text::IsWide;
using text::NextCodePoint;
using text::TrimRight;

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

bool TextEngine::HasFont(const std::string& file, int size) { return Font(file, size) != nullptr; }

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
  // `width` < 0: not measured yet.
  auto push = [&](std::string_view line, float width = -1) {
    line = TrimRight(line);
    TextLine l{std::string(line), width >= 0 ? width : MeasureWidth(fontFile, size, line)};
    out.width = std::max(out.width, l.width);
    out.lines.push_back(std::move(l));
  };
  size_t start = 0;
  while (true) {
    const size_t nl = text.find('\n', start);
    std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    // A paragraph that fits is one line of the width just measured.
    const float whole = wrapWidth <= 0 ? -1 : MeasureWidth(fontFile, size, TrimRight(para));
    if (wrapWidth <= 0 || whole <= wrapWidth) {
      push(para, whole);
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
  std::shared_ptr<Texture> tex = DrawLine(renderer, f, FallbackFor(f, size, line), line);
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
