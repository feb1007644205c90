// The generated resource tree holds every name the program loads, in the form it loads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "AssetFiles.h"
#include "tools/assetgen/AssetCatalog.h"

namespace quenby::assets {
namespace {

using testing::ParseWav;
using testing::ReadBytes;
using testing::ReadPngSize;
using testing::ResourcePath;

// Duplicate paths collapse in the set, which is what lets the catalogue test find them by
// comparing sizes.
std::set<std::string> CatalogPaths() {
  std::set<std::string> paths;
  for (const AssetEntry& e : AssetCatalog()) paths.insert(e.path);
  return paths;
}

// The names the game asks for, written out here the way the game forms them,
// so a change to the catalogue that drops or renames one fails.
std::vector<std::string> NamesTheProgramLoads() {
  std::vector<std::string> names;
  const char* heads[4] = {"card", "bigcard", "standard", "fourcolor"};
  const char* folders[4] = {"Textures/GameScreen/Card", "Textures/GameScreen/GamePage_Verandole",
                            "Textures/GameScreen/StandCard", "Textures/GameScreen/FourColorCard"};
  const char* suits[4] = {"spade", "heart", "club", "diamond"};
  // Gives 4 * 4 * 13 = 208 faces. The index k pairs a folder with its file prefix, so both arrays
  // must keep the same order: k = 1 with heart and 13 gives
  // Textures/GameScreen/GamePage_Verandole/bigcard_heart13.png.
  for (int k = 0; k < 4; ++k)
    for (const char* suit : suits)
      for (int n = 1; n <= 13; ++n)
        names.push_back(std::string(folders[k]) + "/" + heads[k] + "_" + suit + std::to_string(n) + ".png");
  // The last back is number 22, so there are 23 of them.
  for (int i = 0; i <= 22; ++i)
    names.push_back("Textures/GameScreen/GamePage_Verandole/bg_cardback_" + std::to_string(i) + ".png");
  names.push_back("Textures/GameScreen/background_0.png");
  names.push_back("Textures/GameScreen/background_5.png");
  names.push_back("Textures/GameScreen/background_5_h.png");
  names.push_back("Textures/GameScreen/GamePage_Verandole/cardEffect.png");
  names.push_back("Textures/GameScreen/GamePage_Verandole/cardEffect_empty.png");
  for (int i = 0; i <= 3; ++i) names.push_back("Textures/DailyChallenge/cup" + std::to_string(i) + ".png");
  for (const char* n : {"bg_cup_red", "bg_cup_grey", "bg_month_green", "bg_month_blue"})
    names.push_back(std::string("Textures/DailyChallenge/") + n + ".png");
  for (const char* n : {"btn_on", "btn_off", "btn_left_blue", "btn_left_white", "btn_middle_blue",
                        "btn_middle_white", "btn_right_blue", "btn_right_white"})
    names.push_back(std::string("Textures/Setting/") + n + ".png");
  names.push_back("Textures/GameOver/btn_blue.png");
  for (const char* s : {"deal", "miniDeal", "put", "flingcard1", "error", "undo", "hint", "collect", "win",
                        "lost", "fireboom", "addcoins", "unlock", "button_click", "crown_drop"})
    names.push_back(std::string("Sounds/") + s + ".wav");
  names.push_back("Fonts/arialbd.ttf");
  // Not a font but a small text file that names one; FontAliasesNameACopiedFont checks its
  // content.
  names.push_back("Fonts/MuseoSans_700.alias");
  return names;
}

TEST(AssetTree, CatalogHoldsEveryNameTheProgramLoads) {
  std::set<std::string> paths = CatalogPaths();
  // Checked one way only: a catalogue entry missing from the list above does not fail here.
  for (const std::string& name : NamesTheProgramLoads()) EXPECT_TRUE(paths.count(name)) << name;
  EXPECT_EQ(paths.size(), AssetCatalog().size()) << "two entries share a path";
}

TEST(AssetTree, EveryPictureIsAPngOfItsCatalogSize) {
  for (const AssetEntry& e : AssetCatalog()) {
    if (e.kind != AssetKind::Picture) continue;
    auto bytes = ReadBytes(ResourcePath(e.path));
    ASSERT_TRUE(bytes) << "missing " << e.path;
    auto size = ReadPngSize(*bytes);
    // A fatal check, because the size is dereferenced next; the first bad picture ends the test,
    // while a wrong size is only recorded and the loop goes on.
    ASSERT_TRUE(size) << e.path << " is not a PNG";
    EXPECT_EQ(size->width, e.width) << e.path;
    EXPECT_EQ(size->height, e.height) << e.path;
  }
}

TEST(AssetTree, CardPicturesHaveTheirLayoutSizeAtTwoPixelsPerUnit) {
  struct Case { const char* path; int w; int h; };
  // Sizes in layout units, written out here instead of taken from the catalogue. A wrong size in
  // the catalogue itself would pass the test above, as picture and entry would agree, but fails
  // here.
  const Case cases[] = {
      {"Textures/GameScreen/Card/card_spade1.png", 92, 132},
      {"Textures/GameScreen/StandCard/standard_club12.png", 92, 132},
      {"Textures/GameScreen/GamePage_Verandole/bigcard_heart13.png", 92, 132},
      {"Textures/GameScreen/GamePage_Verandole/bg_cardback_22.png", 92, 132},
  };
  for (const Case& c : cases) {
    // A missing file becomes an empty string, which ReadPngSize refuses for being under 24 bytes,
    // so it fails at the same check as a broken PNG.
    auto size = ReadPngSize(ReadBytes(ResourcePath(c.path)).value_or(""));
    ASSERT_TRUE(size) << c.path;
    EXPECT_EQ(size->width, c.w * kPixelsPerUnit) << c.path;
    EXPECT_EQ(size->height, c.h * kPixelsPerUnit) << c.path;
  }
}

TEST(AssetTree, EverySoundIsShortMonoPcm) {
  for (const AssetEntry& e : AssetCatalog()) {
    if (e.kind != AssetKind::Sound) continue;
    auto bytes = ReadBytes(ResourcePath(e.path));
    ASSERT_TRUE(bytes) << "missing " << e.path;
    auto clip = ParseWav(*bytes);
    ASSERT_TRUE(clip) << e.path << " has a broken header";
    // Format 1 is uncompressed PCM. ParseWav checks the layout but only copies these four fields
    // out, so their values are tested here.
    EXPECT_EQ(clip->format, 1) << e.path;
    EXPECT_EQ(clip->channels, 1) << e.path;
    EXPECT_EQ(clip->sampleRate, 44100) << e.path;
    EXPECT_EQ(clip->bitsPerSample, 16) << e.path;
    // More than 882 samples at 44100 Hz. Seconds does not divide by the channel count, so it is
    // the true duration only for the mono clips required above.
    EXPECT_GT(clip->Seconds(), 0.02) << e.path;
    // The catalogue's length is an upper limit, and a clip may be shorter.
    EXPECT_LE(clip->Seconds(), e.seconds) << e.path;
  }
}

TEST(AssetTree, FontsAreCopiedFontFiles) {
  for (const AssetEntry& e : AssetCatalog()) {
    // An alias has the font kind too, but its file is text and would fail the size and signature
    // checks.
    if (e.kind != AssetKind::Font || e.recipe == Recipe::FontAlias) continue;
    auto bytes = ReadBytes(ResourcePath(e.path));
    ASSERT_TRUE(bytes) << "missing " << e.path;
    // Fatal also because the comparisons below read the first four bytes.
    ASSERT_GT(bytes->size(), 10000u) << e.path;
    // Compared as raw bytes, since the TrueType signature contains zeros that would end a C string
    // early.
    bool trueType = std::memcmp(bytes->data(), "\x00\x01\x00\x00", 4) == 0;
    bool collection = std::memcmp(bytes->data(), "ttcf", 4) == 0;
    EXPECT_TRUE(trueType || collection) << e.path;
  }
}

TEST(AssetTree, FontAliasesNameACopiedFont) {
  int aliases = 0;
  for (const AssetEntry& e : AssetCatalog()) {
    if (e.recipe != Recipe::FontAlias) continue;
    ++aliases;
    auto text = ReadBytes(ResourcePath(e.path));
    ASSERT_TRUE(text) << "missing " << e.path;
    // The whole file is the name and one newline; extra spaces or a second line fail.
    EXPECT_EQ(*text, e.alias + "\n") << e.path;
    const auto& all = AssetCatalog();
    // The target must itself be a copied font, so an alias that names another alias is refused.
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const AssetEntry& f) {
      return f.recipe == Recipe::FontCopy && f.name == e.alias;
    })) << e.path << " names " << e.alias;
  }
  // Without the count, a catalogue with no alias would pass, as the loop would check nothing.
  // Adding an alias means raising this number.
  EXPECT_EQ(aliases, 1);
}

TEST(AssetTree, ManifestOnDiskIsTheCatalog) {
  auto text = ReadBytes(ResourcePath("asset_manifest.txt"));
  ASSERT_TRUE(text);
  // Compared byte for byte, so changing the catalogue in a way that alters its manifest text fails
  // here until the file on disk is written again.
  EXPECT_EQ(*text, ManifestText());
}

}  // namespace
}  // namespace quenby::assets
