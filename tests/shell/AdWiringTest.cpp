// The table's advertising through the program's own wiring and the simulated
// ad service: the bottom banner of every set-up, the full-screen ad of a new
// game once five games were started, and the guide's walkthrough without the
// banner. Everything is pressed as a player would.
#include <string>

#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "engine/app/HeadlessCommands.h"
#include "engine/core/Node.h"
#include "engine/input/PointerInput.h"
#include "engine/platform/BuildSettings.h"
#include "engine/platform/Random.h"
#include "engine/ui/Button.h"
#include "game/NewGamePage.h"
#include "promo/panels/PromoInstall.h"
#include "shell/PromoCalls.h"
#include "shell/panels/RulesPanel.h"

namespace shelltest {
namespace {

class SimulatedAds : public ShellApp {
 protected:
  void SetUp() override {
    ShellApp::SetUp();
    savedWire_ = shell::PromoCalls::Wire();
    World().Service<engine::BuildSettings>().Set("AdProvider", "simulated");
    promo::InstallPromo(World());
  }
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

}  // namespace
}  // namespace shelltest
