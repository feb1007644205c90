/*
 * Puts language file texts on a text component, either at the program's call or when the component
 * becomes active, and offers shortcuts for the "UI" group.
 */
#include "shell/localization/LanguageText.h"

#include "engine/core/Node.h"
#include "shell/localization/LanguageService.h"

namespace shell {

engine::Text* LanguageText::Text() {
  if (!lb && GetNode()) lb = GetNode()->GetComponent<engine::Text>();
  return lb;
}

std::string LanguageText::SetText(const std::string& file, const std::string& key,
                                  const std::vector<std::string>& args) {
  File = file;
  Key = key;
  param = args;
  engine::Text* t = Text();
  const std::string current = t ? t->GetText() : std::string();
  // The text now on screen is the fallback, so a missing key leaves the display as it was.
  const std::string s = LanguageService::Instance().GetTextFromFile(file, key, current, args);
  if (t) t->SetText(s);
  // From here on OnEnable returns early, so reactivating the node cannot overwrite this text with
  // the unformatted one.
  issetText = true;
  return s;
}

void LanguageText::OnEnable() {
  if (issetText) return;
  engine::Text* t = Text();
  if (!t || File.empty() || Key.empty()) return;
  t->SetText(LanguageService::Instance().GetTextFromFile(File, Key, t->GetText(), {}));
}

std::string L(const std::string& key, const std::string& fallback) {
  return LanguageService::Instance().GetTextFromFile("UI", key, fallback, {});
}

std::string LF(const std::string& key, const std::vector<std::string>& args, const std::string& fallback) {
  return LanguageService::Instance().GetTextFromFile("UI", key, fallback, args);
}

}  // namespace shell
