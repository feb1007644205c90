// The table's advertising through the program's own wiring and the simulated
// ad service: the bottom banner of every set-up, the full-screen ad of a new
// game once five games were started, and the guide's walkthrough without the
// banner. Everything is pressed as a player would.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "engine/app/HeadlessCommands.h"
#include "engine/core/Node.h"
#include "engine/input/PointerInput.h"
#include "engine/platform/BuildSettings.h"
#include "engine/platform/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/NewGamePage.h"
#include "game/PokerCard.h"
#include "promo/moregame/MoreGameManager.h"
#include "promo/panels/PromoInstall.h"
#include "shell/PromoCalls.h"
#include "shell/panels/NewGamePanel.h"
#include "shell/panels/QuitPanel.h"
#include "shell/panels/RulesPanel.h"

namespace shelltest {
namespace {

class SimulatedAds : public ShellApp {
 protected:
  void SetUp() override {
    ShellApp::SetUp();
    savedWire_ = shell::PromoCalls::Wire();
    World().Service<engine::BuildSettings>().Set("AdProvider", "simulated");
    MoreSettings(World().Service<engine::BuildSettings>());
    promo::InstallPromo(World());
  }
  virtual void MoreSettings(engine::BuildSettings&) {}
  void TearDown() override {
    shell::PromoCalls::Wire() = savedWire_;
    ShellApp::TearDown();
  }
  static bool Ok(const std::string& answer) { return answer.find("\"ok\":true") != std::string::npos; }
  bool BannerShown() {
    engine::Node* b = World().FindRoot("SimulatedBannerAd");
    return b && b->ActiveInHierarchy();
  }
  engine::Node* Interstitial() { return World().FindRoot("SimulatedInterstitialAd"); }
  // A press and release at the centre of a node, as a finger would.
  void Tap(engine::Node* n) {
    ASSERT_NE(n, nullptr);
    const engine::Rect r = n->LocalRect();
    const engine::Vec2 p = n->LocalToWorld({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
    auto& input = World().Service<engine::PointerInput>();
    engine::Node* hit = input.Raycast(p);
    EXPECT_TRUE(hit && (hit == n || hit->IsChildOf(n))) << (hit ? engine::NodePath(hit) : std::string("nothing"));
    input.Press(p.x, p.y);
    Wait(1.f / 60);
    input.Release(p.x, p.y);
    Wait(1.f / 60);
  }
  // The bottom bar's new-game button, then the sheet's "new deal".
  void NewDealFromTheBar() {
    game::NewGamePage* page = game::NewGamePage::Instance();
    ASSERT_NE(page, nullptr);
    Tap(page->btnStartGame);
    Wait(0.6f);
    const std::string answer = Run("click NewGamePanel 1");
    ASSERT_TRUE(Ok(answer)) << answer;
    Wait(2.5f);
  }
  shell::PromoWiring savedWire_;
};

TEST_F(SimulatedAds, EveryTableAsksForTheBannerAndNewDealsShowTheFullScreenAdAfterFiveGames) {
  Boot();
  ASSERT_TRUE(Ok(Run("click NewPlayerPanel 2")));
  Wait(3);
  EXPECT_TRUE(BannerShown()) << "the guide's table asks for its banner";
  World().Service<engine::Random>().Seed(11);
  int shownEarly = 0, shownLate = 0;
  for (int deal = 0; deal < 14; ++deal) {
    const int started = profile::PlayerData::Instance().GetPlayGameCount();
    NewDealFromTheBar();
    if (engine::Node* ad = Interstitial()) {
      (started >= 5 ? shownLate : shownEarly) += 1;
      Wait(5.5f);  // the simulated interstitial may be closed after 5 s
      engine::Node* close = ad->Find("Card/Button");
      ASSERT_NE(close, nullptr);
      Tap(close);
      Wait(0.5f);
      EXPECT_EQ(Interstitial(), nullptr);
    }
    EXPECT_TRUE(BannerShown()) << "deal " << deal;
  }
  EXPECT_EQ(shownEarly, 0) << "no full-screen ad before five games were started";
  EXPECT_GE(shownLate, 2);
}

TEST_F(SimulatedAds, TheGuidesWalkthroughHidesTheBannerAndGivesItBackWhenClosed) {
  Boot();
  ASSERT_TRUE(Ok(Run("click NewPlayerPanel 1")));
  Wait(2);
  shell::RulesPanel* rules = shell::RulesPanel::Instance();
  ASSERT_NE(rules, nullptr);
  EXPECT_FALSE(rules->showAd);
  EXPECT_FALSE(BannerShown());
  Run("rotate landscape");
  Wait(1);
  Run("rotate portrait");
  Wait(1);
  EXPECT_FALSE(BannerShown()) << "a rotation brings no banner into the walkthrough";
  ASSERT_TRUE(Ok(Run("click RulesPanel 0")));
  Wait(1.5f);
  EXPECT_EQ(shell::RulesPanel::Instance(), nullptr);
  EXPECT_TRUE(BannerShown());
}

TEST_F(SimulatedAds, TheLoadedNativeAdIsDrawnOnTheQuitPanelAndTheNewGameSheet) {
  Boot();
  ASSERT_TRUE(Ok(Run("click NewPlayerPanel 2")));
  Wait(3);
  ASSERT_TRUE(Ok(Run("back")));
  Wait(1);
  std::string panels = Run("panels");
  EXPECT_NE(panels.find("Leave the game?"), std::string::npos) << panels;
  EXPECT_NE(panels.find("Simulated native ad"), std::string::npos) << panels;
  ASSERT_TRUE(Ok(Run("click QuitPanel 0")));
  Wait(2);  // the panel slides out, the next native ad loads
  Tap(game::NewGamePage::Instance()->btnStartGame);
  Wait(0.6f);
  panels = Run("panels");
  EXPECT_NE(panels.find("Simulated native ad"), std::string::npos) << panels;
  EXPECT_NE(panels.find("New deal"), std::string::npos) << panels;
  // The sheet's buttons stay pressable above the banner.
  ASSERT_TRUE(Ok(Run("click NewGamePanel 2")));
}

// The native ad tells the panel whether it showed: the quit panel slides up
// the ad card or, while no ad is loaded (the next one is asked for when the
// panel closes), the promotion card; the new-game sheet shows the ad and
// covers its mask, or hides the slot.
TEST_F(SimulatedAds, TheNativeAdsOutcomeDecidesWhatTheQuitPanelAndTheSheetShow) {
  Boot();
  ASSERT_TRUE(Ok(Run("click NewPlayerPanel 2")));
  Wait(3);
  auto quitCards = [&] {
    shell::QuitPanel* quit = shell::QuitPanel::Instance();
    EXPECT_NE(quit, nullptr);
    if (!quit) return std::string("none");
    engine::Node* ad = quit->GetNode()->Find("Fit/ad");
    engine::Node* prize = quit->GetNode()->Find("Fit/prize");
    return std::string(ad && ad->ActiveSelf() ? "ad" : "") + (prize && prize->ActiveSelf() ? "prize" : "");
  };
  ASSERT_TRUE(Ok(Run("back")));
  Wait(1);
  EXPECT_EQ(quitCards(), "ad");
  ASSERT_TRUE(Ok(Run("click QuitPanel 0")));
  Wait(0.7f);  // slid out; the next native ad is on its way
  ASSERT_EQ(shell::QuitPanel::Instance(), nullptr);
  ASSERT_TRUE(Ok(Run("back")));
  Wait(0.2f);
  EXPECT_EQ(quitCards(), "prize");
  EXPECT_EQ(Run("panels").find("Simulated native ad"), std::string::npos);
  ASSERT_TRUE(Ok(Run("click QuitPanel 0")));
  Wait(1.5f);
  game::NewGamePage* page = game::NewGamePage::Instance();
  Tap(page->btnStartGame);
  Wait(0.6f);
  shell::NewGamePanel* sheet = shell::NewGamePanel::Instance();
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(sheet->NativeAdTransform->ActiveSelf());
  EXPECT_FALSE(sheet->UIMask->IsInteractable()) << "the ad takes the taps beside the sheet";
  ASSERT_TRUE(Ok(Run("back")));
  Wait(0.2f);  // the next native ad is on its way
  Tap(page->btnStartGame);
  EXPECT_FALSE(sheet->NativeAdTransform->ActiveSelf()) << "no ad loaded yet: the slot stays hidden";
  EXPECT_TRUE(sheet->UIMask->IsInteractable());
}

// The ad service has no interstitial for the first load of each unit.
class SimulatedAdsWithoutFill : public SimulatedAds {
 protected:
  void MoreSettings(engine::BuildSettings& build) override { build.Set("SimulatedInterstitialFailures", "2"); }
};

TEST_F(SimulatedAdsWithoutFill, AnInterstitialThatFailedToLoadIsAskedForAgainInTimeForTheNextNewGame) {
  Boot();
  ASSERT_TRUE(Ok(Run("click NewPlayerPanel 2")));
  Wait(3);
  // Both interstitial loads of the start failed; the loads are tried again
  // while the player plays, so the first new game that may show one does.
  std::vector<bool> asked;
  auto& hooks = game::NewGamePage::Hooks();
  auto show = hooks.showFullScreenAd;
  hooks.showFullScreenAd = [show, &asked] {
    asked.push_back(show());
    return asked.back();
  };
  World().Service<engine::Random>().Seed(11);
  for (int deal = 0; deal < 14 && asked.empty(); ++deal) NewDealFromTheBar();
  ASSERT_FALSE(asked.empty()) << "no new game asked for a full-screen ad";
  EXPECT_TRUE(asked.front()) << "the first eligible new game had no interstitial to show";
  EXPECT_NE(Interstitial(), nullptr);
}

class SimulatedAdsLandscape : public SimulatedAds {
 protected:
  SimulatedAdsLandscape() { width_ = 1280, height_ = 720; }
};

// Lower-left and upper-right corners of a node in screen pixels (y up).
engine::Rect ScreenRect(const engine::Node* n) {
  const engine::Rect r = n->LocalRect();
  const engine::Vec2 a = n->LocalToWorld({r.x, r.y}), b = n->LocalToWorld({r.x + r.w, r.y + r.h});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.w - 0.5f && b.x < a.x + a.w - 0.5f && a.y < b.y + b.h - 0.5f && b.y < a.y + a.h - 0.5f;
}

TEST_F(SimulatedAdsLandscape, TheBannerCoversNothingOfTheTableAndTheStockStandsClearOfTheRaisedBar) {
  Boot();
  ASSERT_TRUE(Ok(Run("click NewPlayerPanel 2")));
  Wait(3);
  ASSERT_TRUE(BannerShown());
  for (const bool leftHand : {false, true}) {
    if (leftHand) ASSERT_TRUE(Ok(Run("set LeftHand true")));
    Wait(0.5f);
    game::NewGamePage* page = game::NewGamePage::Instance();
    const engine::Rect banner = ScreenRect(World().FindRoot("SimulatedBannerAd")->Find("Banner"));
    ASSERT_GT(banner.h, 50.f);
    ASSERT_EQ(page->washedCardsList.size(), 50u) << "a fresh game: all five heaps";
    std::vector<engine::Node*> bar{page->btnSetting, page->btnDaily, page->btnStartGame, page->btnHint,
                                   page->btnMoreGame, page->btnPopStep->GetNode()};
    for (engine::Node* b : bar) EXPECT_FALSE(Overlap(ScreenRect(b), banner)) << b->Name() << " under the banner";
    for (game::PokerCard* card : page->washedCardsList) {
      const engine::Rect c = ScreenRect(card->CardBackSprite->GetNode());
      EXPECT_FALSE(Overlap(c, banner)) << "stock card " << card->CardIndex << " under the banner";
      for (engine::Node* b : bar)
        EXPECT_FALSE(Overlap(c, ScreenRect(b))) << "stock card " << card->CardIndex << " over " << b->Name();
    }
    for (const auto& column : page->DealCardsTotalList)
      for (game::PokerCard* card : column)
        EXPECT_FALSE(Overlap(ScreenRect((card->IsBack() ? card->CardBackSprite : card->CardBgSprite)->GetNode()), banner))
            << "a column's card under the banner";
  }
}

TEST_F(SimulatedAdsLandscape, TheSheetsSmallPromotionOpensItsGamesPage) {
  Boot();
  ASSERT_TRUE(Ok(Run("click NewPlayerPanel 2")));
  Wait(3);
  promo::MoreGameManager* m = promo::MoreGameManager::Instance();
  shell::NewGamePanel* panel = shell::NewGamePanel::Instance();
  ASSERT_TRUE(m && panel);
  std::vector<std::string> opened;
  m->OpenUrl = [&](const std::string& url) {
    opened.push_back(url);
    return true;
  };
  engine::Node* slot = panel->MoreGameImage->GetNode()->Parent();
  int shown = 0;
  for (int i = 0; i < 12 && shown < 2; ++i) {
    Tap(game::NewGamePage::Instance()->btnStartGame);
    Wait(0.6f);
    ASSERT_TRUE(panel->IsShown());
    if (slot->ActiveInHierarchy()) {
      ++shown;
      opened.clear();
      Tap(slot);
      ASSERT_EQ(opened.size(), 1u);
      EXPECT_NE(opened[0].find("_NewGamePanel"), std::string::npos) << opened[0];
      EXPECT_TRUE(panel->IsShown()) << "the sheet stays open";
    }
    ASSERT_TRUE(Ok(Run("click NewGamePanel 0")));
    Wait(0.6f);
  }
  EXPECT_GE(shown, 1);
}

}  // namespace
}  // namespace shelltest
