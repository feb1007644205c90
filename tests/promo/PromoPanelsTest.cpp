// The promotion panels in a headless shell world, driven through their
// buttons and the back key.
#ifdef QUENBY_HAVE_PROMO_PANELS
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/input/PointerInput.h"
#include "engine/platform/AppInfo.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "promo/ads/AdHelper.h"
#include "promo/moregame/MoreGameManager.h"
#include "promo/panels/BuyCoinPanel.h"
#include "promo/panels/FullAdPanel.h"
#include "promo/panels/MoreGameElement.h"
#include "promo/panels/MoreGamePanel.h"
#include "promo/panels/PromoInstall.h"
#include "shell/AppGameRoot.h"
#include "shell/PromoCalls.h"
#include "shell/ShellBoot.h"
#include "shell/panels/AlertPanel.h"
#include "shell/panels/QuitPanel.h"
#include "shell/popup/BackKeyManager.h"
#include "tests/promo/PromoTestWorld.h"

namespace promo::testing {
namespace {

// WCAG contrast ratio of two opaque colours.
double ContrastRatio(const engine::Color& a, const engine::Color& b) {
  auto lum = [](const engine::Color& c) {
    // Channels run from 0 to 1 and are made linear before they are weighted; the weights add up to
    // 1, so white has luminance 1.
    auto ch = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * ch(c.r) + 0.7152 * ch(c.g) + 0.0722 * ch(c.b);
  };
  const double x = lum(a), y = lum(b);
  // Lighter over darker, so the order of the arguments does not matter: white and black give 1.05
  // / 0.05 = 21, equal colours give 1.
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// Runs the panels over the shell's own boot scene, with scripted ads and with store links caught
// in opened instead of leaving the test.
class PromoPanelsTest : public PromoWorldTest {
 protected:
  void SetUp() override {
    PromoWorldTest::SetUp();
    shell::InstallShellServices(world, QUENBY_RESOURCE_DIR, "English");
    if (!world.FindService<engine::PointerInput>()) world.EmplaceService<engine::PointerInput>(world);
    world.Service<engine::AppInfo>().SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    InstallScripted();
    // Set before BuildPromoObjects, so that ads requested as those objects start are loaded at
    // once.
    provider->autoLoad = true;
    // Templates are registered before any panel is opened by path, and the shell calls are wired
    // before the scene that may use them is built.
    RegisterPromoTemplates(world);
    WireShellCalls(world);
    shell::BuildBootScene(world, false);
    BuildPromoObjects(world);
    Frames(2);
  }
  void TearDown() override {
    // The table of calls is shared by the whole process; emptied here, it cannot reach into this
    // test's world once that world is gone.
    shell::PromoCalls::Wire() = {};
    PromoWorldTest::TearDown();
  }
  void Back() { world.Service<engine::PointerInput>().Back(); }
  std::vector<std::string> Keys() { return shell::BackKeyManager::Init()->Keys(); }
  bool HasKey(const std::string& k) {
    for (auto& key : Keys())
      if (key == k) return true;
    return false;
  }

  std::vector<std::string> opened;
};

TEST_F(PromoPanelsTest, MoreGamePanelListsTheBuiltInGamesAndClosesWithTheBackKey) {
  engine::Node* root = shell::BasePopupPanel::OpenPanel(world, MoreGamePanel::kPath);
  ASSERT_NE(root, nullptr);
  Frames(1);
  auto* panel = root->GetComponent<MoreGamePanel>();
  // With no catalogue the list is the two built-in games, ids 20002 and 20003.
  ASSERT_EQ(panel->Rows.size(), 2u);
  EXPECT_FALSE(panel->RowTemplate->ActiveSelf());
  const float y0 = panel->RowTemplate->AnchoredPosition().y;
  for (int i = 0; i < 2; ++i) {
    // Rows hang down from the hidden template's place, 120 apart: row 0 at y0, row 1 at y0 - 120,
    // which makes the content 2 * 120 = 240 high.
    EXPECT_FLOAT_EQ(panel->Rows[i]->AnchoredPosition().y, y0 - 120.f * i);
    EXPECT_EQ(panel->Rows[i]->GetComponent<MoreGameElement>()->moreGameItem.Id, 20002 + i);
  }
  EXPECT_FLOAT_EQ(panel->Content->SizeDelta().y, 240);
  EXPECT_EQ(panel->Rows[1]->GetComponent<engine::Image>()->GetColor().g, MoreGameElement::kOddRowColor.g);
  EXPECT_NE(panel->Rows[0]->GetComponent<engine::Image>()->GetColor().g, MoreGameElement::kOddRowColor.g);
  // Both stripes keep the names at a contrast of 7:1 or better, and the odd
  // one is a light green tint, not a loud colour of its own.
  for (engine::Node* row : panel->Rows) {
    const engine::Color bg = row->GetComponent<engine::Image>()->GetColor();
    const engine::Color ink = row->Find("NameText")->GetComponent<engine::Text>()->GetColor();
    EXPECT_GE(ContrastRatio(bg, ink), 7.0) << row->Name();
  }
  const engine::Color odd = MoreGameElement::kOddRowColor;
  EXPECT_GT(odd.g, odd.r);
  EXPECT_GT(odd.g, odd.b);
  // A spread below 0.1 between the strongest and the weakest channel is what keeps the tint faint.
  EXPECT_LT(std::max({odd.r, odd.g, odd.b}) - std::min({odd.r, odd.g, odd.b}), 0.1f);
  panel->Rows[1]->GetComponent<engine::Button>()->Click();
  ASSERT_EQ(opened.size(), 1u);
  // rfind at position 0 tests only the start of the address.
  EXPECT_EQ(opened[0].rfind("quenby-store://details?id=com.brevane.brackenfold&referrer=utm_source%3DQuenby_MoreGameItem", 0), 0u);
  EXPECT_TRUE(HasKey("MoreGamePanel"));
  Back();
  // The key closes the panel, but its root is looked for only after a frame has run.
  Frames(1);
  EXPECT_EQ(world.FindRoot("MoreGamePanel"), nullptr);
  EXPECT_FALSE(HasKey("MoreGamePanel"));
}

TEST_F(PromoPanelsTest, FullAdPanelShowsABuiltInGameAndItsPictureOpensTheStore) {
  ASSERT_TRUE(FullAdPanel::ShowRecommandAd(world));
  FullAdPanel* panel = FullAdPanel::Instance();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->moreGameItem);
  EXPECT_NE(panel->AdImage->GetSprite(), nullptr);
  EXPECT_TRUE(HasKey("FullAdPanel"));
  // Copied because the click closes the panel, which is gone after the next frame.
  const std::string name = panel->moreGameItem->Name;
  panel->OnClick(1);
  Frames(1);
  // The click writes 0 under the entry's name; the default of -1 tells that from a key never
  // written.
  EXPECT_EQ(store->GetInt(name, -1), 0);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NE(opened[0].find("utm_source%3DQuenby_FullAdPanel"), std::string::npos);
  EXPECT_EQ(FullAdPanel::Instance(), nullptr);
  EXPECT_FALSE(HasKey("FullAdPanel"));
  // Opened by path alone (the game page), it draws an entry itself.
  shell::BasePopupPanel::OpenPanel(world, FullAdPanel::kPath);
  Frames(1);
  ASSERT_NE(FullAdPanel::Instance(), nullptr);
  EXPECT_TRUE(FullAdPanel::Instance()->IsShown());
  // With no catalogue the draw can only return a built-in game, and their ids start at 20002.
  EXPECT_GE(FullAdPanel::Instance()->moreGameItem->Id, 20002);
  Back();
  Frames(1);
  EXPECT_EQ(FullAdPanel::Instance(), nullptr);
  // An entry without a picture closes the panel at once.
  shell::BasePopupPanel::OpenPanel(world, FullAdPanel::kPath);
  MoreGameItem bare;
  bare.Id = 20009;
  bare.Name = "Bare";
  EXPECT_FALSE(FullAdPanel::Instance()->Show(bare));
  Frames(1);
  EXPECT_EQ(FullAdPanel::Instance(), nullptr);
}

TEST_F(PromoPanelsTest, BuyCoinVideoWithoutAVideoShowsTheNoVideoAlert) {
  provider->created.clear();
  // Nothing ready: the rewarded video failed.
  AdHelper::Instance()->Manager().RequestRewardAd();
  // With autoLoad off the next request gets no answer, and the video loaded before it no longer
  // counts, so none is ready when the button is pressed.
  provider->autoLoad = false;
  AdHelper::Instance()->Manager().RequestRewardAd();
  engine::Node* root = shell::BasePopupPanel::OpenPanel(world, BuyCoinPanel::kPath);
  Frames(1);
  EXPECT_TRUE(HasKey("BuyCoinPanel"));
  // Without a video the button closes the panel, raises the alert and leaves GetFreeCoin down, so
  // no coins are owed.
  root->GetComponent<BuyCoinPanel>()->OnClick(1);
  Frames(1);
  EXPECT_EQ(world.FindRoot("BuyCoinPanel"), nullptr);
  ASSERT_NE(shell::AlertPanel::Instance(), nullptr);
  EXPECT_TRUE(shell::AlertPanel::Instance()->IsShown());
  EXPECT_FALSE(shell::AppGameRoot::Instance()->GetFreeCoin);
}

TEST_F(PromoPanelsTest, BuyCoinVideoWatchedPaysFiftyAndTheBackKeyWaitsForTheAd) {
  ASSERT_TRUE(AdHelper::Instance()->RewardAdHasReady());
  engine::Node* root = shell::BasePopupPanel::OpenPanel(world, BuyCoinPanel::kPath);
  Frames(1);
  root->GetComponent<BuyCoinPanel>()->OnClick(1);
  Frames(1);
  // GetFreeCoin marks that a coin video is under way: up after the click, down again once the
  // reward is paid and the ad closed.
  EXPECT_TRUE(shell::AppGameRoot::Instance()->GetFreeCoin);
  EXPECT_EQ(shell::AlertPanel::Instance(), nullptr);
  ScriptedAd* video = provider->Last("video");
  // A full-screen ad takes the back key: no panel sees it.
  engine::Node* more = shell::BasePopupPanel::OpenPanel(world, MoreGamePanel::kPath);
  Frames(1);
  ASSERT_NE(more, nullptr);
  provider->Last("high")->Show();  // an interstitial on screen
  EXPECT_TRUE(shell::PromoCalls::IsFullScreenAdShowing());
  Back();
  Frames(1);
  EXPECT_NE(world.FindRoot("MoreGamePanel"), nullptr);
  // The key went to the ad provider, once, while MoreGamePanel stayed open.
  EXPECT_EQ(provider->backKeys, 1);
  // The reward is reported before the close; after both, the player has 50 coins and the flag is
  // down.
  video->Reward();
  video->Close();
  EXPECT_EQ(profile::CommonSetting::Instance().Coin, 50);
  EXPECT_FALSE(shell::AppGameRoot::Instance()->GetFreeCoin);
}

TEST_F(PromoPanelsTest, QuitPanelCarriesAPromotionAndItsClickOpensThatGame) {
  // Made straight from its template, without OpenPanel, so building it must be enough to show the
  // promotion.
  engine::Node* root = engine::Templates::Of(world).Instantiate(shell::QuitPanel::kPath);
  ASSERT_NE(root, nullptr);
  engine::Node* promo = root->Find("Fit/prize/Promotion");
  ASSERT_NE(promo, nullptr);
  EXPECT_TRUE(promo->ActiveSelf());
  // The text passed in becomes the end of the link's utm_source, which tells which panel was
  // clicked.
  shell::PromoCalls::MoreGameOnClick("_QuitPanel");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NE(opened[0].find("utm_source%3DQuenby_QuitPanel"), std::string::npos);
}

TEST_F(PromoPanelsTest, NewGameCardReadsEnglishTextsInALanguageTheBundleLacks) {
  MoreGameManager* m = MoreGameManager::Instance();
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(m->moreGameBundle.LoadFromFile(std::string(QUENBY_PROMO_CONTENT_DIR) + "/Android/moregamedata"));
  MoreGameItem hollowmere;
  hollowmere.Id = 101;
  hollowmere.Name = "Hollowmere";
  hollowmere.Icon = "icon_hollowmere";
  hollowmere.DescIcon = "ad_hollowmere";
  hollowmere.LinkAndroid = "com.brevane.hollowmere";
  hollowmere.Probability = 60;
  MoreGameConfig config;
  config.Version = 3;
  config.MoreGameList = {hollowmere};
  m->currenConfig = config;
  // Every other game is installed, so the card always draws Hollowmere.
  m->IsAppInstalled = [](const std::string& package) { return package != "com.brevane.hollowmere"; };
  engine::Node* slot = world.CreateNode("Slot");
  slot->SetSize({640, 120});
  auto text = [slot](const char* child) {
    // Looks the child up again on each call, so it still works if filling the slot builds the
    // element anew; a missing or inactive child reads as (hidden).
    engine::Node* n = slot->Find(std::string("LocalAdElement/") + child);
    return n && n->ActiveSelf() ? n->GetComponent<engine::Text>()->GetText() : std::string("(hidden)");
  };
  const struct {
    const char* language;
    const char* name;
    const char* descStart;
  } cases[] = {
      {"German", "Hollowmere Tiles", "A quiet tile-matching"},  // first: nothing read before it
      {"Japanese", "Hollowmere Tiles", "A quiet tile-matching"},
      {"English", "Hollowmere Tiles", "A quiet tile-matching"},
  };
  for (const auto& c : cases) {
    // The language is set before BuildOffer in each round, so the offer is rebuilt for it.
    m->LanguageName = [&c] { return std::string(c.language); };
    m->BuildOffer();
    // Checked first, as a slot that was not filled again would still show the texts of the round
    // before.
    ASSERT_TRUE(shell::PromoCalls::FillNewGamePromotion(slot, nullptr, nullptr)) << c.language;
    EXPECT_EQ(text("NameText"), c.name) << c.language;
    EXPECT_EQ(text("DescText").rfind(c.descStart, 0), 0u) << c.language << ": " << text("DescText");
  }
  // The player's own language stays on top of the English texts.
  m->LanguageName = [] { return std::string("ChineseSimplified"); };
  m->BuildOffer();
  ASSERT_TRUE(shell::PromoCalls::FillNewGamePromotion(slot, nullptr, nullptr));
  // Neither the English title nor the bare Name will do: the text must come from the bundle's
  // Chinese entries.
  EXPECT_NE(text("NameText"), "Hollowmere Tiles");
  EXPECT_NE(text("NameText"), "Hollowmere");
  EXPECT_NE(text("DescText"), text("NameText"));

  // An entry the bundle has a picture for but no text in any language shows
  // its name once and no description line.
  MoreGameItem bare = hollowmere;
  bare.Name = "Quietfen";
  bare.LinkAndroid = "com.brevane.quietfen";
  config.MoreGameList = {bare};
  m->currenConfig = config;
  // Has to follow the new package, or Quietfen would count as installed.
  m->IsAppInstalled = [](const std::string& package) { return package != "com.brevane.quietfen"; };
  m->BuildOffer();
  ASSERT_TRUE(shell::PromoCalls::FillNewGamePromotion(slot, nullptr, nullptr));
  EXPECT_EQ(text("NameText"), "Quietfen");
  EXPECT_EQ(text("DescText"), "(hidden)");
}

}  // namespace
}  // namespace promo::testing
#endif
