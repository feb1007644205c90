#pragma once
// The whole program headless (shell, win panel) with the celebrations
// installed, and a saved table one move from the win: seven runs removed,
// the diamonds King to 2 in column 0 and their Ace alone in column 1.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../game/PageFixture.h"
#include "../shell/ShellFixture.h"
#include "celebrations/BaseWinAnimation.h"
#include "celebrations/WinAnimations.h"
#include "engine/core/Node.h"
#include "game/NewGamePage.h"
#include "game/PokerCard.h"
#include "shell/popup/PanelComponent.h"

namespace celebrationtest {

class Celebrations : public shelltest::ShellApp {
 protected:
  void SetUp() override {
    ShellApp::SetUp();
    celebrations::InstallCelebrations(World());
  }
  void TearDown() override {
    celebrations::SetNextWinAnimation(-1);
    ShellApp::TearDown();
  }

  void BootIntoGame(bool winAnimation = true) {
    profile::PlayerData::Instance().NotFirstGame = true;
    Boot();
    page = game::NewGamePage::Instance();
    ASSERT_NE(page, nullptr);
    profile::CommonSetting::Instance().WinAnimation = winAnimation;
    profile::CommonSetting::Instance().TapToMove = false;
  }

  void OneMoveFromWin() {
    game::test::TableSetup setup;
    setup.columns = {"KD QD JD 10D 9D 8D 7D 6D 5D 4D 3D 2D", "AD", "-", "-", "-", "-", "-", "-", "-", "-"};
    setup.removedSuits = {0, 0, 1, 1, 2, 2, 3};
    ASSERT_TRUE(game::test::WriteSavedTable(setup));
    page->StartGame(false);
    Wait(0.2f);
  }

  // Drops the Ace on the run, which completes the eighth run; returns once the
  // celebration has been started (its first frame is the next one).
  celebrations::BaseWinAnimation* WinWith(int number) {
    celebrations::SetNextWinAnimation(number);
    OneMoveFromWin();
    if (::testing::Test::HasFatalFailure()) return nullptr;
    EXPECT_NE(Run("drag 1 0 0").find("\"moved\":true"), std::string::npos);
    for (int i = 0; i < 180 && !Current(); ++i) Wait(1.f / 60);
    return Current();
  }

  celebrations::BaseWinAnimation* Current() { return page ? celebrations::CurrentWinAnimation(*page) : nullptr; }
  bool Open(const std::string& name) { return shell::FindOpenPanel(World(), name) != nullptr; }

  // Card objects that still exist, and those of them that are shown.
  int CardObjects(bool shownOnly = false) {
    int n = 0;
    page->GetNode()->Visit([&](engine::Node& node) {
      if (node.GetComponent<game::PokerCard>() && !node.IsDestroying() && (!shownOnly || node.ActiveInHierarchy()))
        ++n;
    });
    return n;
  }

  void Press() { Run("press 360 700"); }
  void Release() { Run("release 360 700"); }

  game::NewGamePage* page = nullptr;
};

}  // namespace celebrationtest
