// The theme panel, its pages and the pickers in the running game, driven by
// pointer presses: the table's theme button, tabs, tiles, price buttons and
// the settings rows. The packaged themes are served through the default
// build settings (file://).
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/app/CommandMode.h"
#include "engine/app/Json.h"
#include "engine/app/LaunchOptions.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/input/PointerInput.h"
#include "engine/platform/BuildSettings.h"
#include "engine/render/Sprite.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/AppearanceRanges.h"
#include "game/NewGamePage.h"
#include "game/PokerCard.h"
#include "game/rules/CardFace.h"
#include "profile/AppConfig.h"
#include "profile/CommonSetting.h"
#include "profile/GameData.h"
#include "profile/PlayerData.h"
#include "profile/ProfileStorage.h"
#include "promo/panels/PromoInstall.h"
#include "shell/ShellBoot.h"
#include "shell/localization/LanguageService.h"
#include "shell/popup/PanelComponent.h"
#include "shell/ui/PanelStyle.h"
#include "themes/ThemeInstall.h"
#include "themes/ResourceLoadHelper.h"
#include "themes/ThemeManager.h"
#include "themes/panels/AppearancePicker.h"
#include "themes/panels/ThemeElement.h"
#include "themes/panels/ThemePanel.h"
#include "themes/panels/ThemePanel3.h"

namespace themes::testing {
namespace {

namespace fs = std::filesystem;
using game::NewGamePage;

// Each test gets its own memory store, data folder and headless program. A test usually calls
// Boot, then OpenThemeList, then works on tiles through Tap or on panels through Run. The helpers
// hold ASSERT checks, and a failed ASSERT ends the helper it stands in, not the test that called
// it.
class ThemeGame : public ::testing::Test {
 protected:
  void SetUp() override {
    // The store must be in place before the records are reset, because a record built after a
    // reset reads its values from the store in use.
    store_ = engine::MakeMemoryPreferenceStore();
    profile::ProfileStorage::Use(store_.get());
    ResetRecords();
    // The process number and the test name keep test processes running side by side out of each
    // other's folders. The folder is emptied first, since a process number can come round again
    // and leave old files under the same name.
    dataDir_ = fs::temp_directory_path() / ("quenby-theme-game-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dataDir_);
    MakeApp();
    // Past the welcome panel.
    profile::PlayerData::Instance().NotFirstGame = true;
    // Both flags are set after MakeApp, because MakeApp resets the records and would drop values
    // set earlier.
    profile::CommonSetting::Instance().IsRated = true;
  }
  // The program on the fixture's store and data folder (again: the next start).
  void MakeApp() {
    // The old program is destroyed before the new one is built. With make_unique alone the new one
    // would be constructed first, and two programs would exist at once on the same data folder.
    app_.reset();
    engine::LaunchOptions options;
    options.headless = true;
    options.width = 720;
    options.height = 1280;
    // A test that wants another language changes language_ and calls MakeApp again.
    options.language = language_;
    options.dataDir = dataDir_.string();
    options.resourceDir = QUENBY_RESOURCE_DIR;
    app_ = std::make_unique<engine::Application>(options, "");
    app_->Start();
    shell::InstallShell(*app_);
    promo::InstallPromo(World());
    InstallThemes(World());
    // The fixture's store is put in force once more after the start and the installs, and the
    // records are reset after that, so what the scene reads comes from this store and not from
    // values loaded during the start.
    profile::ProfileStorage::Use(store_.get());
    ResetRecords();
  }
  void TearDown() override {
    // The program goes first, while its store and its data folder still exist. The store is
    // detached last, after the records are reset, because the fixture owns it and destroys it
    // right after TearDown.
    app_.reset();
    shell::LanguageService::RefreshLanguage();
    // The hooks are reached without a page and so outlive it; clearing them keeps one test's hooks
    // out of the next.
    game::NewGamePage::Hooks() = {};
    fs::remove_all(dataDir_);
    ResetRecords();
    profile::ProfileStorage::Use(nullptr);
  }
  // Drops the three records held in memory. The next Instance() call builds a new one from the
  // store, which is also how tests find out whether a value was really saved.
  static void ResetRecords() {
    profile::GameData::ResetInstance();
    profile::PlayerData::ResetInstance();
    profile::CommonSetting::ResetInstance();
  }
  engine::World& World() { return app_->GetWorld(); }
  // Starts the program and deals a game.
  void Boot() {
    World().LoadSceneNow(shell::kBootScene);
    Wait(1);
    ASSERT_TRUE(Ok(Run("new")));
    Wait(2.5f);
  }
  // Turns seconds into frames at 60 a second. Adding 0.5 rounds to the nearest frame: 2.5 gives
  // 150, and 1/30 gives 2 even if the float product falls just below 2, where plain truncation
  // would give 1.
  void Wait(float seconds) { app_->Advance(static_cast<int>(seconds * 60 + 0.5f)); }
  std::string Run(const std::string& line) { return app_->Commands().Execute(line); }
  // Searches the answer's raw text, so the match depends on the answer being written without a
  // blank after the colon.
  static bool Ok(const std::string& answer) { return answer.find("\"ok\":true") != std::string::npos; }

  // A press and a release at the middle of a node, as a finger does.
  void Tap(engine::Node* n) {
    ASSERT_TRUE(n);
    const engine::Rect r = n->LocalRect();
    const engine::Vec2 p = n->LocalToWorld({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
    auto& input = World().Service<engine::PointerInput>();
    input.Press(p.x, p.y);
    Wait(1.f / 30);
    input.Release(p.x, p.y);
    Wait(0.2f);
  }
  // Starts from the table with no panel open. Button 3 of the panel is the tab of the theme list,
  // and the wait of 1.5 seconds is longer than the one-second interval at which list and tiles
  // check again.
  void OpenThemeList() {
    NewGamePage* page = NewGamePage::Instance();
    ASSERT_TRUE(page);
    Tap(page->btnDaily);
    ASSERT_TRUE(ThemePanel::Instance()) << "the table's theme button opens the theme panel";
    ASSERT_TRUE(Ok(Run("click ThemePanel 3")));
    Wait(1.5f);
    ASSERT_TRUE(ThemePanel3::Instance());
  }
  // Gives null when the list page is not open or has fewer tiles, so a test can assert on it. A
  // negative index is not checked.
  ThemeElement* Tile(int i) {
    ThemePanel3* list = ThemePanel3::Instance();
    return list && i < static_cast<int>(list->ThemeElementList.size()) ? list->ThemeElementList[i] : nullptr;
  }
  // Uses the tile without a check, so the list must be open and hold tile i.
  engine::Node* PriceButton(int i) { return Tile(i)->BtnUnlock->GetNode(); }
  bool PanelOpen(const std::string& name) { return shell::FindOpenPanel(World(), name) != nullptr; }

  // Every card of the table, wherever it lies.
  std::vector<game::PokerCard*> Cards() {
    NewGamePage* page = NewGamePage::Instance();
    std::vector<game::PokerCard*> all = page->washedCardsList;
    for (auto& col : page->DealCardsTotalList) all.insert(all.end(), col.begin(), col.end());
    all.insert(all.end(), page->CollectionCardsList_1.begin(), page->CollectionCardsList_1.end());
    return all;
  }
  // Suit text followed by the number, which is the key GetCardFace is asked with.
  static std::string FaceName(const game::PokerCard* c) {
    return std::string(game::SuitText(c->CardSuit)) + std::to_string(c->CardNumber);
  }
  // Whether the whole table shows theme `index`.
  void ExpectDressedIn(ThemeManager* m) {
    NewGamePage* page = NewGamePage::Instance();
    // Without a background in the manager, a table with no picture would compare as equal to it.
    ASSERT_TRUE(m->CurrentBackground());
    EXPECT_EQ(page->GameBg->GetSprite(), m->CurrentBackground());
    const auto cards = Cards();
    // Two packs of 52. The count comes before the loop because a loop over an empty list would
    // check nothing and pass.
    ASSERT_EQ(cards.size(), 104u);
    for (game::PokerCard* c : cards) {
      EXPECT_EQ(c->CardBgSprite->GetSprite(), m->GetCardFace(FaceName(c))) << FaceName(c);
      EXPECT_EQ(c->CardBackSprite->GetSprite(), m->GetCardBack());
    }
  }

  // Declared before app_, so it is destroyed after it, as members go in reverse order.
  std::unique_ptr<engine::PreferenceStore> store_;
  fs::path dataDir_;
  std::unique_ptr<engine::Application> app_;
  std::string language_ = "English";
};

TEST_F(ThemeGame, OfflineFirstStartShowsTheBuiltInLookAndAnEmptyList) {
  // Set before Boot, so that the changed host is in force when the first scene loads.
  World().Service<engine::BuildSettings>().Set(engine::BuildSettings::kThemeHost, "");
  Boot();
  NewGamePage* page = NewGamePage::Instance();
  ASSERT_TRUE(page);
  // Some built-in backgrounds share this picture and differ by their tint, so the picture and the
  // colour are checked separately.
  EXPECT_EQ(page->GameBg->GetSprite()->Name().find("background_0") != std::string::npos, true);
  EXPECT_EQ(page->GameBg->GetColor(), profile::AppConfig::BackgroundColor[1]);
  OpenThemeList();
  // Together with the wait inside OpenThemeList this gives 4 seconds, enough for several of the
  // one-second tries.
  Wait(2.5f);
  ThemePanel3* list = ThemePanel3::Instance();
  EXPECT_TRUE(list->ThemeElementList.empty());
  EXPECT_FALSE(list->iteminit) << "tried again every second";
  EXPECT_TRUE(list->EmptyText->ActiveInHierarchy());
  EXPECT_TRUE(ThemeManager::Instance()->downloadList.empty());
  // Neither folder may appear, which shows that no download got as far as writing a file.
  EXPECT_FALSE(fs::exists(dataDir_ / "bg"));
  EXPECT_FALSE(fs::exists(dataDir_ / "ab"));
}

TEST_F(ThemeGame, PackagedThemesAreListedAndAreUnlockedThenChosenByTaps) {
  Boot();
  auto& s = profile::CommonSetting::Instance();
  OpenThemeList();
  ThemePanel3* list = ThemePanel3::Instance();
  ASSERT_EQ(list->ThemeElementList.size(), 6u);
  EXPECT_FALSE(list->EmptyText->ActiveInHierarchy());
  // A tile's showsuccess is 2 once its files are on disk and 1 while it waits for them.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Tile(i)->showsuccess, 2) << i;
  EXPECT_EQ(Tile(1)->NameText->GetText(), "Autumn Maple");
  // Two tiles a row.
  EXPECT_FLOAT_EQ(Tile(1)->GetNode()->AnchoredPosition().x - Tile(0)->GetNode()->AnchoredPosition().x, 334);
  // Tile 2 is the first of the second row. Positions grow upwards, so the upper tile is subtracted
  // from and the result is positive.
  EXPECT_FLOAT_EQ(Tile(0)->GetNode()->AnchoredPosition().y - Tile(2)->GetNode()->AnchoredPosition().y, 260);
  // Six tiles at two a row make 3 rows, so the content is 3 * 260 + 300 = 1080 high.
  EXPECT_FLOAT_EQ(list->ContentRectTransform->SizeDelta().y, 3 * 260 + 300);

  const int price = ThemeManager::Instance()->Item(1)->Price;
  // The coins equal the price, the lowest amount that must still buy the theme.
  s.Coin = price;
  // A locked tile does not react.
  Tap(Tile(1)->GetNode());
  EXPECT_EQ(s.ThemeIndex, -1);
  // Exactly the price: unlocked, nothing left, not chosen.
  Tap(PriceButton(1));
  EXPECT_EQ(s.Coin, 0);
  EXPECT_TRUE(ThemeManager::Instance()->IsUnlocked(1));
  EXPECT_EQ(s.ThemeIndex, -1);
  EXPECT_FALSE(PriceButton(1)->ActiveSelf());
  const auto& sounds = NewGamePage::Instance()->SoundsPlayed();
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "unlock"), sounds.end());
  // A second tap chooses it: the whole table at once.
  Tap(Tile(1)->GetNode());
  EXPECT_EQ(s.ThemeIndex, 1);
  EXPECT_TRUE(list->SelectBgImage->ActiveInHierarchy());
  // One frame serves the whole list and is moved under the chosen tile, so its parent tells which
  // tile is marked.
  EXPECT_EQ(list->SelectBgImage->Parent(), Tile(1)->GetNode());
  ExpectDressedIn(ThemeManager::Instance());
  EXPECT_EQ(ThemeManager::Instance()->CurrentBackground()->Width(), 720);
  // Closing the panel stores the choice.
  ASSERT_TRUE(Ok(Run("click ThemePanel -1")));
  Wait(0.5f);
  EXPECT_FALSE(PanelOpen("ThemePanel"));
  // The record in memory is dropped, so the values checked next come from the store and prove that
  // closing the panel wrote them.
  profile::CommonSetting::ResetInstance();
  EXPECT_EQ(profile::CommonSetting::Instance().ThemeIndex, 1);
  EXPECT_TRUE(profile::CommonSetting::Instance().ThemeUnlockList[1]);
  // Turned to landscape, the table takes the landscape picture.
  ASSERT_TRUE(Ok(Run("rotate landscape")));
  Wait(1);
  ASSERT_TRUE(ThemeManager::Instance()->CurrentBackground());
  EXPECT_EQ(ThemeManager::Instance()->CurrentBackground()->Width(), 1280);
  // The manager loading the other picture is not enough; the table's image must have been given it
  // too.
  EXPECT_EQ(NewGamePage::Instance()->GameBg->GetSprite(), ThemeManager::Instance()->CurrentBackground());
}

TEST_F(ThemeGame, TilesNameTheThemeInChineseForChineseReadersAndInEnglishForEveryoneElse) {
  // The two Chinese settings expect the same name. German and Russian stand for the languages that
  // fall back to the English one.
  const struct {
    const char* language;
    const char* name;
  } cases[] = {{"English", "Autumn Maple"}, {"German", "Autumn Maple"}, {"Russian", "Autumn Maple"},
               {"Chinese", "\u79cb\u65e5\u67ab\u53f6"}, {"Traditional", "\u79cb\u65e5\u67ab\u53f6"}};
  for (const auto& c : cases) {
    language_ = c.language;
    // The old program goes before the language is refreshed, the same order as in TearDown.
    // MakeApp then starts the next one with language_ and resets the records, which is why both
    // welcome flags are set again.
    app_.reset();
    shell::LanguageService::RefreshLanguage();
    MakeApp();
    profile::PlayerData::Instance().NotFirstGame = true;
    profile::CommonSetting::Instance().IsRated = true;
    Boot();
    OpenThemeList();
    ASSERT_NE(Tile(1), nullptr) << c.language;
    EXPECT_EQ(Tile(1)->NameText->GetText(), c.name) << c.language;
  }
}

// "Midnight Garden" needs a smaller size than "Autumn Maple": every tile takes
// the smaller one, so the names of a row do not differ in size.
TEST_F(ThemeGame, EveryTileNamesItsThemeAtOneSize) {
  Boot();
  OpenThemeList();
  ThemePanel3* list = ThemePanel3::Instance();
  ASSERT_EQ(list->ThemeElementList.size(), 6u);
  Wait(0.1f);
  const int first = Tile(0)->NameText->ResolvedFontSize();
  // Six names that were not shrunk would also have equal sizes, so the size must first be shown to
  // lie below the unshrunk one.
  EXPECT_LT(first, shell::style::SmallSize + 2) << "the longest name is shrunk to fit";
  for (int i = 1; i < 6; ++i) EXPECT_EQ(Tile(i)->NameText->ResolvedFontSize(), first) << Tile(i)->NameText->GetText();
}

TEST_F(ThemeGame, TooFewCoinsOfferTheCoinVideoAndSpendNothing) {
  Boot();
  auto& s = profile::CommonSetting::Instance();
  OpenThemeList();
  // One coin short, the highest amount that must still be refused.
  s.Coin = ThemeManager::Instance()->Item(2)->Price - 1;
  Tap(PriceButton(2));
  Wait(0.5f);
  EXPECT_TRUE(PanelOpen("BuyCoinPanel"));
  EXPECT_EQ(s.Coin, ThemeManager::Instance()->Item(2)->Price - 1);
  EXPECT_FALSE(ThemeManager::Instance()->IsUnlocked(2));
  // Button 0 leaves the coin panel without buying, and the theme panel must still be open beneath
  // it.
  ASSERT_TRUE(Ok(Run("click BuyCoinPanel 0")));
  Wait(0.5f);
  EXPECT_FALSE(PanelOpen("BuyCoinPanel"));
  EXPECT_TRUE(PanelOpen("ThemePanel"));
}

// With the keyboard alone: Tab reaches the tabs and the close button around a
// page, the entries of the page shown (a picker's faces, the theme tiles in
// their scrolling list, landscape), and Enter presses them.
TEST_F(ThemeGame, TheKeyboardWalksTabsPagesAndThemeTiles) {
  Boot();
  ASSERT_TRUE(Ok(Run("rotate landscape")));
  Wait(1);
  auto& s = profile::CommonSetting::Instance();
  Tap(NewGamePage::Instance()->btnDaily);
  ASSERT_TRUE(ThemePanel::Instance());
  // Reads the focus text out of the state answer. The searched key, with its quotes and colon, is
  // 12 characters long, so the value starts at at + 12 and runs to the next quote. If the key
  // starts at 0 and the closing quote is at 19, the length is 19 - 0 - 12 = 7. Without the key the
  // result is empty.
  auto focus = [&] {
    const std::string state = Run("state");
    const auto at = state.find("\"keyboard\":\"");
    return at == std::string::npos ? std::string() : state.substr(at + 12, state.find('"', at + 12) - at - 12);
  };
  // Walks forward until the focus text is `want` (at most 40 keys).
  auto walkTo = [&](const std::string& want) {
    // The focus is compared before each key, so nothing is pressed when it is already there. The
    // limit stops the loop when the wanted entry cannot be reached.
    for (int i = 0; i < 40 && focus() != want; ++i) ASSERT_TRUE(Ok(Run("key Tab")));
    ASSERT_EQ(focus(), want);
  };
  walkTo("panel ThemePanel button 2");
  ASSERT_TRUE(Ok(Run("key Enter")));
  Wait(0.5f);
  walkTo("panel CardFacePanel button 4");
  ASSERT_TRUE(Ok(Run("key Enter")));
  Wait(0.5f);
  // The picker's button 0 closes it, so the faces start at button 1 and button 4 chooses face 3.
  EXPECT_EQ(s.CardFace, 3);
  walkTo("panel ThemePanel button 3");
  ASSERT_TRUE(Ok(Run("key Enter")));
  Wait(1.5f);
  ASSERT_TRUE(ThemePanel3::Instance());
  ASSERT_GE(ThemePanel3::Instance()->ThemeElementList.size(), 6u);
  // Unlocked through the manager and not by a tap, so the tile has to be told by RefreshLock
  // before its button reacts.
  s.Coin = ThemeManager::Instance()->Item(5)->Price;
  ASSERT_TRUE(ThemeManager::Instance()->Unlock(5));
  Tile(5)->RefreshLock();
  Wait(0.2f);
  ASSERT_TRUE(Tile(5)->Btn->IsInteractable());
  // The last tile lies below the list's visible part in landscape: the focus
  // scrolls it into view, and Enter on it chooses the theme.
  walkTo("panel ThemePanel3 item " + Tile(5)->GetNode()->Name());
  Wait(0.2f);
  auto& input = World().Service<engine::PointerInput>();
  const engine::Rect r = Tile(5)->GetNode()->LocalRect();
  const engine::Vec2 c = Tile(5)->GetNode()->LocalToWorld({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
  // Asks what a pointer would meet at the tile's middle. A tile still scrolled out of view would
  // not be hit there; a picture or text inside the tile counts as the tile.
  engine::Node* hit = input.Raycast(c);
  ASSERT_TRUE(hit);
  EXPECT_TRUE(hit == Tile(5)->GetNode() || hit->IsChildOf(Tile(5)->GetNode())) << hit->Name();
  ASSERT_TRUE(Ok(Run("key Enter")));
  Wait(0.5f);
  EXPECT_EQ(s.ThemeIndex, 5);
  walkTo("panel ThemePanel button -1");
  ASSERT_TRUE(Ok(Run("key Enter")));
  Wait(0.5f);
  EXPECT_FALSE(PanelOpen("ThemePanel"));
}

TEST_F(ThemeGame, ABuiltInChoiceClearsTheThemeAndReleasesItsPictures) {
  Boot();
  auto& s = profile::CommonSetting::Instance();
  OpenThemeList();
  // The theme is free, so the price button unlocks it with no coins set up.
  ASSERT_EQ(ThemeManager::Instance()->Item(0)->Price, 0);
  Tap(PriceButton(0));
  Tap(Tile(0)->GetNode());
  ASSERT_EQ(s.ThemeIndex, 0);
  ThemeManager* m = ThemeManager::Instance();
  ASSERT_TRUE(m->HasCardBundle());
  // The background page: a tap on the fourth tint.
  ASSERT_TRUE(Ok(Run("click ThemePanel 0")));
  Wait(0.3f);
  ASSERT_TRUE(BackGroundPanel::Instance());
  EXPECT_FALSE(BackGroundPanel::Instance()->SelectBgImage->ActiveSelf()) << "a theme overrides the built-in choice";
  ASSERT_TRUE(Ok(Run("click BackGroundPanel 3")));
  Wait(0.3f);
  EXPECT_EQ(s.ThemeIndex, -1);
  EXPECT_EQ(s.Background, 3);
  // Leaving a theme must drop its card pictures and its background, and not just change the stored
  // index.
  EXPECT_FALSE(m->HasCardBundle());
  EXPECT_FALSE(m->CurrentBackground());
  EXPECT_EQ(m->currentThemeIndex, -1);
  NewGamePage* page = NewGamePage::Instance();
  EXPECT_NE(page->GameBg->GetSprite()->Name().find("background_0"), std::string::npos);
  EXPECT_EQ(page->GameBg->GetColor(), profile::AppConfig::BackgroundColor[3]);
  for (game::PokerCard* c : Cards()) {
    // rfind from position 0 can match at the very start alone, so this checks the prefix of the
    // name.
    EXPECT_EQ(c->CardBgSprite->GetSprite()->Name().rfind("bigcard_", 0), 0u) << c->CardBgSprite->GetSprite()->Name();
    EXPECT_EQ(c->CardBackSprite->GetSprite()->Name(), "bg_cardback_22");
  }
  EXPECT_TRUE(BackGroundPanel::Instance()->SelectBgImage->ActiveSelf());
  // As in the theme list, one frame is moved under the chosen entry.
  EXPECT_EQ(BackGroundPanel::Instance()->SelectBgImage->Parent(), BackGroundPanel::Instance()->CardBackList[3]);
  // The list page drops its frame.
  ASSERT_TRUE(Ok(Run("click ThemePanel 3")));
  Wait(0.3f);
  EXPECT_FALSE(ThemePanel3::Instance()->SelectBgImage->ActiveSelf());
}

TEST_F(ThemeGame, TheSettingsRowsOpenEachPickerAlone) {
  Boot();
  auto& s = profile::CommonSetting::Instance();
  ASSERT_TRUE(Ok(Run("openpanel Prefabs/SettingPanelWSA")));
  Wait(0.5f);
  // One settings row: the button that opens the picker, the picker's name, the button to choose,
  // the button that closes it, and the setting with the value it must have afterwards.
  struct Case {
    int row;
    const char* panel;
    int choose;
    int close;
    // Points into the settings record, so the record must not be reset while the cases run.
    int* setting;
    int expected;
    const char* sprite;  // what a card or the table shows afterwards
  };
  // Counted before the pickers open and compared after the loop, so warnings from the start do not
  // matter.
  const int warnings = engine::Log::Count(engine::LogLevel::Warning);
  // The face picker closes with button 0 and its faces are shifted by one, so button 3 stores 2.
  // The other two close with -1 and store the button's own number.
  const Case cases[] = {
      {9, "BackGroundPanel", 6, -1, &s.Background, 6, "background_6"},
      {8, "CardBackPanel", 5, -1, &s.CardBack, 5, "bg_cardback_5"},
      {10, "CardFacePanel", 3, 0, &s.CardFace, 2, "standard_"},
  };
  for (const Case& k : cases) {
    ASSERT_TRUE(Ok(Run("click SettingPanel " + std::to_string(k.row)))) << k.panel;
    Wait(0.5f);
    ASSERT_TRUE(PanelOpen(k.panel)) << k.panel;
    ASSERT_TRUE(Ok(Run("click " + std::string(k.panel) + " " + std::to_string(k.choose)))) << k.panel;
    Wait(0.3f);
    EXPECT_EQ(*k.setting, k.expected) << k.panel;
    NewGamePage* page = NewGamePage::Instance();
    std::string shown;
    if (std::string(k.panel) == "BackGroundPanel") shown = page->GameBg->GetSprite()->Name();
    else if (std::string(k.panel) == "CardBackPanel") shown = Cards().front()->CardBackSprite->GetSprite()->Name();
    else shown = Cards().front()->CardBgSprite->GetSprite()->Name();
    EXPECT_NE(shown.find(k.sprite), std::string::npos) << k.panel << ": " << shown;
    ASSERT_TRUE(Ok(Run("click " + std::string(k.panel) + " " + std::to_string(k.close)))) << k.panel;
    Wait(0.5f);
    EXPECT_FALSE(PanelOpen(k.panel)) << k.panel;
    EXPECT_TRUE(PanelOpen("SettingPanel"));
  }
  // Opening the pickers asks for no picture that is not there.
  EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), warnings) << engine::Log::LastMessage();
  // The card-face picker lists every face style there is, the card-back
  // picker every back in the folder.
  EXPECT_EQ(AppearancePicker::ChoiceCount(World(), AppearancePicker::Kind::CardBack),
            game::CardBackRange(World()).last + 1);
  EXPECT_EQ(AppearancePicker::ChoiceCount(World(), AppearancePicker::Kind::CardFace),
            static_cast<int>(profile::AppConfig::CardDir.size()));
  // The backs count from 0, so at least 23 of them are needed for the default back, number 22, to
  // be among the choices.
  EXPECT_GE(AppearancePicker::ChoiceCount(World(), AppearancePicker::Kind::CardBack), 23);
  EXPECT_GE(AppearancePicker::ChoiceCount(World(), AppearancePicker::Kind::Background), 11);
}

TEST_F(ThemeGame, EveryFaceStyleShowsBigCardsAtTheBacksSizeFromAPictureNoSmallerThanDrawn) {
  Boot();
  // Landscape always takes big cards; at 1920 x 1080 a layout unit is 1.5 pixels.
  ASSERT_TRUE(Ok(Run("resize 1920 1080")));
  Wait(0.5f);
  NewGamePage* page = NewGamePage::Instance();
  ASSERT_TRUE(page->CanUseBigCard());
  const float scale = page->UICanvasScaler->ScaleFactor();
  ASSERT_NEAR(scale, 1.5f, 0.01f);
  // Checks every card's face and back: the size in layout units must equal the big card size, and
  // the picture needs at least that size times the scale in pixels. At 1.5, a width of 100 units
  // needs a picture 150 pixels wide.
  auto expectSizes = [&](const std::string& when) {
    const auto cards = Cards();
    ASSERT_EQ(cards.size(), 104u);
    for (game::PokerCard* c : cards) {
      for (engine::Image* img : {c->CardBgSprite, c->CardBackSprite}) {
        const engine::Vec2 size = img->GetNode()->Size();
        EXPECT_EQ(size.x, NewGamePage::BigCardSize.x) << when << " " << FaceName(c) << " " << img->GetNode()->Name();
        EXPECT_EQ(size.y, NewGamePage::BigCardSize.y) << when << " " << FaceName(c) << " " << img->GetNode()->Name();
        const engine::Vec2 pixels = img->GetSprite()->NativeSize();
        EXPECT_GE(pixels.x, size.x * scale) << when << " " << img->GetSprite()->Name() << " drawn larger than it is";
        EXPECT_GE(pixels.y, size.y * scale) << when << " " << img->GetSprite()->Name() << " drawn larger than it is";
      }
    }
  };
  ASSERT_TRUE(Ok(Run("openpanel Prefabs/SettingPanelWSA")));
  Wait(0.5f);
  ASSERT_TRUE(Ok(Run("click SettingPanel 10")));
  Wait(0.5f);
  ASSERT_TRUE(PanelOpen("CardFacePanel"));
  const int styles = static_cast<int>(profile::AppConfig::CardDir.size());
  for (int style = 0; style < styles; ++style) {
    // Shifted by one because button 0 closes the picker.
    ASSERT_TRUE(Ok(Run("click CardFacePanel " + std::to_string(style + 1))));
    Wait(0.3f);
    ASSERT_EQ(profile::CommonSetting::Instance().CardFace, style);
    // Makes sure that the new style's pictures are on the table, or the sizes of the previous
    // style would be measured again.
    ASSERT_NE(Cards().front()->CardBgSprite->GetSprite()->Name().find(profile::AppConfig::CardFaceHead[style]),
              std::string::npos);
    expectSizes("style " + std::to_string(style) + " chosen");
  }
  ASSERT_TRUE(Ok(Run("click CardFacePanel 0")));
  Wait(0.5f);
  ASSERT_TRUE(Ok(Run("back")));
  Wait(0.5f);
  for (int style = 0; style < styles; ++style) {
    // The second round writes the setting directly and deals anew, so the sizes are checked on
    // cards dressed by a deal and not by the picker.
    profile::CommonSetting::Instance().CardFace = style;
    ASSERT_TRUE(Ok(Run("new")));
    Wait(2.5f);
    expectSizes("a new game in style " + std::to_string(style));
  }
}

TEST_F(ThemeGame, TheSetCommandPutsTheLookOnTheTableOfTheGameInPlay) {
  Boot();
  NewGamePage* page = NewGamePage::Instance();
  ThemeManager* m = ThemeManager::Instance();
  // Takes the columns, the stock and the step count as text. Nothing about the look is included,
  // so two equal texts mean the same game in play.
  auto tableOf = [this] {
    engine::Json state = engine::Json::parse(Run("state"));
    return state["table"]["columns"].dump() + state["table"]["stock"].dump() + state["table"]["steps"].dump();
  };
  const std::string table = tableOf();
  // Each call names the whole look, so a command that changes one choice is also checked for
  // leaving the other two as they were.
  auto expectBuiltIn = [&](int back, int background, int face, const std::string& when) {
    EXPECT_EQ(page->GameBg->GetColor(), profile::AppConfig::BackgroundColor[background]) << when;
    const auto cards = Cards();
    ASSERT_EQ(cards.size(), 104u);
    for (game::PokerCard* c : cards) {
      EXPECT_EQ(c->CardBackSprite->GetSprite()->Name(), "bg_cardback_" + std::to_string(back)) << when;
      EXPECT_NE(c->CardBgSprite->GetSprite()->Name().find(profile::AppConfig::CardFaceHead[face]), std::string::npos)
          << when << ": " << c->CardBgSprite->GetSprite()->Name();
    }
  };
  // A reference, so the values passed on below are those in force at each call.
  const auto& s = profile::CommonSetting::Instance();
  ASSERT_TRUE(Ok(Run("set CardBack 7")));
  expectBuiltIn(7, s.Background, s.CardFace, "a new back");
  ASSERT_TRUE(Ok(Run("set Background 3")));
  expectBuiltIn(7, 3, s.CardFace, "a new background");
  ASSERT_TRUE(Ok(Run("set CardFace 2")));
  expectBuiltIn(7, 3, 2, "a new face style");
  // A theme dresses the whole table; leaving it brings the built-in choices back.
  ASSERT_TRUE(Ok(Run("set ThemeIndex 1")));
  ExpectDressedIn(m);
  ASSERT_TRUE(Ok(Run("set ThemeIndex -1")));
  EXPECT_FALSE(m->HasCardBundle());
  EXPECT_FALSE(m->CurrentBackground());
  expectBuiltIn(7, 3, 2, "the theme left");
  EXPECT_EQ(tableOf(), table) << "the game in play goes on, no new deal";
}

TEST_F(ThemeGame, AChosenThemeDressesTheTableAfterItsFirstFrame) {
  Boot();
  OpenThemeList();
  Tap(PriceButton(0));
  Tap(Tile(0)->GetNode());
  ASSERT_TRUE(Ok(Run("click ThemePanel -1")));
  Wait(0.5f);
  // The next start, from the stored records and the files on disk.
  MakeApp();
  ASSERT_EQ(profile::CommonSetting::Instance().ThemeIndex, 0);
  World().LoadSceneNow(shell::kBootScene);
  NewGamePage* page = nullptr;
  // Goes one frame at a time, so that the checks below run right after the frame in which the page
  // has started. A longer step could run past it and find the theme already loaded. The limit is
  // 120 frames, 2 seconds.
  for (int frame = 0; frame < 120 && !(page && page->PageStarted()); ++frame) {
    app_->Advance(1);
    page = NewGamePage::Instance();
  }
  ASSERT_TRUE(page && page->PageStarted());
  ThemeManager* m = ThemeManager::Instance();
  EXPECT_FALSE(m->CurrentBackground()) << "no theme picture is decoded before the page's first frame";
  EXPECT_FALSE(m->HasCardBundle());
  ASSERT_TRUE(Ok(Run("new")));
  Wait(2.5f);
  ExpectDressedIn(m);
}

TEST_F(ThemeGame, ATileWaitsForItsFilesAndBecomesChoosableWhenTheyArrive) {
  Boot();
  ThemeManager* m = ThemeManager::Instance();
  // A copy, so the file names stay at hand whatever the manager does with its list.
  const ThemeItem item = *m->Item(3);
  // The files went missing since the last check.
  fs::remove(dataDir_ / "bg" / (item.BgIndex + "_h.jpg"));
  fs::remove(dataDir_ / "ab" / item.ABName);
  // Unlocked directly, so that the missing files are the one thing holding the tile back.
  profile::CommonSetting::Instance().ThemeUnlockList.at(3) = true;
  // OpenThemeList is not used here because its wait of 1.5 seconds would run past the tile's next
  // check, and the waiting state would be missed.
  Tap(NewGamePage::Instance()->btnDaily);
  ASSERT_TRUE(Ok(Run("click ThemePanel 3")));
  Wait(0.1f);
  ThemeElement* tile = Tile(3);
  ASSERT_TRUE(tile);
  // The first check queued them; the tile asks again every second.
  EXPECT_EQ(tile->showsuccess, 1);
  EXPECT_TRUE(tile->LoadingImage->ActiveSelf());
  EXPECT_FALSE(tile->Btn->IsInteractable());
  // The wait of 6 frames and the 14 frames of this tap make 20, a third of a second, so the tile
  // has not yet asked again and must still show 1 afterwards.
  Tap(tile->GetNode());
  EXPECT_EQ(profile::CommonSetting::Instance().ThemeIndex, -1) << "not before its files are there";
  EXPECT_EQ(tile->showsuccess, 1);
  // Long enough to take in the next one-second check, which finds the files back.
  Wait(1.5f);
  EXPECT_EQ(tile->showsuccess, 2);
  EXPECT_FALSE(tile->LoadingImage->ActiveSelf());
  EXPECT_TRUE(tile->Btn->IsInteractable());
  EXPECT_TRUE(fs::exists(dataDir_ / "ab" / item.ABName));
  Tap(tile->GetNode());
  EXPECT_EQ(profile::CommonSetting::Instance().ThemeIndex, 3);
}

TEST_F(ThemeGame, TheBackKeyClosesThePanelAndStoresTheChoice) {
  Boot();
  OpenThemeList();
  Tap(PriceButton(0));
  Tap(Tile(0)->GetNode());
  ASSERT_EQ(profile::CommonSetting::Instance().ThemeIndex, 0);
  ASSERT_TRUE(Ok(Run("back")));
  Wait(0.5f);
  EXPECT_FALSE(PanelOpen("ThemePanel"));
  EXPECT_FALSE(ThemePanel3::Instance()) << "the pages go with the panel";
  // Read again from the store, which shows that the back key saves just as the close button does.
  profile::CommonSetting::ResetInstance();
  EXPECT_EQ(profile::CommonSetting::Instance().ThemeIndex, 0);
  // A picker opened from the settings answers the back key itself.
  ASSERT_TRUE(Ok(Run("openpanel Prefabs/SettingPanelWSA")));
  Wait(0.5f);
  ASSERT_TRUE(Ok(Run("click SettingPanel 8")));
  Wait(0.5f);
  ASSERT_TRUE(PanelOpen("CardBackPanel"));
  // One back key closes the picker alone; the settings panel below must stay open.
  ASSERT_TRUE(Ok(Run("back")));
  Wait(0.5f);
  EXPECT_FALSE(PanelOpen("CardBackPanel"));
  EXPECT_TRUE(PanelOpen("SettingPanel"));
}

TEST_F(ThemeGame, TheEightSpriteDirectoriesAreKnownByName) {
  Boot();
  EXPECT_EQ(ResourceLoadHelper::SpritePath().size(), 8u);
  EXPECT_TRUE(ResourceLoadHelper::GetSpriteByName(World(), "Setting", "btn_on"));
  EXPECT_TRUE(ResourceLoadHelper::GetSpriteByName(World(), "StandardCard", "standard_club12"));
  EXPECT_TRUE(ResourceLoadHelper::GetSpriteByName(World(), "DailyChallenge", "cup3"));
  EXPECT_FALSE(ResourceLoadHelper::GetSpriteByName(World(), "Setting", "no_such_picture"));
  EXPECT_FALSE(ResourceLoadHelper::GetSpriteByName(World(), "Setting", ""));
  EXPECT_FALSE(ResourceLoadHelper::GetSpriteByName(World(), "", "btn_on"));
  // The picture was found under Setting above, so this miss comes from the directory name and
  // shows that no other directory is searched in its place.
  EXPECT_FALSE(ResourceLoadHelper::GetSpriteByName(World(), "Textures", "btn_on")) << "not one of the eight";
}

}  // namespace
}  // namespace themes::testing
