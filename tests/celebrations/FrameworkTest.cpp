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
