#pragma once
// One shipped language: its name is the folder under "Localization/".
#include <string>

namespace shell {

struct LanguageInfo {
  std::string Name;

  bool Equals(const LanguageInfo& other) const { return Name == other.Name; }
  friend bool operator==(const LanguageInfo& a, const LanguageInfo& b) { return a.Equals(b); }

  static const LanguageInfo English;
  static const LanguageInfo Chinese;
};

}  // namespace shell
