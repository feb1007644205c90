#pragma once
// Language names of the engine's system-language list ("English",
// "ChineseSimplified", "ChineseTraditional", "French", ... and "Unknown"),
// derived from a locale such as "zh_CN.UTF-8", "zh-Hant-TW", "pt-BR" or "de".
#include <string>

namespace engine {

std::string LanguageNameFromLocale(const std::string& locale);

}  // namespace engine
