#pragma once
// The theme catalogue: one downloadable theme (background pair, card bundle,
// thumbnail, price) and the catalogue document that lists them. The document
// is the record serialiser's XML (root ThemeConfig, the list as
// ThemeItemList/ThemeItem); the server sends it, and the data folder keeps it,
// with its characters in reverse order.
//
// The reader is a plain function of the text so that it can be fed anything:
// text that is not well-formed XML, has another root, a number that does not
// parse, a negative price, an Id other than the entry's position or more than
// kMaxThemes entries gives none (logged). Names are kept as they are; whoever
// turns one into a file checks it (ThemeFiles).
#include <optional>
#include <string>
#include <vector>

namespace themes {

struct ThemeItem {
  int Id = 0;
  std::string NameEN;
  std::string NameCN;
  std::string BgIndex;
  std::string Thumb;
  int Price = 0;
  std::string ABName;
  friend bool operator==(const ThemeItem&, const ThemeItem&) = default;
};

struct ThemeConfig {
  static constexpr int kMaxThemes = 256;

  int ThemeBgVersion = 0;
  std::string ThemeBgName;
  std::vector<ThemeItem> ThemeItemList;
  friend bool operator==(const ThemeConfig&, const ThemeConfig&) = default;
};

std::string SerializeThemeConfig(const ThemeConfig& config);
std::optional<ThemeConfig> DeserializeThemeConfig(const std::string& xml);

// The stored or received form (characters reversed) to the catalogue, and the
// catalogue to that form. An empty text gives none.
std::optional<ThemeConfig> UnpackThemeConfig(const std::string& reversed);
std::string PackThemeConfig(const ThemeConfig& config);

}  // namespace themes
