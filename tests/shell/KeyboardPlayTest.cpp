// Playing with the keyboard alone, through real key events of the headless
// mode: a whole proven deal to a win, the command keys, panels, and the focus
// frame that the mouse hides.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ShellFixture.h"
#include "game/NewGamePage.h"
#include "game/PokerCard.h"
#include "profile/GameData.h"
#include "shell/keyboard/KeyboardPlay.h"
#include "shell/popup/PanelComponent.h"

namespace shelltest {

namespace fs = std::filesystem;
using nlohmann::json;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  std::string text = s.str();
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

class KeyboardPlayTest : public ShellApp {
 protected:
  void BootIntoDeal(const std::string& name = "0") {
    Boot();
    ASSERT_NE(Run("click NewPlayerPanel 2").find("\"ok\":true"), std::string::npos);
    Wait(3);
    page = game::NewGamePage::Instance();
    ASSERT_NE(page, nullptr);
    const fs::path deals = fs::path(QUENBY_SOURCE_DIR) / "assets" / "Data" / "1";
    ASSERT_EQ(Ok("set PlayCardMode 1"), true);
    ASSERT_EQ(json::parse(Run("deal " + ReadFile(deals / (name + ".txt"))))["recorded"], true);
    Wait(3);
    solution = ReadFile(deals / (name + ".sol"));
  }
  bool Ok(const std::string& line) { return json::parse(Run(line))["ok"] == true; }
  json State() { return json::parse(Run("state")); }
  std::string Focus() { return State()["keyboard"]; }
  void Keys(const std::string& names) { ASSERT_TRUE(Ok("key " + names)) << names; }
  // Puts the focus on a column from wherever it is (right-handed layout:
  // screen order is column order).
  void GoToColumn(int column) {
    if (column_ < 0) {
      for (int i = 0; i < 10; ++i) Keys("Left");
      column_ = 0;
    }
    for (; column_ < column; ++column_) Keys("Right");
    for (; column_ > column; --column_) Keys("Left");
  }
  int Steps() { return profile::GameData::Instance().steps; }
  // As a player waits for a deal or a removal to finish before the next key.
  void WaitForTable() {
    for (int i = 0; i < 100 && page->MaskBlocking(); ++i) Wait(0.1f);
    ASSERT_FALSE(page->MaskBlocking());
  }

  game::NewGamePage* page = nullptr;
  std::string solution;
  int column_ = -1;
};

// The solver's proof of a packaged deal played with arrows, Enter and Space
// only: every move lands, and the game ends won.
TEST_F(KeyboardPlayTest, AProvenDealIsWonWithTheKeyboardAlone) {
  BootIntoDeal();
  std::istringstream lines(solution);
  std::string line;
  int played = 0;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    WaitForTable();
    const int before = Steps();
    if (line == "d") {
      Keys("Space");
      Wait(1.0f);
      ASSERT_EQ(Steps(), before + 1) << "deal " << played;
    } else {
      int from = 0, to = 0, count = 0;
      char m = 0;
      std::istringstream(line) >> m >> from >> to >> count;
      GoToColumn(from);
      for (int i = 1; i < count; ++i) Keys("Up");
      const int last = static_cast<int>(page->DealCardsTotalList[from].size()) - 1;
      ASSERT_EQ(Focus(), "column " + std::to_string(from) + " card " + std::to_string(last - count + 1)) << line;
      Keys("Enter");
      ASSERT_EQ(page->SelectedCardsList.size(), static_cast<size_t>(count))
          << line << " liftable from " << page->CardListAbleToMoveNumber[from] << " of " << last + 1
          << " state " << static_cast<int>(profile::GameData::Instance().state) << " mask " << page->MaskBlocking();
      GoToColumn(to);
      EXPECT_EQ(Focus(), "column " + std::to_string(to));
      Keys("Enter");
      Wait(0.5f);
      ASSERT_EQ(Steps(), before + 1) << "move " << line << " did not land";
      ASSERT_TRUE(page->SelectedCardsList.empty());
    }
    ++played;
  }
  EXPECT_EQ(page->RemovedRuns(), 8);
  Wait(0.1f);
  if (!shell::FindOpenPanel(World(), "WinPanel"))
    EXPECT_EQ(Focus(), "") << "no frame over the celebration";
  // The celebration plays, then the win panel opens and takes the focus.
  for (int i = 0; i < 300 && !shell::FindOpenPanel(World(), "WinPanel"); ++i) Wait(0.1f);
  ASSERT_NE(shell::FindOpenPanel(World(), "WinPanel"), nullptr);
  EXPECT_EQ(profile::GameData::Instance().state, profile::GameState::LevelClear);
  Wait(0.1f);
  EXPECT_EQ(Focus().rfind("panel WinPanel button ", 0), 0u) << Focus();
}

TEST_F(KeyboardPlayTest, CommandKeysDealUndoHintAndOpenTheNewGameSheet) {
  BootIntoDeal();
  const size_t stock = page->washedCardsList.size();
  Keys("Space");
  Wait(1);
  EXPECT_EQ(page->washedCardsList.size(), stock - 10);
  Keys("ctrl+z");
  Wait(1);
  EXPECT_EQ(page->washedCardsList.size(), stock);
  Keys("z");  // without Ctrl nothing happens
  Wait(1);
  EXPECT_EQ(page->washedCardsList.size(), stock);
  Keys("h");
  Wait(0.3f);
  EXPECT_NE(State()["table"]["hint"], "");
  Keys("n");
  Wait(1);
  EXPECT_NE(shell::FindOpenPanel(World(), "NewGamePanel"), nullptr);
  EXPECT_NE(Focus().find("panel"), std::string::npos) << "no focus in the panel yet: " << Focus();
}

// In a panel, Tab and the arrows walk its buttons in reading order (wrapping)
// and Enter presses the one in focus; the table takes no keys meanwhile.
TEST_F(KeyboardPlayTest, PanelButtonsAreWalkedWithTabAndPressedWithEnter) {
  BootIntoDeal();
  ASSERT_TRUE(Ok("openpanel Prefabs/QuitPanel"));
  Wait(1);
  const json panels = json::parse(Run("panels"))["panels"];
  json quit;
  for (const auto& p : panels)
    if (p["name"] == "QuitPanel") quit = p;
  ASSERT_FALSE(quit.is_null());
  const size_t buttons = quit["buttons"].size();
  ASSERT_GE(buttons, 2u);
  Keys("Tab");
  const std::string first = Focus();
  EXPECT_EQ(first.rfind("panel QuitPanel button ", 0), 0u) << first;
  Keys("Tab");
  const std::string second = Focus();
  EXPECT_NE(second, first);
  Keys("shift+Tab");
  EXPECT_EQ(Focus(), first);
  for (size_t i = 0; i < buttons; ++i) Keys("Right");
  EXPECT_EQ(Focus(), first) << "the walk wraps around";
  const size_t stock = page->washedCardsList.size();
  Keys("Space");  // the table under the panel takes no keys
  Wait(1);
  EXPECT_EQ(page->washedCardsList.size(), stock);
  // Walk to the button that closes the panel (index 0) and press it.
  for (size_t tries = 0; tries < buttons && shell::FindOpenPanel(World(), "QuitPanel"); ++tries) {
    const std::string at = Focus();
    const int index = std::stoi(at.substr(at.rfind(' ') + 1));
    if (index == 0) {
      Keys("Enter");
      Wait(1);
      break;
    }
    Keys("Tab");
  }
  EXPECT_EQ(shell::FindOpenPanel(World(), "QuitPanel"), nullptr);
}

// The frame shows at the first key, follows the arrows, and hides as soon as
// the mouse (any pointer) is used; the next key shows it where it was.
TEST_F(KeyboardPlayTest, TheFocusFrameHidesOnMouseUseAndComesBackAtTheNextKey) {
  BootIntoDeal();
  EXPECT_EQ(Focus(), "");
  Keys("Right");
  Wait(0.1f);
  const std::string shown = Focus();
  EXPECT_EQ(shown.rfind("column ", 0), 0u) << shown;
  EXPECT_TRUE(shell::KeyboardPlay::Instance()->FrameShown());
  Keys("Right");
  Wait(0.1f);
  EXPECT_NE(Focus(), shown);
  const std::string moved = Focus();
  ASSERT_TRUE(Ok("tap 10 640"));
  Wait(0.1f);
  EXPECT_EQ(Focus(), "");
  EXPECT_FALSE(shell::KeyboardPlay::Instance()->FrameShown());
  Keys("Down");  // the first key after the mouse only shows the focus
  Wait(0.1f);
  EXPECT_EQ(Focus(), moved);
}

// Space right after Ctrl+Z took a deal back, while its cards still fly home
// and turn face down: the new deal lays ten face-up cards, as one after the
// cards arrived does.
TEST_F(KeyboardPlayTest, ADealRightAfterItsUndoLaysTenFaceUpCards) {
  BootIntoDeal();
  Keys("Space");
  Wait(1);
  Keys("ctrl+z");
  Keys("Space");
  Wait(2);
  ASSERT_EQ(page->washedCardsList.size(), 40u);
  for (int c = 0; c < 10; ++c) {
    const auto& col = page->DealCardsTotalList[c];
    ASSERT_FALSE(col.empty());
    EXPECT_FALSE(col.back()->IsBack()) << "column " << c;
  }
  for (const game::PokerCard* card : page->washedCardsList) EXPECT_TRUE(card->IsBack());
}

}  // namespace shelltest
