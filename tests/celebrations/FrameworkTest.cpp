// The common rules of every celebration, played after a real winning move.
#include "CelebrationFixture.h"

#include "engine/app/AppLifecycle.h"
#include "profile/AppConfig.h"
#include "shell/AppGameRoot.h"

namespace celebrationtest {

using profile::GameState;

TEST_F(Celebrations, TheWinningMoveStartsTheChosenCelebrationWithThePileTakenOver) {
  BootIntoGame();
  celebrations::BaseWinAnimation* a = WinWith(2);
  ASSERT_NE(a, nullptr);
  EXPECT_STREQ(a->Name(), "CircleAnimation");
  EXPECT_EQ(page->State(), GameState::Win);
  EXPECT_TRUE(page->CollectionCardsList_1.empty()) << "the celebration owns the cards";
  ASSERT_EQ(a->AnimationCardsList.size(), 52u);
  ASSERT_EQ(a->NoEffectCards.size(), 52u);
  // Entry 0 is the last card removed: the King of the diamonds just completed.
  EXPECT_EQ(a->AnimationCardsList[0]->CardNumber, 13);
  EXPECT_EQ(a->AnimationCardsList[0]->CardSuit, 3);
  EXPECT_EQ(a->AnimationCardsList[12]->CardNumber, 1);
  EXPECT_EQ(CardObjects(true), 52) << "the runs removed first are hidden";
  for (int i = 0; i < 120; ++i) {
    Wait(1.f / 60);
    ASSERT_TRUE(page->CollectionCardsList_1.empty());
  }
  std::string why;
  EXPECT_TRUE(page->CheckCardInvariant(&why)) << why;
}

TEST_F(Celebrations, ATouchInTheFirstFrameEndsItAndTheWinPanelFollows) {
  BootIntoGame();
  celebrations::BaseWinAnimation* a = WinWith(2);
  ASSERT_NE(a, nullptr);
  Press();
  Wait(1.f / 60);
  EXPECT_TRUE(a->gameover);
  EXPECT_TRUE(a->effectEnd);
  EXPECT_EQ(page->State(), GameState::Win) << "not credited before the win panel";
  EXPECT_EQ(CardObjects(true), 0) << "every card hidden at the end";
  Release();
  Wait(0.25f);
  EXPECT_FALSE(Open("WinPanel"));
  Wait(0.1f);
  EXPECT_TRUE(Open("WinPanel"));
  EXPECT_EQ(page->State(), GameState::LevelClear);
}

// The back key while a won game celebrates, or waits for its win panel,
// opens no quit panel under the win panel that follows; once the win panel
// has credited the game, the back key is the table's again.
TEST_F(Celebrations, TheBackKeyDuringTheWinOpensNoQuitPanel) {
  for (bool animation : {true, false}) {
    SCOPED_TRACE(animation);
    if (!page) BootIntoGame(animation);
    profile::CommonSetting::Instance().WinAnimation = animation;
    if (animation) {
      ASSERT_NE(WinWith(2), nullptr);
    } else {
      OneMoveFromWin();
      ASSERT_NE(Run("drag 1 0 0").find("\"moved\":true"), std::string::npos);
    }
    Wait(0.5f);
    Run("back");
    Wait(0.2f);
    EXPECT_FALSE(Open("QuitPanel"));
    if (animation) {
      Press();
      Wait(1.f / 60);
      Release();
    }
    Wait(1.5f);
    ASSERT_TRUE(Open("WinPanel"));
    EXPECT_FALSE(Open("QuitPanel"));
    Run("back");  // the win panel's own key: closed, the table left empty
    Wait(0.2f);
    EXPECT_FALSE(Open("WinPanel"));
    Run("back");
    Wait(0.2f);
    EXPECT_TRUE(Open("QuitPanel"));
    Run("back");
    Wait(1);
    EXPECT_FALSE(Open("QuitPanel"));
  }
}

// The program closed in the 0.3 s between the celebration's end and the win
// panel keeps the won game for the next start; closed on the panel, the win
// has been credited once and is not credited again.
class QuitAroundTheWinPanel : public Celebrations, public ::testing::WithParamInterface<bool> {};

TEST_P(QuitAroundTheWinPanel, CreditsTheWinOnce) {
  const bool panelOpen = GetParam();
  BootIntoGame();
  ASSERT_NE(WinWith(2), nullptr);
  Press();
  Wait(1.f / 60);
  Release();
  Wait(panelOpen ? 0.5f : 0.1f);
  ASSERT_EQ(Open("WinPanel"), panelOpen);
  World().Service<engine::AppLifecycle>().Quit();
  ResetRecords();  // the next start reads the store
  auto& data = profile::GameData::Instance();
  auto& player = profile::PlayerData::Instance();
  const int coins = profile::CommonSetting::Instance().Coin;
  shell::AppGameRoot::CreditUncreditedWin(data, player);
  EXPECT_EQ(data.state, GameState::LevelClear);
  EXPECT_EQ(player.FourPairsWonCounts, 1);
  EXPECT_EQ(coins, panelOpen ? profile::AppConfig::WinCoin : 0);
}

INSTANTIATE_TEST_SUITE_P(Celebrations, QuitAroundTheWinPanel, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "OnThePanel" : "BeforeThePanel");
                         });

// Whichever way a celebration ends by itself, a touch before that ends it
// once: the win flow does not come a second time.
TEST_F(Celebrations, AnEndAfterATouchDoesNotRunTheWinFlowAgain) {
  struct Case {
    int number;
    float naturalEnd;
  } cases[] = {{2, 9.5f}, {3, 7.8f}, {4, 8.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    if (!page) BootIntoGame();
    celebrations::BaseWinAnimation* a = WinWith(c.number);
    ASSERT_NE(a, nullptr);
    Wait(0.5f);
    Press();
    Wait(1.f / 60);
    Release();
    ASSERT_TRUE(a->effectEnd);
    Wait(0.5f);
    ASSERT_TRUE(Open("WinPanel"));
    ASSERT_NE(Run("click WinPanel 0").find("\"ok\":true"), std::string::npos);
    Wait(0.5f);
    ASSERT_FALSE(Open("WinPanel"));
    Wait(c.naturalEnd);
    EXPECT_FALSE(Open("WinPanel")) << "the celebration's own end came after the touch";
    Wait(12);
  }
}

// Square leaves four cards out of its figure and the waterfall uses one run
// only: those cards go with the rest.
TEST_F(Celebrations, TheCardObjectsAreGoneTwelveSecondsAfterTheEnd) {
  struct Case {
    int number;
    float endMin, endMax;
  } cases[] = {{2, 8.9f, 9.1f}, {0, 7.1f, 7.3f}, {6, 6.f, 100.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    if (!page) BootIntoGame();
    celebrations::BaseWinAnimation* a = WinWith(c.number);
    ASSERT_NE(a, nullptr);
    engine::Weak<celebrations::BaseWinAnimation> alive(a);
    int frames = 0;
    while (!a->effectEnd && frames < 7000) Wait(1.f / 60), ++frames;
    ASSERT_TRUE(a->effectEnd) << "ends by itself";
    EXPECT_GE(frames / 60.f, c.endMin);
    EXPECT_LE(frames / 60.f, c.endMax);
    EXPECT_EQ(CardObjects(), 104);
    EXPECT_EQ(CardObjects(true), 0) << "nothing left on the screen";
    Wait(11.8f);
    EXPECT_EQ(CardObjects(), 104);
    EXPECT_TRUE(page->CollectionCardsList_1.empty());
    Wait(0.4f);
    EXPECT_EQ(CardObjects(), 0);
    EXPECT_EQ(alive.Get(), nullptr) << "the celebration removes itself";
    EXPECT_EQ(page->AnimationTransform->ChildCount(), 0) << "containers destroyed";
    Run("click WinPanel 0");
  }
}

// A window turned into the other shape during a celebration ends it as a
// touch would: every card hidden at once, the table laid out for the new
// shape, and the win panel opens inside the new window. A new size of the
// same shape lets it play on.
TEST_F(Celebrations, TurningTheWindowEndsTheCelebrationIntoAWinPanelOfTheNewShape) {
  struct Case {
    const char* before;  // the window when the game is won
    const char* after;
    int w, h;  // the new window
  } cases[] = {{"portrait", "landscape", 1280, 720}, {"landscape", "portrait", 720, 1280}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    if (!page) BootIntoGame();
    ASSERT_TRUE(Run("rotate " + std::string(c.before)).find("\"ok\":true") != std::string::npos);
    Wait(0.5f);
    celebrations::BaseWinAnimation* a = WinWith(2);
    ASSERT_NE(a, nullptr);
    const bool landscapeBefore = page->IsLandscape();
    Wait(1);
    // Taller or wider within the same shape: it plays on.
    Run(std::string("resize ") + (landscapeBefore ? "1400 720" : "720 1400"));
    Wait(0.2f);
    ASSERT_FALSE(a->effectEnd) << "a new size of the same shape";
    EXPECT_GT(CardObjects(true), 0);
    Run("rotate " + std::string(c.after));
    Wait(1.f / 60);
    EXPECT_TRUE(a->effectEnd);
    EXPECT_EQ(CardObjects(true), 0) << "nothing left on the screen or off it";
    Wait(0.5f);
    EXPECT_NE(page->IsLandscape(), landscapeBefore) << "the table follows the window once the celebration is over";
    ASSERT_TRUE(Open("WinPanel"));
    // The win panel's sheet lies inside the new window.
    shell::PanelComponent* panel = shell::FindOpenPanel(World(), "WinPanel");
    engine::Node* sheet = panel ? panel->GetNode()->Find("Fit/Sheet") : nullptr;
    ASSERT_NE(sheet, nullptr);
    const engine::Rect r = sheet->LocalRect();
    const engine::Vec2 lo = sheet->LocalToWorld({r.x, r.y}), hi = sheet->LocalToWorld({r.x + r.w, r.y + r.h});
    EXPECT_GE(std::min(lo.x, hi.x), -0.5f);
    EXPECT_GE(std::min(lo.y, hi.y), -0.5f);
    EXPECT_LE(std::max(lo.x, hi.x), c.w + 0.5f);
    EXPECT_LE(std::max(lo.y, hi.y), c.h + 0.5f);
    Wait(12);
    EXPECT_EQ(CardObjects(), 0);
    Run("click WinPanel 0");
    Wait(1);
  }
}

TEST_F(Celebrations, WithTheSettingOffNoCelebrationRuns) {
  BootIntoGame(false);
  celebrations::SetNextWinAnimation(2);
  OneMoveFromWin();
  ASSERT_NE(Run("drag 1 0 0").find("\"moved\":true"), std::string::npos);
  for (int i = 0; i < 150; ++i) {
    Wait(1.f / 60);
    ASSERT_EQ(Current(), nullptr);
  }
  EXPECT_TRUE(Open("WinPanel"));
  EXPECT_EQ(page->CollectionCardsList_1.size(), 104u) << "the pile stays as it is";
}

TEST_F(Celebrations, TheCatalogueNamesAndNumbersAgree) {
  const char* names[celebrations::kWinAnimationCount] = {
      "SquareCardAnimation",         "OlympicCircleAnimation", "CircleAnimation",
      "DollCircleAnimation",         "AllCardDownAnimation",   "CircleReverseAnimation",
      "WaterFallAnimation",          "TrefoilAnimation",       "FourCloverAnimation",
      "HeartAnimation",              "CardRandomPositionAnimation", "CardRhombusAnimation",
      "CardsMoveOutsiteAnimation",   "CardsRotateYAnimation",  "CardPigAnimation"};
  for (int n = 0; n < celebrations::kWinAnimationCount; ++n) {
    SCOPED_TRACE(n);
    EXPECT_STREQ(celebrations::WinAnimationName(n), names[n]);
    auto made = celebrations::MakeWinAnimation(n);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Number(), n);
    EXPECT_STREQ(made->Name(), names[n]);
  }
  EXPECT_EQ(celebrations::MakeWinAnimation(15), nullptr);
  EXPECT_EQ(celebrations::MakeWinAnimation(-1), nullptr);
}

TEST_F(Celebrations, TheDrawCoversEveryNumber) {
  BootIntoGame();
  std::set<int> seen;
  for (int i = 0; i < 200 && seen.size() < 15; ++i) {
    page->CollectionCardsList_1.clear();
    ASSERT_TRUE(page->OnTestAnimation());
    celebrations::BaseWinAnimation* a = Current();
    ASSERT_NE(a, nullptr);
    seen.insert(a->Number());
    a->effectEnd = true;  // keeps the win flow out of this draw-only check
    a->DestroyAllData();
    Wait(1.f / 60);
  }
  EXPECT_EQ(seen.size(), 15u);
}

TEST_F(Celebrations, CelebrateCommandDealsAWonTableAndPlaysTheNumber) {
  BootIntoGame();
  const std::string answer = Run("celebrate 2");
  EXPECT_NE(answer.find("\"name\":\"CircleAnimation\""), std::string::npos) << answer;
  ASSERT_NE(Current(), nullptr);
  ASSERT_EQ(Current()->AnimationCardsList.size(), 52u);
  // The preview laid eight runs Ace to King: each group is King down to Ace.
  for (int k = 0; k < 52; ++k) EXPECT_EQ(Current()->AnimationCardsList[static_cast<size_t>(k)]->CardNumber, 13 - k % 13) << k;
  for (game::PokerCard* card : Current()->NoEffectCards) EXPECT_FALSE(card->IsBack());
  EXPECT_NE(Run("state").find("\"running\":true"), std::string::npos);
  EXPECT_NE(Run("celebrate 3").find("still running"), std::string::npos);
  EXPECT_NE(Run("celebrate 15").find("\"ok\":false"), std::string::npos);
  Wait(9.5f);
  EXPECT_TRUE(Open("WinPanel"));
  ASSERT_NE(Run("click WinPanel 0").find("\"ok\":true"), std::string::npos);
  // Again while the first one waits for its clean-up.
  EXPECT_NE(Run("celebrate 5").find("CircleReverseAnimation"), std::string::npos);
}

}  // namespace celebrationtest
