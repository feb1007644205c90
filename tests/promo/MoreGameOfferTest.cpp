// What the catalogue offers: installed filtering, this game left out, the
// weighted and uniform draws, store links, and the record and file helpers.
#include <gtest/gtest.h>

#include <map>

#include "promo/moregame/MoreGameFiles.h"
#include "promo/moregame/StoreLink.h"
#include "tests/promo/LoopbackServer.h"
#include "tests/promo/MoreGameTestFixture.h"

namespace promo::testing {
namespace {

// Every text set here derives from the name, so Entry(5, "Installed", 500) has the package
// com.brevane.Installed, the string an installed check must match.
MoreGameItem Entry(int id, const std::string& name, int weight) {
  MoreGameItem i;
  i.Id = id;
  i.Name = name;
  i.Icon = "icon_" + name;
  i.DescIcon = "ad_" + name;
  i.LinkAndroid = "com.brevane." + name;
  i.LinkAmazon = "com.brevane." + name + ".amz";
  i.Probability = weight;
  return i;
}

// Sets the catalogue by hand instead of fetching it, then judges the random pick by how often each
// name comes up.
class MoreGameOfferTest : public MoreGameTest {
 protected:
  // A manager with the example bundle and the given catalogue, offer built.
  MoreGameManager* Offer(std::vector<MoreGameItem> list, std::function<bool(const std::string&)> installed = {}) {
    // One frame lets the manager start before its fields are replaced, and BuildOffer runs last so
    // that the offer reflects the installed check and the catalogue set here. ASSERT macros return
    // no value and cannot be used in this function, hence the EXPECT. The fixture's world owns the
    // manager, so the pointer is good until the next Make or TearDown.
    MoreGameManager* m = Make("");
    Settle(1);
    m->IsAppInstalled = std::move(installed);
    EXPECT_TRUE(m->moreGameBundle.LoadFromFile(ContentDir() + "/Android/moregamedata"));
    MoreGameConfig c;
    c.Version = 9;
    c.MoreGameList = std::move(list);
    m->currenConfig = c;
    m->BuildOffer();
    return m;
  }
  // Entries that share a name are counted together, and a name never picked gets no key, so the
  // map's size is the number of names drawn.
  std::map<std::string, int> Draw(MoreGameManager* m, int kind, bool mustOne, int n = 3000) {
    std::map<std::string, int> counts;
    for (int i = 0; i < n; ++i) ++counts[m->GetRandomMoreGameItem(kind, mustOne)->Name];
    return counts;
  }
};

// Quenby holds 1005 of the 1006 catalogue weight, so a draw that kept it would show it almost at
// once. Its two ids show that it is left out by Name.
TEST_F(MoreGameOfferTest, ThisGameIsNeverOffered) {
  MoreGameManager* m = Offer({Entry(1, "Quenby", 1000), Entry(2, "Hollowmere", 1), Entry(3, "Quenby", 5)});
  for (auto& i : m->MoreGameItemList) EXPECT_NE(i.Name, "Quenby");
  for (int kind : {0, 1})
    for (bool must : {false, true}) EXPECT_EQ(Draw(m, kind, must).count("Quenby"), 0u);
}

TEST_F(MoreGameOfferTest, WeightedDrawAmongTheGamesNotInstalled) {
  MoreGameManager* m =
      Offer({Entry(1, "Hollowmere", 75), Entry(2, "Cindervale", 25), Entry(3, "Tarnwell", 0), Entry(4, "Brackenfold", 0),
             Entry(5, "Installed", 500)},
            [](const std::string& p) { return p == "com.brevane.Installed"; });
  // Positions in the list, not ids: ids 1 to 4 sit at 0 to 3.
  EXPECT_EQ(m->AppNotInstalledIndex, (std::vector<int>{0, 1, 2, 3}));
  // 75 + 25 + 0 + 0; counting the installed game's 500 as well would cut Hollowmere's share to 75
  // / 600.
  EXPECT_EQ(m->totalProbability, 100);
  auto counts = Draw(m, 1, false, 4000);
  EXPECT_EQ(counts.count("Installed"), 0u);
  EXPECT_EQ(counts.count("Tarnwell"), 0u);  // a weight of 0 is never drawn
  EXPECT_EQ(counts.count("Brackenfold"), 0u);
  // Chance moves this share by about sqrt(0.75 * 0.25 / 4000) = 0.007, so 0.04 is wide enough not
  // to fail by luck.
  EXPECT_NEAR(counts["Hollowmere"] / 4000.0, 0.75, 0.04);
  // Kind 0, and kind 1 with mustOne, pick from the whole list.
  for (auto [kind, must] : {std::pair{0, false}, std::pair{1, true}}) {
    // Weights and the installed check play no part here: five names get 1/5 each, even those of
    // weight 0.
    auto all = Draw(m, kind, must);
    EXPECT_EQ(all.size(), 5u);
    EXPECT_NEAR(all["Installed"] / 3000.0, 0.2, 0.04);
  }
}

TEST_F(MoreGameOfferTest, AllInstalledFallsBackToAUniformPickOverTheWholeList) {
  MoreGameManager* m = Offer({Entry(1, "Hollowmere", 90), Entry(2, "Cindervale", 5)},
                             [](const std::string&) { return true; });
  EXPECT_TRUE(m->AppNotInstalledIndex.empty());
  auto counts = Draw(m, 1, false);
  // Each of the four gets about 3000 / 4 = 750 picks; the weights 90 and 5 are ignored.
  ASSERT_EQ(counts.size(), 4u);  // with the two built-in entries
  for (auto& [name, n] : counts) EXPECT_NEAR(n / 3000.0, 0.25, 0.04) << name;
}

TEST_F(MoreGameOfferTest, AllWeightsZeroDrawUniformlyAmongTheNotInstalled) {
  MoreGameManager* m = Offer({Entry(1, "Hollowmere", 0), Entry(2, "Cindervale", 0), Entry(3, "Tarnwell", 0),
                              Entry(20003, "Brackenfold", 0), Entry(4, "Owned", 0)},
                             [](const std::string& p) { return p == "com.brevane.Owned"; });
  // There is no weight to draw by, so the pick is uniform, about 1000 of 4000 each, but it still
  // leaves out the installed game, unlike the fallback for an empty index.
  EXPECT_EQ(m->totalProbability, 0);
  auto counts = Draw(m, 1, false, 4000);
  EXPECT_EQ(counts.count("Owned"), 0u);
  ASSERT_EQ(counts.size(), 4u);
  for (auto& [name, n] : counts) EXPECT_NEAR(n / 4000.0, 0.25, 0.04) << name;
}

TEST_F(MoreGameOfferTest, NegativeWeightsFromTheCatalogueCountAsZero) {
  MoreGameManager* m = Offer({Entry(1, "Hollowmere", -1000), Entry(2, "Cindervale", 10), Entry(3, "Tarnwell", 0),
                              Entry(4, "Brackenfold", 0)});
  // A plain sum would be -1000 + 10 = -990; with the negative weight taken as 0 the total is 10,
  // all of it Cindervale's.
  EXPECT_EQ(m->totalProbability, 10);
  auto counts = Draw(m, 1, false, 500);
  EXPECT_EQ(counts, (std::map<std::string, int>{{"Cindervale", 500}}));
}

TEST_F(MoreGameOfferTest, MissingPicturesAndTexts) {
  MoreGameManager* m = Offer({Entry(1, "Hollowmere", 1), Entry(2, "Nameless", 1)});
  const MoreGameItem nameless = m->MoreGameItemList[1];
  EXPECT_EQ(m->GetMoreGameItemNameText(nameless), "Nameless");
  EXPECT_EQ(m->GetMoreGameItemDescText(nameless), "Nameless");
  EXPECT_EQ(m->GetMoreGameItemAdSprite(nameless), nullptr);
  // Only the icon lookup below asks for a new download; a missing ad picture does not.
  EXPECT_FALSE(m->canTryDownload);
  EXPECT_EQ(m->GetMoreGameItemIconSprite(nameless), nullptr);
  EXPECT_TRUE(m->canTryDownload);  // the bundle may be older than the catalogue
  m->canTryDownload = false;
  // At the limit the same lookup leaves the flag down, so an entry with no icon in the bundle
  // cannot ask for downloads without end.
  m->trydownload = MoreGameManager::TryDownloadMaxCount;
  m->GetMoreGameItemIconSprite(nameless);
  EXPECT_FALSE(m->canTryDownload);
}

TEST_F(MoreGameOfferTest, ClickOpensTheExactStorePage) {
  MoreGameManager* m = Offer({Entry(1, "Hollowmere", 1), Entry(2, "bad", 1)});
  std::vector<std::string> opened;
  m->OpenUrl = [&](const std::string& u) {
    opened.push_back(u);
    return true;
  };
  // %3D and %26 are an encoded = and &, which keeps the whole referrer one query parameter. Its
  // six fields carry the same tag, the game's name plus the text given to OnClick.
  const std::string tags =
      "&referrer=utm_source%3DQuenby_FullAdPanel%26utm_medium%3DQuenby_FullAdPanel%26utm_term%3DQuenby_FullAdPanel"
      "%26utm_content%3DQuenby_FullAdPanel%26utm_campaign%3DQuenby_FullAdPanel%26anid%3DQuenby_FullAdPanel";
  m->OnClick(&m->MoreGameItemList[0], "_FullAdPanel");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "quenby-store://details?id=com.brevane.Hollowmere" + tags);
  m->IsAmazon = [] { return true; };
  m->OnClick(nullptr, "_QuitPanel");
  EXPECT_EQ(opened.back().rfind("quenby-store://amazon/details?id=com.brevane.tarnwell&referrer=utm_source%3DQuenby_QuitPanel", 0), 0u)
      << opened.back();
  // A package from the catalogue that could bend the address is refused.
  m->IsAmazon = nullptr;
  for (const char* p : {"a&b=c", "x/../y", "", "com.game#frag", "sp ace"}) {
    MoreGameItem bad = m->MoreGameItemList[1];
    bad.LinkAndroid = p;
    m->OnClick(&bad, "_MoreGameItem");
  }
  // Still the two addresses from the clicks above: a refused package opens nothing.
  EXPECT_EQ(opened.size(), 2u);
  // A tag with odd characters is encoded.
  EXPECT_EQ(StoreLink::AppDetails("com.a", "Q b&c", false).find("Q%20b%26c") != std::string::npos, true);
}

TEST(MoreGameRecordTest, CatalogueTextRoundTripsAndBadTextIsRefused) {
  MoreGameConfig c;
  c.Version = 12;
  c.Kind1LunchCount = 3;
  c.Kind0DayCount = 4;
  c.MoreGameList = {Entry(1, "Hollowmere", 7), Entry(2, "Cindervale", 0)};
  c.MoreGameList[0].IsHot = true;
  // The & and < must be escaped on writing, or the text would not parse back.
  c.MoreGameList[0].WSAPFN = "Brevane.H_8w & <x>";
  const std::string xml = SerializeMoreGameConfig(c);
  EXPECT_NE(xml.find("<MoreGameList>\n    <MoreGameItem>\n      <Id>1</Id>"), std::string::npos) << xml;
  auto back = DeserializeMoreGameConfig(xml);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Version, 12);
  EXPECT_EQ(back->Kind0DayCount, 4);
  EXPECT_EQ(back->MoreGameList, c.MoreGameList);
  // One value that does not parse refuses the whole catalogue, so the caller never gets a
  // half-read one.
  for (const char* bad : {"", "garbage", "<Other><Version>1</Version></Other>",
                          "<MoreGameConfig><Version>x1</Version></MoreGameConfig>",
                          "<MoreGameConfig><MoreGameList><MoreGameItem><IsHot>maybe</IsHot></MoreGameItem></MoreGameList></MoreGameConfig>",
                          "<MoreGameConfig><Version>1"})
    EXPECT_FALSE(DeserializeMoreGameConfig(bad)) << bad;
  // Unknown elements are skipped; missing ones keep their defaults.
  auto partial = DeserializeMoreGameConfig("<MoreGameConfig><Extra>1</Extra><Version> 5 </Version></MoreGameConfig>");
  ASSERT_TRUE(partial);
  EXPECT_EQ(partial->Version, 5);
  EXPECT_TRUE(partial->MoreGameList.empty());
  // The example content on the host reads as its source.
  auto served = DeserializeMoreGameConfig(ReverseText(ReadFile(ContentDir() + "/Android/moregameconfig")));
  // The host's copy is stored back to front and is turned round before parsing.
  ASSERT_TRUE(served);
  EXPECT_EQ(served->MoreGameList.size(), 4u);
}

TEST(MoreGameRecordTest, ReverseTextKeepsWholeCharacters) {
  EXPECT_EQ(ReverseText(""), "");
  EXPECT_EQ(ReverseText("abc"), "cba");
  // Both non-ASCII characters take three bytes in UTF-8; reversing byte by byte would break them.
  EXPECT_EQ(ReverseText("a霍b€"), "€b霍a");
  EXPECT_EQ(ReverseText(ReverseText("<x>名字</x>")), "<x>名字</x>");
}

TEST(MoreGameRecordTest, CheckTimeTextReadsBack) {
  const auto t = profile::DateTime::FromParts(2026, 3, 4, 5, 6, 7, profile::DateTimeKind::Local);
  // Month first: March 4 is 03/04.
  EXPECT_EQ(MoreGameManager::FormatCheckTime(t), "03/04/2026 05:06:07");
  EXPECT_EQ(MoreGameManager::ParseCheckTime("03/04/2026 05:06:07"), t);
  EXPECT_TRUE(MoreGameManager::ParseCheckTime("2026-03-04T05:06:07"));
  for (const char* bad : {"", "13/40/2026 00:00:00", "03/04/2026 05:06:07 PM", "soon"})
    EXPECT_FALSE(MoreGameManager::ParseCheckTime(bad)) << bad;
}

TEST(MoreGameFilesTest, DownloadedNamesStayInsideTheDataFolder) {
  const auto dir = std::filesystem::temp_directory_path() / ("quenby-files-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  MoreGameFiles files(dir.string());
  for (const char* bad : {"../x", "..", "a/b", "a\\b", "/etc/passwd", "C:evil", "", "x..y"}) {
    EXPECT_EQ(files.GetPath(bad), "") << bad;
    EXPECT_FALSE(files.SaveTxtFile(bad, "text")) << bad;
    if (*bad) {
      EXPECT_EQ(files.GetPath("ok", bad), "") << bad;
    }
  }
  EXPECT_TRUE(files.SaveTxtFile("MoreGameConfig", "first"));
  EXPECT_TRUE(files.SaveTxtFile("MoreGameConfig", "second"));
  EXPECT_EQ(files.LoadTxtFile("MoreGameConfig"), "second");
  // The sub folder does not exist before this save creates it.
  EXPECT_TRUE(files.SaveTxtFile("n", "in a folder", "sub"));
  EXPECT_EQ(files.GetPath("n", "sub"), dir.string() + "/sub/n");
  EXPECT_EQ(files.LoadTxtFile("missing"), "");
  // A file that is not a zip does not load as a bundle.
  EXPECT_TRUE(files.SaveTxtFile("MoreGameAB", "PK\x03\x04 not really"));
  // The text starts with the zip signature, so a look at the first bytes alone would take it for a
  // bundle.
  EXPECT_FALSE(files.LoadBundle("MoreGameAB", {}).IsLoaded());
  EXPECT_TRUE(files.DeleteBundle("MoreGameAB"));
  EXPECT_FALSE(files.ExistFile("MoreGameAB"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace promo::testing
