// A language's text file and the language list, read from a scratch resource
// folder as the game reads its packaged ones, then looked up and formatted.
// The input's first line is the list ("LocalizationConfig"), the rest the file.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "fuzz/FuzzCheck.h"
#include "shell/localization/LanguageService.h"

namespace fs = std::filesystem;

namespace {

struct Scratch {
  fs::path root;
  Scratch() {
    root = fs::temp_directory_path() / ("quenby-fuzz-lang-" + std::to_string(getpid()));
    fs::create_directories(root / "Localization" / "English");
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

void Write(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  static Scratch scratch;
  const std::string text = fuzz::Text(data, size);
  const size_t cut = text.find('\n');
  const std::string config = cut == std::string::npos ? R"({"Default":"English"})" : text.substr(0, cut);
  const std::string file = cut == std::string::npos ? text : text.substr(cut + 1);
  Write(scratch.root / "LocalizationConfig.json", config);
  Write(scratch.root / "Localization" / "English" / "UI.json", file);

  shell::LanguageService service(scratch.root.string(), "English");
  for (const auto& [group, texts] : service.AllDataByFile)
    for (const auto& [key, value] : texts) {
      FUZZ_CHECK(service.GetTextFromFile(group, key, "", {}) == value);
      FUZZ_CHECK(service.GetStringByKey(key, "") == service.AllKeyDictionary[key]);
      shell::LanguageService::Format(value, {"a", "b"});
    }
  FUZZ_CHECK(service.GetTextFromFile("UI", "no such key", "fallback", {}) == "fallback");
  shell::LanguageService::Format(file, {"x", "{0}", "{{"});
  return 0;
}
