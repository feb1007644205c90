// Reading the theme catalogue: the record text both ways and what is refused.
#include <gtest/gtest.h>

#include "promo/moregame/MoreGameItem.h"
#include "themes/ThemeConfig.h"

namespace themes {
namespace {

// The second theme's name holds characters that XML must escape and both have a Chinese name, so a
// round trip covers escaping and non-ASCII text. Each Id equals the item's place in the list, as
// the reader demands.
ThemeConfig Sample() {
  ThemeConfig c;
  c.ThemeBgVersion = 4;
  c.ThemeBgName = "themethumbs";
  c.ThemeItemList.push_back({0, "Ocean", "海", "ocean", "thumb_ocean", 0, "cards_ocean"});
  c.ThemeItemList.push_back({1, "Dusk & <Dawn>", "黄昏", "dusk", "thumb_dusk", 250, "cards_dusk"});
  return c;
}

TEST(ThemeConfigText, RoundTripsThroughTheReversedForm) {
  const ThemeConfig c = Sample();
  const std::string packed = PackThemeConfig(c);
  EXPECT_EQ(packed, promo::ReverseText(SerializeThemeConfig(c)));
  // The serialized text ends with a newline, which the reversal brings to the front.
  EXPECT_EQ(packed.front(), '\n') << "the text travels back to front";
  auto back = UnpackThemeConfig(packed);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, c);
  EXPECT_FALSE(UnpackThemeConfig(""));
}

TEST(ThemeConfigText, RefusesWhatCannotBeACatalogue) {
  const std::string good = SerializeThemeConfig(Sample());
  // Fails the test when the text to replace is absent; otherwise a change in the serialized form
  // would leave a case holding the good catalogue unnoticed.
  auto replace = [&](const std::string& what, const std::string& with) {
    std::string s = good;
    const size_t at = s.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    if (at != std::string::npos) s.replace(at, what.size(), with);
    return s;
  };
  struct Case {
    const char* why;
    std::string text;
  };
  const Case cases[] = {
      {"not XML", "<<< garbage"},
      {"another root", "<MoreGameConfig><Version>1</Version></MoreGameConfig>"},
      {"version not a number", replace("<ThemeBgVersion>4<", "<ThemeBgVersion>four<")},
      {"price not a number", replace("<Price>250<", "<Price>2x<")},
      {"negative price", replace("<Price>250<", "<Price>-250<")},
      {"Id other than its place", replace("<Id>1<", "<Id>7<")},
      {"truncated", good.substr(0, good.size() / 2)},
      {"empty", ""},
  };
  // A single bad field refuses the whole catalogue; no partial list comes back.
  for (const Case& k : cases) EXPECT_FALSE(DeserializeThemeConfig(k.text)) << k.why;
  // Unknown elements are skipped and missing ones keep their defaults.
  auto lenient = DeserializeThemeConfig(replace("<ThemeBgName>themethumbs</ThemeBgName>", "<Extra>1</Extra>"));
  ASSERT_TRUE(lenient);
  // The name element was swapped for an unknown one, so the name falls back to empty while both
  // themes are still read.
  EXPECT_EQ(lenient->ThemeBgName, "");
  EXPECT_EQ(lenient->ThemeItemList.size(), 2u);
}

TEST(ThemeConfigText, HasACapOnTheNumberOfThemes) {
  ThemeConfig c;
  // The loop runs to kMaxThemes inclusive and so builds one theme too many; removing the last one
  // lands exactly on the cap, which is still accepted.
  for (int i = 0; i <= ThemeConfig::kMaxThemes; ++i) c.ThemeItemList.push_back({i, "t", "t", "b", "t", 1, "a"});
  EXPECT_FALSE(DeserializeThemeConfig(SerializeThemeConfig(c)));
  c.ThemeItemList.pop_back();
  EXPECT_TRUE(DeserializeThemeConfig(SerializeThemeConfig(c)));
}

}  // namespace
}  // namespace themes
