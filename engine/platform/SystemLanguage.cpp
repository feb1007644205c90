/*
 * Turns a locale such as "fr_FR.UTF-8" into the language name the game uses. The text is cut at
 * the encoding or variant, lower-cased and split at its separators; the first part is then looked
 * up in a table. Chinese is decided earlier, since its name depends on script and region.
 */
#include "engine/platform/SystemLanguage.h"

#include <cctype>
#include <cstring>

namespace engine {
namespace {

struct LanguageCode {
  const char* code;  // ISO 639-1 (or -2 where there is no two-letter code)
  const char* name;
};

// Codes must be lower case, as they are compared with lower-cased input. Several codes may share a
// name: "iw" and "he" both give Hebrew. A language not listed here ends as "Unknown".
constexpr LanguageCode kLanguages[] = {
    {"af", "Afrikaans"},  {"ar", "Arabic"},     {"eu", "Basque"},      {"be", "Belarusian"},
    {"bg", "Bulgarian"},  {"ca", "Catalan"},    {"cs", "Czech"},       {"da", "Danish"},
    {"nl", "Dutch"},      {"en", "English"},    {"et", "Estonian"},    {"fo", "Faroese"},
    {"fi", "Finnish"},    {"fr", "French"},     {"de", "German"},      {"el", "Greek"},
    {"he", "Hebrew"},     {"iw", "Hebrew"},     {"hu", "Hungarian"},   {"is", "Icelandic"},
    {"id", "Indonesian"}, {"in", "Indonesian"}, {"it", "Italian"},     {"ja", "Japanese"},
    {"ko", "Korean"},     {"lv", "Latvian"},    {"lt", "Lithuanian"},  {"no", "Norwegian"},
    {"nb", "Norwegian"},  {"nn", "Norwegian"},  {"pl", "Polish"},      {"pt", "Portuguese"},
    {"ro", "Romanian"},   {"ru", "Russian"},    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"},
    {"bs", "SerboCroatian"}, {"sh", "SerboCroatian"}, {"sk", "Slovak"}, {"sl", "Slovenian"},
    {"es", "Spanish"},    {"sv", "Swedish"},    {"th", "Thai"},        {"tr", "Turkish"},
    {"uk", "Ukrainian"},  {"vi", "Vietnamese"}, {"hi", "Hindi"},
};

// The cast to unsigned char is needed because std::tolower is undefined for negative values.
std::string Lower(const std::string& s) {
  std::string out;
  for (char c : s) out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return out;
}

}  // namespace

std::string LanguageNameFromLocale(const std::string& locale) {
  // "zh_TW.UTF-8@variant" -> parts "zh", "tw"
  std::string s = Lower(locale.substr(0, locale.find_first_of(".@")));
  // With one separator, "zh_TW" and "zh-TW" are read alike.
  for (char& c : s)
    if (c == '_') c = '-';
  std::string language = s.substr(0, s.find('-'));
  // "C" and "POSIX" are the system's neutral locales and name no language; "C.UTF-8" also arrives
  // here as "c".
  if (language.empty() || language == "c" || language == "posix") return "Unknown";
  if (language == "zh") {
    // Skips "zh-", so "zh-hant-tw" leaves "hant-tw"; a bare "zh" leaves nothing.
    std::string rest = s.size() > 3 ? s.substr(3) : "";
    // Finds a part only as a whole piece between hyphens or ends, so "tw" matches in "hant-tw" but
    // not in "twx". After a partial match the search goes on behind it.
    auto has = [&](const char* part) {
      size_t at = 0;
      const size_t n = std::strlen(part);
      while ((at = rest.find(part, at)) != std::string::npos) {
        bool startOk = at == 0 || rest[at - 1] == '-';
        bool endOk = at + n == rest.size() || rest[at + n] == '-';
        if (startOk && endOk) return true;
        at += n;
      }
      return false;
    };
    // The script is tested before the region, so "zh-hans-hk" is simplified although "hk" alone
    // means traditional. With neither, simplified is the default.
    if (has("hans")) return "ChineseSimplified";
    if (has("hant") || has("tw") || has("hk") || has("mo")) return "ChineseTraditional";
    return "ChineseSimplified";
  }
  for (const auto& l : kLanguages)
    if (language == l.code) return l.name;
  return "Unknown";
}

}  // namespace engine
