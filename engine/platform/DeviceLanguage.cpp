// The parts of Device that are the same on every platform: the language the
// game asks for, from the detected locale or the override.
#include "engine/platform/Device.h"
#include "engine/platform/SystemLanguage.h"

namespace engine {

void Device::SetLanguageOverride(const std::string& languageOrLocale) {
  if (languageOrLocale.empty()) {
    languageOverride_.clear();
    return;
  }
  std::string fromLocale = LanguageNameFromLocale(languageOrLocale);
  languageOverride_ = fromLocale != "Unknown" ? fromLocale : languageOrLocale;
}

std::string Device::SystemLanguage() const {
  return languageOverride_.empty() ? detectedLanguage_ : languageOverride_;
}

}  // namespace engine
