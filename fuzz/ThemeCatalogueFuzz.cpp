// The theme catalogue as the server sends it and the data folder keeps it
// (characters reversed), and as plain XML: what is read writes back to a text
// that reads to the same catalogue.
#include "fuzz/FuzzCheck.h"
#include "themes/ThemeConfig.h"

namespace {

void Check(const std::optional<themes::ThemeConfig>& config) {
  if (!config) return;
  FUZZ_CHECK(static_cast<int>(config->ThemeItemList.size()) <= themes::ThemeConfig::kMaxThemes);
  const std::string packed = themes::PackThemeConfig(*config);
  const auto unpacked = themes::UnpackThemeConfig(packed);
  FUZZ_CHECK(unpacked.has_value());
  FUZZ_CHECK(*unpacked == *config);
  const auto plain = themes::DeserializeThemeConfig(themes::SerializeThemeConfig(*config));
  FUZZ_CHECK(plain.has_value());
  FUZZ_CHECK(*plain == *config);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::string text = fuzz::Text(data, size);
  Check(themes::UnpackThemeConfig(text));
  Check(themes::DeserializeThemeConfig(text));
  return 0;
}
