#pragma once
// A text that fills itself from a language file and key when it becomes
// active, unless the program has set it with SetText. Placeholders in a text
// shown this way stay as they are.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace shell {

class LanguageService;

class LanguageText : public engine::Clonable<LanguageText> {
 public:
  LanguageText() = default;
  LanguageText(std::string file, std::string key) : File(std::move(file)), Key(std::move(key)) {}

  std::string SetText(const std::string& file, const std::string& key, const std::vector<std::string>& args = {});
  engine::Text* Text();

  void OnEnable() override;

  std::string File;
  bool issetText = false;
  std::string Key;
  std::vector<std::string> param;

 private:
  engine::Text* lb = nullptr;
};

// The "UI" text of `key` (no arguments), or `fallback`.
std::string L(const std::string& key, const std::string& fallback = "");
// The "UI" text of `key` with its placeholders filled.
std::string LF(const std::string& key, const std::vector<std::string>& args, const std::string& fallback = "");

}  // namespace shell
