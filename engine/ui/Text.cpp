/*
 * Lays a string out into lines within the node's rectangle and draws each non-empty line as one
 * textured quad. The setters here only store a value and mark the layout dirty; Relayout does the
 * work when Draw, CurrentLayout or ResolvedFontSize next needs it. Draw keeps weak references to
 * the line pictures, indexed like the laid-out lines, so both must change together. The preferred
 * sizes are measured into a layout of their own and leave that cache alone.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"

namespace engine {

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  dirty_ = true;
}

void Text::SetFont(std::string name) {
  if (name == font_) return;
  font_ = std::move(name);
  dirty_ = true;
}

void Text::SetFontSize(int size) {
  size = std::max(1, size);
  if (size == fontSize_) return;
  fontSize_ = size;
  dirty_ = true;
}

void Text::SetWrap(bool on) {
  if (on == wrap_) return;
  wrap_ = on;
  dirty_ = true;
}

void Text::SetLineSpacing(float s) {
  if (s == lineSpacing_) return;
  lineSpacing_ = s;
  dirty_ = true;
}

// Keeps 1 <= minSize_ <= maxSize_, which the search in Relayout relies on. Reversed limits
// collapse onto the smaller one: (40, 10) gives 10 and 10.
void Text::SetBestFit(bool on, int minSize, int maxSize) {
  bestFit_ = on;
  minSize_ = std::max(1, std::min(minSize, maxSize));
  maxSize_ = std::max(minSize_, maxSize);
  dirty_ = true;
}

const std::string& Text::FontFile() {
  World* w = GetWorld();
  Resources* r = w ? w->FindService<Resources>() : nullptr;
  if (!r) {
    // The key is cleared with the answer; otherwise the same Resources coming back would match it
    // and get the empty path.
    fontFile_.clear();
    fontFileFor_ = {};
    return fontFile_;
  }
  // Resolved once per font and resource folder (each frame's relayout check
  // asks for it).
  if (fontFileFor_.font != font_ || fontFileFor_.root != r->Root() || fontFileFor_.resources != r) {
    fontFile_ = r->FontPath(font_);
    fontFileFor_ = {font_, r->Root(), r};
  }
  return fontFile_;
}

void Text::Relayout() {
  Node* n = GetNode();
  const Rect r = n ? n->LocalRect() : Rect{};
  const std::string& file = FontFile();
  // The font file is compared too, because it can change without a setter call, for instance with
  // the resource root.
  if (!dirty_ && r.w == layoutWidth_ && r.h == layoutHeight_ && file == layoutFontFile_) return;
  dirty_ = false;
  // New text may have as many lines as the old, which Draw's size check would not notice, so old
  // pictures are dropped here.
  linePictures_.clear();
  layoutWidth_ = r.w;
  layoutHeight_ = r.h;
  layoutFontFile_ = file;
  World* w = GetWorld();
  if (!w) {
    layout_ = {};
    resolvedSize_ = fontSize_;
    return;
  }
  TextEngine& engine = TextEngine::Of(*w);
  // 0 means no wrapping, so a wrapped text in an empty rectangle still asks for a width of 1.
  const float wrapWidth = wrap_ ? std::max(1.f, r.w) : 0.f;
  if (!bestFit_) {
    resolvedSize_ = fontSize_;
    engine.Layout(file, resolvedSize_, text_, wrapWidth, lineSpacing_, layout_);
    return;
  }
  // The largest size that fits the rectangle; the smallest when none does.
  int lo = minSize_, hi = maxSize_, best = minSize_;
  TextLayout trial;
  // Binary search: with limits 10 to 40 it tries 25, then 33 if that fits or 17 if not. The half
  // unit of slack absorbs rounding.
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    engine.Layout(file, mid, text_, wrapWidth, lineSpacing_, trial);
    if (trial.width <= r.w + 0.5f && trial.height <= r.h + 0.5f) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  resolvedSize_ = best;
  // The last trial may have been a size that failed, so the chosen one is laid out again.
  engine.Layout(file, resolvedSize_, text_, wrapWidth, lineSpacing_, layout_);
}

int Text::ResolvedFontSize() {
  Relayout();
  return resolvedSize_;
}

const TextLayout& Text::CurrentLayout() {
  Relayout();
  return layout_;
}

float Text::PreferredWidth() {
  World* w = GetWorld();
  if (!w) return 0;
  TextLayout l;
  TextEngine::Of(*w).Layout(FontFile(), fontSize_, text_, 0, lineSpacing_, l);
  return l.width;
}

float Text::PreferredHeight() {
  World* w = GetWorld();
  if (!w) return 0;
  const Rect r = GetNode() ? GetNode()->LocalRect() : Rect{};
  TextLayout l;
  TextEngine::Of(*w).Layout(FontFile(), fontSize_, text_, wrap_ ? std::max(1.f, r.w) : 0.f, lineSpacing_, l);
  return l.height;
}

void Text::Draw(DrawContext& ctx) {
  if (text_.empty() || !ctx.renderer.ProducesPixels()) return;
  const Color c = DrawColor(ctx.alpha);
  if (c.a <= 0) return;
  World* w = GetWorld();
  if (!w) return;
  Relayout();
  if (layout_.lines.empty()) return;
  // Glyphs are drawn at the on-screen size (in eighth-octave steps, so that
  // scale animations reuse pictures) to stay crisp under the canvas scale.
  const float det = std::fabs(ctx.world.Determinant());
  float s = det > 1e-8f ? std::sqrt(det) : 1.f;
  // A scale of 1.3 becomes 2^(3/8), about 1.297, so size 28 is drawn at 36 pixels.
  s = std::exp2(std::round(std::log2(s) * 8) / 8);
  const int pixelSize = std::clamp(static_cast<int>(std::lround(resolvedSize_ * s)), 1, 512);
  const float k = static_cast<float>(pixelSize) / static_cast<float>(resolvedSize_);
  if (linePictures_.size() != layout_.lines.size() || linesRenderer_ != ctx.renderer.Id() ||
      linesPixelSize_ != pixelSize) {
    linePictures_.assign(layout_.lines.size(), {});
    linesRenderer_ = ctx.renderer.Id();
    linesPixelSize_ = pixelSize;
  }

  const Rect r = GetNode()->LocalRect();
  // Relies on the order of TextAnchor: LowerCenter is 7, giving row 2 and column 1.
  const int a = static_cast<int>(alignment_);
  const int row = a / 3, col = a % 3;
  float top = r.y + r.h;  // upper
  if (row == 1) top = r.y + r.h * 0.5f + layout_.height * 0.5f;
  if (row == 2) top = r.y + layout_.height;
  const float step = layout_.lineHeight * lineSpacing_;
  Vertex v[4];
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  for (size_t i = 0; i < layout_.lines.size(); ++i, top -= step) {
    const TextLine& line = layout_.lines[i];
    // The loop header still lowers top, so a blank line keeps its height.
    if (line.text.empty()) continue;
    std::shared_ptr<Texture> tex = linePictures_[i].lock();
    if (!tex) {
      tex = TextEngine::Of(*w).LineTexture(ctx.renderer, layoutFontFile_, pixelSize, line.text);
      if (!tex) continue;
      linePictures_[i] = tex;
    }
    // Picture pixels back to node units: at k = 36/28, 72 pixels cover 56 units.
    const float tw = tex->Width() / k, th = tex->Height() / k;
    float x = r.x;
    if (col == 1) x = r.x + (r.w - tw) * 0.5f;
    if (col == 2) x = r.x + r.w - tw;
    x = std::round(x * s) / s;  // whole pixels on screen when unrotated
    const float y0 = top - th;
    v[0] = {ctx.world.Apply({x, y0}), c, {0, 1}};
    v[1] = {ctx.world.Apply({x + tw, y0}), c, {1, 1}};
    v[2] = {ctx.world.Apply({x + tw, top}), c, {1, 0}};
    v[3] = {ctx.world.Apply({x, top}), c, {0, 0}};
    ctx.renderer.DrawTriangles(tex.get(), v, 4, idx, 6);
  }
}

}  // namespace engine
