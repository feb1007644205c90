// What the generated pictures and sounds look and sound like, checked on their pixels and samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "AssetFiles.h"
#include "tools/assetgen/AssetCatalog.h"
#include "tools/assetgen/Generator.h"

namespace quenby::assets {
namespace {

using testing::LoadPng;
using testing::ParseWav;
using testing::Pixels;
using testing::ReadBytes;
using testing::ResourcePath;

const AssetEntry& Entry(const std::string& name) {
  for (const AssetEntry& e : AssetCatalog())
    if (e.name == name) return e;
  static AssetEntry none;
  ADD_FAILURE() << "no entry " << name;
  return none;
}

Pixels Load(const std::string& name) {
  auto px = LoadPng(ResourcePath(Entry(name).path));
  EXPECT_TRUE(px) << name;
  return px ? std::move(*px) : Pixels{};
}

struct InkCount { int red = 0; int dark = 0; int green = 0; int blue = 0; };

// Counts crimson and near-black pixels inside a rectangle of the picture.
InkCount CountInk(const Pixels& p, int x0, int y0, int x1, int y1) {
  InkCount c;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      int r, g, b, a;
      p.At(x, y, r, g, b, a);
      if (a < 200) continue;
      if (r > 120 && g < 70 && b < 90) ++c.red;
      if (r < 70 && g < 70 && b < 70) ++c.dark;
      if (g > r + 50 && g > b + 20) ++c.green;
      if (b > r + 70 && b > g + 40) ++c.blue;
    }
  return c;
}

TEST(AssetArt, CardFacesHaveRoundCornersWarmPaperAndSuitInk) {
  struct Case { const char* name; bool red; };
  const Case cases[] = {{"card_heart1", true}, {"card_spade10", false}, {"bigcard_diamond12", true},
                        {"standard_club7", false}, {"bigcard_club13", false}, {"standard_heart11", true}};
  for (const Case& c : cases) {
    Pixels p = Load(c.name);
    if (!p.surface) continue;
    int r, g, b, a;
    p.At(0, 0, r, g, b, a);
    EXPECT_EQ(a, 0) << c.name << ": the corner is cut round";
    p.At(p.width - 3, p.height / 2 + 7, r, g, b, a);
    EXPECT_EQ(a, 255) << c.name;
    EXPECT_GT(r, 235) << c.name << ": warm white paper";
    EXPECT_GE(r, b) << c.name << ": paper is warm, not blue";
    // The index lives in the top fifth of the card, left and right halves both.
    int band = p.height / 5;
    InkCount left = CountInk(p, 0, 0, p.width / 2, band);
    InkCount right = CountInk(p, p.width / 2, 0, p.width, band);
    if (c.red) {
      EXPECT_GT(left.red, 40) << c.name;
      EXPECT_EQ(left.dark, 0) << c.name;
    } else {
      EXPECT_GT(left.dark, 40) << c.name;
      EXPECT_EQ(left.red, 0) << c.name;
    }
    bool classicCorners = std::string(c.name).rfind("standard", 0) == 0;
    if (!classicCorners) {
      EXPECT_GT(right.red + right.dark, 0.6 * (left.red + left.dark)) << c.name << ": mirrored index";
    }
  }
}

// The four-colour set tells every suit by its colour alone: black spades, red
// hearts, green clubs, blue diamonds, index and pips alike.
TEST(AssetArt, FourColourFacesGiveEachSuitItsOwnInk) {
  const char* suits[] = {"spade", "heart", "club", "diamond"};
  for (int suit = 0; suit < 4; ++suit)
    for (int n : {1, 7, 10, 12}) {
      const std::string name = std::string("fourcolor_") + suits[suit] + std::to_string(n);
      Pixels p = Load(name);
      ASSERT_NE(p.surface, nullptr) << name;
      const InkCount ink = CountInk(p, 0, 0, p.width, p.height);
      const int mine[4] = {ink.dark, ink.red, ink.green, ink.blue};
      for (int other = 0; other < 4; ++other) {
        if (other == suit) EXPECT_GT(mine[other], 200) << name;
        else EXPECT_LT(mine[other], mine[suit] / 20 + 5) << name << " has ink of suit " << other;
      }
    }
}

// Columns overlap so that only the top 20 units of a 95-unit card show: the
// corner index (the hook of J, the tail of Q, both figures of 10) must end in
// that band, and the band must hold it, on every face of the band styles.
TEST(AssetArt, BandIndexEndsInsideTheVisibleTopBand) {
  const char* suits[] = {"spade", "heart", "club", "diamond"};
  for (const char* style : {"card_", "bigcard_", "fourcolor_"})
    for (const char* suit : suits)
      for (int n = 1; n <= 13; ++n) {
        const std::string name = std::string(style) + suit + std::to_string(n);
        Pixels p = Load(name);
        if (!p.surface) continue;
        const int band = static_cast<int>(std::ceil(p.height * 20.0 / 95.0));
        InkCount index = CountInk(p, 0, 0, p.width, band);
        EXPECT_GT(index.red + index.dark + index.green + index.blue, 80) << name << ": the index shows in the band";
        InkCount below = CountInk(p, 3, band, p.width - 3, band + 5);
        EXPECT_EQ(below.red + below.dark + below.green + below.blue, 0)
            << name << ": ink just below the visible band is hidden";
      }
}

TEST(AssetArt, EveryFaceAndEveryBackIsADifferentPicture) {
  std::set<std::string> seen;
  int count = 0;
  for (const AssetEntry& e : AssetCatalog()) {
    if (e.recipe != Recipe::CardFace && e.recipe != Recipe::CardBack) continue;
    auto bytes = ReadBytes(ResourcePath(e.path));
    ASSERT_TRUE(bytes) << e.path;
    // The four-colour set recolours clubs and diamonds only: its spades and
    // hearts are the big faces.
    const bool sameAsBig = e.name.rfind("fourcolor_spade", 0) == 0 || e.name.rfind("fourcolor_heart", 0) == 0;
    if (sameAsBig) continue;
    EXPECT_TRUE(seen.insert(*bytes).second) << e.path << " repeats another picture";
    ++count;
  }
  EXPECT_GE(count, 3 * 52 + 23);
}

TEST(AssetArt, BacksFillTheCardWithTheirOwnColour) {
  std::set<int> hues;
  for (int i = 0; i < kCardBackCount; ++i) {
    Pixels p = Load("bg_cardback_" + std::to_string(i));
    if (!p.surface) continue;
    int r, g, b, a;
    p.At(0, 0, r, g, b, a);
    EXPECT_EQ(a, 0) << i;
    // Point symmetry: a pixel and its half-turn partner are alike.
    double diff = 0;
    int n = 0;
    for (int y = 10; y < p.height / 2; y += 7)
      for (int x = 10; x < p.width - 10; x += 7) {
        int r2, g2, b2, a2;
        p.At(x, y, r, g, b, a);
        p.At(p.width - 1 - x, p.height - 1 - y, r2, g2, b2, a2);
        diff += std::abs(r - r2) + std::abs(g - g2) + std::abs(b - b2);
        ++n;
      }
    EXPECT_LT(diff / n, 30) << "back " << i << " does not read the same turned round";
    // The colour half way between centre and edge, quantised, tells the colourways apart.
    p.At(p.width / 4, p.height / 3, r, g, b, a);
    hues.insert((r / 32) * 64 + (g / 32) * 8 + b / 32);
  }
  EXPECT_GE(hues.size(), 12u) << "backs need distinct colourways";
}

TEST(AssetArt, FeltIsLightAndNeutralForTinting) {
  Pixels p = Load("background_0");
  if (!p.surface) return;
  int r, g, b, a;
  p.At(p.width / 2, p.height / 2, r, g, b, a);
  EXPECT_EQ(r, g);
  EXPECT_EQ(g, b);
  EXPECT_GT(r, 210);
  p.At(2, 2, r, g, b, a);
  EXPECT_GT(r, 150) << "the vignette stays gentle";
}

TEST(AssetArt, HintGlowIsClearInsideAndGoldAroundTheCard) {
  for (const char* name : {"cardEffect", "cardEffect_empty"}) {
    Pixels p = Load(name);
    if (!p.surface) continue;
    int r, g, b, a;
    p.At(p.width / 2, p.height / 2, r, g, b, a);
    EXPECT_EQ(a, 0) << name << ": the card shows through";
    int margin = (p.width - CardFacePixels(1).width) / 2;
    p.At(margin, p.height / 2, r, g, b, a);
    EXPECT_GT(a, 100) << name;
    EXPECT_GT(r, b + 60) << name << ": gold";
    p.At(0, p.height / 2, r, g, b, a);
    EXPECT_LT(a, 20) << name << ": fades out before the picture edge";
  }
}

TEST(AssetArt, DrawingIsRepeatable) {
  for (const char* name : {"card_diamond9", "bigcard_spade13", "bg_cardback_7", "cup3"}) {
    std::string first = RenderPictureBytes(Entry(name));
    ASSERT_FALSE(first.empty()) << name;
    EXPECT_EQ(first, RenderPictureBytes(Entry(name))) << name;
    EXPECT_EQ(first, ReadBytes(ResourcePath(Entry(name).path)).value_or("")) << name << " on disk is stale";
  }
}

TEST(AssetArt, SoundsAreEquallyLoudAndDistinct) {
  std::vector<double> loudness;
  std::set<std::string> seen;
  for (const AssetEntry& e : AssetCatalog()) {
    if (e.kind != AssetKind::Sound || e.name == "button_click") continue;  // the click is never heard
    auto bytes = ReadBytes(ResourcePath(e.path));
    ASSERT_TRUE(bytes) << e.path;
    auto clip = ParseWav(*bytes);
    ASSERT_TRUE(clip) << e.path;
    loudness.push_back(clip->Loudness());
    EXPECT_TRUE(seen.insert(*bytes).second) << e.path << " repeats another clip";
    int peak = 0;
    for (int16_t s : clip->samples) peak = std::max(peak, std::abs(int(s)));
    EXPECT_LT(peak, 32000) << e.path << " clips";
  }
  ASSERT_FALSE(loudness.empty());
  auto [lo, hi] = std::minmax_element(loudness.begin(), loudness.end());
  EXPECT_GT(*lo, 0.03);
  EXPECT_LT(20 * std::log10(*hi / *lo), 3.0) << "loudness spread in dB";
}

}  // namespace
}  // namespace quenby::assets
