#pragma once
// The device's language in the form the language folders use ("English",
// "German", simplified Chinese as "Chinese", traditional as "Traditional").
// The system language comes from a provider the shell installs (the engine's
// Device service, which honours --lang); without one the language is English.
#include <functional>
#include <string>

namespace shell {

class DeviceLanguage {
 public:
  static std::string Language();
  // Folder name for an engine language name ("ChineseSimplified" -> "Chinese").
  static std::string FromSystemName(const std::string& systemName);
  // The source of the system language name; an empty function returns to English.
  static void SetSystemLanguageProvider(std::function<std::string()> provider);

 private:
  static std::string language;
  static bool cached;
};

}  // namespace shell
