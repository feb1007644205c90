#pragma once
// A text: a UTF-8 string drawn in the node's rectangle with a packaged font
// (resource name such as "Fonts/arialbd"), size, colour, alignment, wrapping in
// the rectangle's width, line spacing and optional best fit (the largest size
// between the limits that fits the rectangle). Characters the font lacks come
// from the CJK fallback font.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/TextEngine.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

class Text : public Clonable<Text, Graphic> {
 public:
  Text() = default;
  explicit Text(std::string text) : text_(std::move(text)) {}

  const std::string& GetText() const { return text_; }
  void SetText(std::string text);
  // Font resource name ("Fonts/arialbd", "Fonts/MuseoSans_700").
  const std::string& Font() const { return font_; }
  void SetFont(std::string name);
  int FontSize() const { return fontSize_; }
  void SetFontSize(int size);
  TextAnchor Alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a) { alignment_ = a; }
  // Wrap lines in the rectangle's width (otherwise lines overflow sideways).
  bool Wrap() const { return wrap_; }
  void SetWrap(bool on);
  // Multiplier of the line advance (1 = the font's line height).
  float LineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float s);
  bool BestFit() const { return bestFit_; }
  void SetBestFit(bool on, int minSize = 10, int maxSize = 40);
  int BestFitMinSize() const { return minSize_; }
  int BestFitMaxSize() const { return maxSize_; }

  // Size needed by the text at its font size: the widest line without
  // wrapping, and the height of all lines when wrapped in the current width.
  float PreferredWidth();
  float PreferredHeight();
  // The size actually drawn (best fit applied) and the lines at that size.
  int ResolvedFontSize();
  const TextLayout& CurrentLayout();

  void Draw(DrawContext& ctx) override;

 private:
  const std::string& FontFile();
  void Relayout();

  std::string text_;
  std::string font_ = "Fonts/arialbd";
  int fontSize_ = 28;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool wrap_ = true;
  float lineSpacing_ = 1;
  bool bestFit_ = false;
  int minSize_ = 10, maxSize_ = 40;

  // Layout cache, redone when text, font, size, width or settings change.
  TextLayout layout_;
  int resolvedSize_ = 0;
  float layoutWidth_ = -1, layoutHeight_ = -1;
  std::string layoutFontFile_;
  bool dirty_ = true;
  // FontFile's answer and what it was worked out for.
  std::string fontFile_;
  struct {
    std::string font, root;
    const void* resources = nullptr;
  } fontFileFor_;
  // The pictures of the laid-out lines as last drawn, for the renderer and
  // pixel size they were drawn with (looking each line up in the text
  // engine's cache every frame hashed its whole text). Weak: the engine's
  // cache decides how long a picture lives.
  std::vector<std::weak_ptr<Texture>> linePictures_;
  std::uint64_t linesRenderer_ = 0;
  int linesPixelSize_ = 0;
};

}  // namespace engine
