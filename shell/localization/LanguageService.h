#pragma once
// Localised texts by file (group id) and key. The service reads the list of
// shipped languages ("LocalizationConfig"), picks the device language or the
// default, loads every file of "Localization/<language>/" and answers lookups
// with positional arguments ("{0}", "{1}", a doubled brace for a brace).
// Lookups never fail: a missing file, key or language answers the caller's
// fallback and logs a warning.
//
//   auto& lang = shell::LanguageService::Instance();
//   lang.GetTextFromFile("UI", "Win.New");
//   lang.GetTextFromFile("UI", "Play.HintDesc", "", {"2", "7"});
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shell/localization/LanguageInfo.h"

namespace shell {

class LanguageService {
 public:
  // Reads the files below `resourceRoot` (the packaged resources folder) for
  // the device language `deviceLanguage` (a folder name, DeviceLanguage form).
  LanguageService(std::string resourceRoot, const std::string& deviceLanguage);

  // The run's service, built on first use from the root set with SetResourceRoot
  // and DeviceLanguage::Language().
  static LanguageService& Instance();
  static bool HasInstance();
  // Drops the service; the next Instance() reads everything again.
  static void RefreshLanguage();
  static void SetResourceRoot(std::string root);
  static const std::string& ResourceRoot();

  std::string GetTextFromFile(const std::string& groupId, const std::string& key) const;
  std::string GetTextFromFile(const std::string& groupId, const std::string& key, const std::string& fallback,
                              const std::vector<std::string>& args) const;
  std::string GetStringByKey(const std::string& key, const std::string& fallback) const;
  bool HasLanguage(const LanguageInfo& language) const;

  const LanguageInfo& Language() const { return Language_; }
  void SetLanguage(const LanguageInfo& language);

  // Replaces "{n}" by args[n]; "{{" and "}}" are braces. A placeholder beyond
  // the arguments (or a malformed one) leaves the text as it was given.
  static std::string Format(const std::string& pattern, const std::vector<std::string>& args);

  std::vector<LanguageInfo> Languages;
  std::vector<std::string> LanguageNames;
  std::vector<std::string> FileName;
  std::map<std::string, std::map<std::string, std::string>> AllDataByFile;
  std::map<std::string, std::string> AllKeyDictionary;

 private:
  void LoadConfig(const std::string& deviceLanguage);
  void LoadFiles();
  bool LoadFile(const std::string& path, const std::string& group);

  std::string root_;
  LanguageInfo Language_ = LanguageInfo::English;
};

}  // namespace shell
