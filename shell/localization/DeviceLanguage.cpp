/*
 * Maps system language names to folder names and remembers the first one read. If that was
 * "German" and the provider later says "French", the answer stays "German", but a later Chinese
 * form is returned at once.
 */
#include "shell/localization/DeviceLanguage.h"

namespace shell {

namespace {
std::function<std::string()>& Provider() {
  // Created on first use, so it is ready even for calls made during static initialisation.
  static std::function<std::string()> provider;
  return provider;
}
std::string SystemName() { return Provider() ? Provider()() : std::string("English"); }
}  // namespace

std::string DeviceLanguage::language;
bool DeviceLanguage::cached = false;

std::string DeviceLanguage::FromSystemName(const std::string& systemName) {
  if (systemName == "ChineseSimplified" || systemName == "Chinese") return "Chinese";
  if (systemName == "ChineseTraditional" || systemName == "Traditional") return "Traditional";
  if (systemName.empty()) return "Unknown";
  return systemName;
}

std::string DeviceLanguage::Language() {
  const std::string now = SystemName();
  if (!cached) {
    language = FromSystemName(now);
    cached = true;
  }
  // The two Chinese forms are decided on every call; other names stay as first read.
  const std::string mapped = FromSystemName(now);
  if (mapped == "Chinese" || mapped == "Traditional") return mapped;
  return language;
}

void DeviceLanguage::SetSystemLanguageProvider(std::function<std::string()> provider) {
  Provider() = std::move(provider);
  // Forgets the old provider's answer, so the next Language call reads afresh.
  cached = false;
  language.clear();
}

}  // namespace shell
