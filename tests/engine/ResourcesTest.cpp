/*
 * Checks how Resources turns paths and bare names into sprites, texts, fonts, clips and bytes, and
 * how Templates builds node trees from registered functions. The fixture tests write small files
 * into a temporary folder and then query a Resources rooted there, so a file has to exist before
 * the lookup that needs it. Failed lookups show up as null or empty results and as warnings in
 * Log, whose counter is shared by the process and is therefore compared with a count taken just
 * before. The later tests use the packaged folder, a folder with a manifest, and a World without
 * resources.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/NullRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "RenderTestSupport.h"

namespace engine {
namespace {

using testing::TempDir;

// The order of the members matters: res is built from dir.Path(), so dir has to be constructed
// first, and being declared first it also outlives res.
struct ResourcesFixture : ::testing::Test {
  TempDir dir;
  Resources res{dir.Path()};
};

TEST_F(ResourcesFixture, SpritesByPathAreCachedAndSized) {
  dir.Png("Textures/GameScreen/Card/card_heart13.png", 66, 95);
  dir.Png("Textures/GameScreen/background_0.jpg.png", 4, 4);  // not the .jpg it looks like
  SpritePtr a = res.GetSprite("Textures/GameScreen/Card/card_heart13");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->Name(), "card_heart13");
  EXPECT_EQ(a->NativeSize(), Vec2(66, 95));
  // Compares the pointers, so the second lookup has to return the very same object, not an equal
  // copy.
  EXPECT_EQ(res.GetSprite("Textures/GameScreen/Card/card_heart13"), a) << "one sprite per path";
  // Decoding happens at the first draw, once per renderer.
  NullRenderer r;
  // The size of 66 by 95 was already reported above, so it is known without decoding the pixels.
  EXPECT_FALSE(a->IsLoaded());
  ASSERT_NE(a->GetTexture(r), nullptr);
  EXPECT_EQ(a->GetTexture(r)->Width(), 66);
  EXPECT_EQ(r.TexturesLoaded(), 1);
  // A second renderer (an offscreen screenshot) gets its own texture, and
  // taking turns decodes nothing again.
  NullRenderer shots;
  // If the sprite kept one texture for whichever renderer came last, each turn would decode again
  // and the counts would end at 4 and 3 instead of 1 and 1.
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(a->GetTexture(shots), nullptr);
    ASSERT_NE(a->GetTexture(r), nullptr);
  }
  EXPECT_EQ(r.TexturesLoaded(), 1);
  EXPECT_EQ(shots.TexturesLoaded(), 1);
  // A renderer made after another one died never sees the dead one's texture,
  // even at the same address.
  for (int i = 0; i < 3; ++i) {
    // Each round destroys its renderer at the closing brace, so the next allocation may land at
    // the same address. A cache that compared addresses alone would then return a dead texture and
    // leave the count at 0.
    auto fresh = std::make_unique<NullRenderer>();
    ASSERT_NE(a->GetTexture(*fresh), nullptr);
    EXPECT_EQ(fresh->TexturesLoaded(), 1);
  }
}

TEST_F(ResourcesFixture, SliceBordersComeFromTheFolderFile) {
  dir.Png("Textures/Common/panel_bg.png", 64, 64);
  dir.Png("Textures/Common/icon.png", 16, 16);
  // The four numbers are left, bottom, right, top. The entry with two numbers must not spoil the
  // valid one beside it, and icon, which has no entry, gets no border.
  dir.Write("Textures/Common/sprite_borders.json", R"({"panel_bg": [20, 18, 22, 24], "bad": [1, 2]})");
  SpritePtr panel = res.GetSprite("Textures/Common/panel_bg");
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->Border().left, 20);
  EXPECT_EQ(panel->Border().bottom, 18);
  EXPECT_EQ(panel->Border().right, 22);
  EXPECT_EQ(panel->Border().top, 24);
  EXPECT_FALSE(res.GetSprite("Textures/Common/icon")->Border().Any());
  // A damaged file gives no borders and a warning, not a failure.
  dir.Png("Textures/Other/x.png", 8, 8);
  dir.Write("Textures/Other/sprite_borders.json", "{not json");
  const int before = Log::Count(LogLevel::Warning);
  ASSERT_TRUE(res.GetSprite("Textures/Other/x"));
  EXPECT_EQ(Log::Count(LogLevel::Warning), before + 1);
}

TEST_F(ResourcesFixture, MissingResourcesGiveNullAndWarnOncePerPath) {
  const int before = Log::Count(LogLevel::Warning);
  EXPECT_EQ(res.GetSprite("Textures/Nope/none"), nullptr);
  EXPECT_EQ(res.GetSprite("Textures/Nope/none"), nullptr);
  EXPECT_EQ(Log::Count(LogLevel::Warning), before + 1);
  // The warning has to name the path that was asked for.
  EXPECT_NE(Log::LastMessage().find("Textures/Nope/none"), std::string::npos);
  EXPECT_FALSE(res.LoadText("Data/9/9").has_value());
  EXPECT_TRUE(res.FontPath("Fonts/none").empty());
  EXPECT_TRUE(res.AudioClipPath("nothing").empty());
  // One warning from the sprite plus one each from the text, the font and the clip makes 4.
  EXPECT_EQ(Log::Count(LogLevel::Warning), before + 4);
  // Paths that climb out of the resource folder are never read.
  dir.Write("secret.txt", "x");
  // The root of this Resources is one level below the folder that holds secret.txt, so "../secret"
  // points outside it.
  Resources inner{dir.File("inner")};
  EXPECT_FALSE(inner.LoadText("../secret").has_value());
  EXPECT_FALSE(inner.LoadText("/etc/hostname").has_value());
}

TEST_F(ResourcesFixture, SpriteDirectoriesListOnceAndNeverReloadOnMiss) {
  dir.Png("Textures/Setting/btn_on.png", 8, 4);
  dir.Png("Textures/Setting/btn_off.png", 8, 4);
  res.RegisterSpriteDirectory("Setting", "Textures/Setting");
  // An empty name, an empty key and an unregistered key all give null.
  EXPECT_EQ(res.GetSpriteByName("Setting", ""), nullptr);
  EXPECT_EQ(res.GetSpriteByName("", "btn_on"), nullptr);
  EXPECT_EQ(res.GetSpriteByName("Unknown", "btn_on"), nullptr);
  SpritePtr on = res.GetSpriteByName("Setting", "btn_on");
  ASSERT_TRUE(on);
  // Lookup by name and lookup by path share one cache, so both give the same object.
  EXPECT_EQ(on, res.GetSprite("Textures/Setting/btn_on"));
  // This miss comes before the file exists; the same question is repeated once it does.
  EXPECT_EQ(res.GetSpriteByName("Setting", "btn_missing"), nullptr);
  // A picture added after the folder was listed stays unknown: no rereading.
  dir.Png("Textures/Setting/btn_missing.png", 8, 4);
  EXPECT_EQ(res.GetSpriteByName("Setting", "btn_missing"), nullptr);
  // ListSprites does see the later picture, unlike the lookup by name. It returns names without
  // extension, in alphabetical order.
  EXPECT_EQ(res.ListSprites("Textures/Setting"),
            (std::vector<std::string>{"btn_missing", "btn_off", "btn_on"}));
}

TEST_F(ResourcesFixture, TextsFontsAndClipsByName) {
  dir.Write("Data/1/0.txt", "deal");
  dir.Write("Localization/English/UI.json", "{\"a\":1}");
  // This file has no extension at all, and the exact name must still find it.
  dir.Write("LocalizationConfig", "cfg");
  dir.Write("Fonts/arialbd.ttf", "font");
  dir.Write("Fonts/MuseoSans_700.otf", "font");
  dir.Write("Sounds/put.wav", "RIFF");
  dir.Write("Sounds/ui/click.ogg", "OggS");
  // An absent text becomes "" here, so a failed lookup shows as a plain mismatch instead of
  // reading an empty optional.
  EXPECT_EQ(res.LoadText("Data/1/0").value_or(""), "deal");
  EXPECT_EQ(res.LoadText("Localization/English/UI").value_or(""), "{\"a\":1}");
  EXPECT_EQ(res.LoadText("LocalizationConfig").value_or(""), "cfg");
  // The caller gives no extension; both .ttf and .otf files are found.
  EXPECT_EQ(res.FontPath("Fonts/arialbd"), dir.File("Fonts/arialbd.ttf"));
  EXPECT_EQ(res.FontPath("Fonts/MuseoSans_700"), dir.File("Fonts/MuseoSans_700.otf"));
  EXPECT_EQ(res.AudioClipPath("put"), dir.File("Sounds/put.wav"));
  // Clips are found by bare file name in subfolders too, so the name does not include "ui/".
  EXPECT_EQ(res.AudioClipPath("click"), dir.File("Sounds/ui/click.ogg"));
  EXPECT_EQ(res.ListAudioClips(), (std::vector<std::string>{"click", "put"}));
  // LoadBytes takes the extensions to try from the caller. The 4 bytes are the text "RIFF" written
  // above.
  auto bytes = res.LoadBytes("Sounds/put", {".wav"});
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size(), 4u);
}

// A font packed once for two names: the second name's NAME.alias names the
// first; a file of the name itself wins, and an alias that leaves the folder,
// names nothing or names another alias gives no font.
TEST_F(ResourcesFixture, AFontAliasGivesTheFontItNames) {
  dir.Write("Fonts/arialbd.ttf", "font");
  // The line ending must be stripped, or the target would be a name that no file has.
  dir.Write("Fonts/MuseoSans_700.alias", "arialbd\r\n");
  dir.Write("Fonts/Own.alias", "arialbd");
  dir.Write("Fonts/Own.ttf", "own font");
  dir.Write("Fonts/Second.alias", "MuseoSans_700");
  // This file and the one in the subfolder really exist, so the aliases pointing at them must fail
  // because of where they point, not because the target is absent.
  dir.Write("secret.ttf", "x");
  dir.Write("Fonts/sub/arialbd.ttf", "font in a folder");
  const struct {
    const char* alias;
    // The doubled backslash in the table is one backslash in the file, so that separator is
    // refused as well as the slash.
    const char* target;
  } refused[] = {{"Fonts/Up", "../secret"}, {"Fonts/Deep", "sub/arialbd"}, {"Fonts/Back", "x\\arialbd"},
                 {"Fonts/Empty", ""}, {"Fonts/Missing", "nothere"}};
  for (const auto& r : refused) dir.Write(std::string(r.alias) + ".alias", r.target);
  EXPECT_EQ(res.FontPath("Fonts/MuseoSans_700"), dir.File("Fonts/arialbd.ttf"));
  EXPECT_EQ(res.FontPath("Fonts/Own"), dir.File("Fonts/Own.ttf"));
  EXPECT_TRUE(res.FontPath("Fonts/Second").empty()) << "an alias of an alias";
  for (const auto& r : refused) EXPECT_TRUE(res.FontPath(r.alias).empty()) << r.alias << " -> " << r.target;
}

// The packaged title and text fonts are one file, packed once.
TEST(ResourcesPackaged, TheTitleFontIsTheTextFontFile) {
  Resources packaged{QUENBY_RESOURCE_DIR};
  const std::string text = packaged.FontPath("Fonts/arialbd");
  // Without this check two failed lookups would both return an empty path and the comparison below
  // would pass.
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(packaged.FontPath("Fonts/MuseoSans_700"), text);
  EXPECT_FALSE(std::filesystem::exists(std::string(QUENBY_RESOURCE_DIR) + "/Fonts/MuseoSans_700.ttf"));
}

TEST(ResourcesManifest, PixelsPerUnitComesFromTheAssetManifest) {
  TempDir dir;
  dir.Png("Textures/a.png", 132, 190);
  EXPECT_EQ(Resources(dir.Path()).PixelsPerUnit(), 1) << "no manifest";
  // The scale is read from the number in front of "pixels per layout unit" in the comment line.
  dir.Write("asset_manifest.txt", "# path kind width height (pixels; 2 pixels per layout unit)\nTextures/a.png picture 132 190\n");
  Resources res(dir.Path());
  EXPECT_EQ(res.PixelsPerUnit(), 2);
  // At 2 pixels per unit, 132 by 190 pixels become 66 by 95 units.
  EXPECT_EQ(res.GetSprite("Textures/a")->UnitSize(), Vec2(66, 95));
  dir.Write("asset_manifest.txt", "# pixels per layout unit\n");
  // Setting the same root again must reread the manifest; a value kept from before would still be
  // 2.
  res.SetRoot(dir.Path());
  EXPECT_EQ(res.PixelsPerUnit(), 1) << "no number: the default";
}

TEST(Templates, BuildFreshObjectsByPathAndWarnOnUnknown) {
  World w;
  Templates& t = Templates::Of(w);
  // A world has one Templates, so registrations made through one call are seen through the next.
  EXPECT_EQ(&Templates::Of(w), &t);
  int built = 0;
  // The function runs once per Instantiate and captures built by reference, so the counter has to
  // outlive its use.
  t.Register("Prefabs/NewPokerCard", [&](World& world, Node* parent) {
    ++built;
    Node* n = world.CreateNode("NewPokerCard", parent);
    world.CreateNode("Content", n);
    return n;
  });
  Node* parent = w.CreateNode("table");
  Node* a = t.Instantiate("Prefabs/NewPokerCard", parent);
  Node* b = t.Instantiate("Prefabs/NewPokerCard", parent);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->Parent(), parent);
  EXPECT_NE(a->Find("Content"), nullptr);
  EXPECT_EQ(built, 2);
  const int before = Log::Count(LogLevel::Warning);
  EXPECT_EQ(t.Instantiate("Prefabs/Missing", parent), nullptr);
  EXPECT_EQ(Log::Count(LogLevel::Warning), before + 1);
  // The failed call added nothing. The two children are a and b, since each Content node hangs
  // below its own card.
  EXPECT_EQ(parent->ChildCount(), 2);
}

}  // namespace
}  // namespace engine
