#pragma once
// Puts one of the two packaged fonts on a text by its style: MuseoSans700
// takes "Fonts/MuseoSans_700", every other style "Fonts/arialbd". Fonts are
// looked up once and kept for every helper.
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "shell/localization/TextStyle.h"

namespace engine {
class Text;
}

namespace shell {

class TextFontHelper : public engine::Clonable<TextFontHelper> {
 public:
  TextFontHelper() = default;
  explicit TextFontHelper(TextStyle s) : style(s) {}

  void Start() override;
  void Refresh();
  // The cache key and the font resource of a style.
  static std::string FontKey(TextStyle s);
  static std::string FontResource(TextStyle s);

  TextStyle style = TextStyle::DefaultFont;
  static std::map<std::string, std::string> fontDictionary;

 private:
  engine::Text* lb = nullptr;
};

}  // namespace shell
