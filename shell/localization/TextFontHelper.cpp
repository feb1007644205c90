/*
 * Maps a text style to a font resource through a table shared by all helpers and sets that font on
 * the node's text.
 */
#include "shell/localization/TextFontHelper.h"

#include "engine/core/Node.h"
#include "engine/ui/Text.h"

namespace shell {

std::map<std::string, std::string> TextFontHelper::fontDictionary;

std::string TextFontHelper::FontKey(TextStyle s) {
  return s == TextStyle::MuseoSans700 ? "Fonts/MuseoSans700" : "Fonts/arialbd";
}

std::string TextFontHelper::FontResource(TextStyle s) {
  return s == TextStyle::MuseoSans700 ? "Fonts/MuseoSans_700" : "Fonts/arialbd";
}

void TextFontHelper::Start() {
  if (!lb && GetNode()) lb = GetNode()->GetComponent<engine::Text>();
  Refresh();
}

void TextFontHelper::Refresh() {
  if (!lb && GetNode()) lb = GetNode()->GetComponent<engine::Text>();
  const std::string key = FontKey(style);
  auto it = fontDictionary.find(key);
  // The first use of a key stores its resource: MuseoSans700 files "Fonts/MuseoSans_700" under
  // "Fonts/MuseoSans700". A style changed later shows only after another Refresh.
  if (it == fontDictionary.end()) it = fontDictionary.emplace(key, FontResource(style)).first;
  if (lb) lb->SetFont(it->second);
}

}  // namespace shell
