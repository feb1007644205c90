// The solver as the player's helper, through the W key and the auto-finish
// button: answers on a winnable, a won, a lost and an
// undecided table, and a finish that plays the remaining moves.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ShellFixture.h"
#include "engine/core/Node.h"
#include "game/NewGamePage.h"
#include "game/PokerCard.h"
#include "profile/GameData.h"
#include "shell/helper/SolverHelper.h"
#include "shell/popup/PanelComponent.h"

namespace shelltest {

namespace fs = std::filesystem;
using nlohmann::json;

std::string DealFile(const std::string& variant, const std::string& name) {
  std::ifstream in(fs::path(QUENBY_SOURCE_DIR) / "assets" / "Data" / variant / name);
  std::stringstream s;
  s << in.rdbuf();
  std::string text = s.str();
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

class SolverHelperTest : public ShellApp {
 protected:
  void BootIntoDeal(const std::string& variant) {
    Boot();
    ASSERT_NE(Run("click NewPlayerPanel 2").find("\"ok\":true"), std::string::npos);
    Wait(3);
    page = game::NewGamePage::Instance();
    helper = shell::SolverHelper::Instance();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(helper, nullptr);
    Run("set PlayCardMode " + variant);
    ASSERT_EQ(json::parse(Run("deal " + DealFile(variant, "0.txt")))["recorded"], true);
    Wait(3);
  }
  bool Ok(const std::string& line) { return json::parse(Run(line))["ok"] == true; }
  json Helper() { return json::parse(Run("state"))["helper"]; }
  // The search runs on its own thread until it knows (the frames need not go
  // on for that); nothing is taken meanwhile.
  void UntilTheSearchKnows() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(150);
    while (helper->Searching() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // The answer shows in the frame after it is known. It is held here until
  // the search is over, the worst case for the check that the table says it
  // is thinking: however fast the search, the note waits for a frame.
  std::string AnswerAfterKeyW() {
    helper->holdAnswers = true;
    EXPECT_TRUE(Ok("key w"));
    UntilTheSearchKnows();
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(Helper()["answer"], "Helper.Thinking");
      EXPECT_EQ(Helper()["note"], "Looking at the table…");
      Wait(1.f / 60);
    }
    helper->holdAnswers = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(150);
    while (helper->Answer() == "Helper.Thinking" && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      Wait(1.f / 60);
    }
    return helper->Answer();
  }
  // Plays the packaged solution through the page's lift and drop until `stop`.
  template <class Stop>
  void PlaySolution(const std::string& variant, Stop stop) {
    std::istringstream lines(DealFile(variant, "0.sol"));
    std::string line;
    while (!stop() && std::getline(lines, line)) {
      if (line.empty() || line[0] == '#') continue;
      for (int i = 0; i < 100 && page->MaskBlocking(); ++i) Wait(0.1f);
      if (line == "d") {
        page->ClickCardBackToOpen(page->washedCardsList.back());
      } else {
        int from = 0, to = 0, count = 0;
        char m = 0;
        std::istringstream(line) >> m >> from >> to >> count;
        auto& col = page->DealCardsTotalList[from];
        page->OnPlayerSelected(col[col.size() - count]);
        page->OnPlayerRelease(-1, to, false, false, true);
      }
      Wait(0.5f);
    }
  }
  bool AllFaceUpAndStockEmpty() {
    if (!page->washedCardsList.empty()) return false;
    for (const auto& col : page->DealCardsTotalList)
      for (const game::PokerCard* c : col)
        if (c->IsBack()) return false;
    return true;
  }
  game::NewGamePage* page = nullptr;
  shell::SolverHelper* helper = nullptr;
};

TEST_F(SolverHelperTest, AProvenDealIsStillWinnableAndNoCardIsShown) {
  BootIntoDeal("1");
  const std::string before = json::parse(Run("state"))["table"].dump();
  EXPECT_EQ(AnswerAfterKeyW(), "Helper.StillWinnable");
  EXPECT_EQ(Helper()["note"], "Still winnable");
  EXPECT_EQ(json::parse(Run("state"))["table"].dump(), before) << "asking changed the table";
  EXPECT_TRUE(page->SelectedCardsList.empty());
}

TEST_F(SolverHelperTest, ATableWithTheStockDealtAtOnceIsNoLongerWinnable) {
  BootIntoDeal("4");
  Run("set UnlimitedDealCard true");
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(Ok("key Space"));
    Wait(1);
  }
  ASSERT_TRUE(page->washedCardsList.empty());
  // Proving it takes the search a few seconds on a quiet machine; the budget
  // leaves room for a loaded or instrumented one.
  helper->seconds = 120;
  EXPECT_EQ(AnswerAfterKeyW(), "Helper.NoLongerWinnable");
  EXPECT_EQ(Helper()["note"], "No longer winnable");
}

TEST_F(SolverHelperTest, AnAnswerOutOfTimeIsCantTell) {
  BootIntoDeal("4");
  helper->seconds = 0.001;  // far too little for a four-suit opening
  const json answer = json::parse(Run("winnable"));
  EXPECT_EQ(answer["answer"], "Helper.CantTell");
  EXPECT_EQ(answer["text"], "Can't tell");
}

// With every card face up and the stock empty the button appears; it plays the
// rest with the page's own moves (each one an undo step) to the win.
TEST_F(SolverHelperTest, AutoFinishPlaysTheRestAndUndoStillWorks) {
  BootIntoDeal("1");
  EXPECT_FALSE(Helper()["autoFinish"]);
  PlaySolution("1", [&] { return AllFaceUpAndStockEmpty(); });
  ASSERT_TRUE(AllFaceUpAndStockEmpty());
  Wait(0.2f);
  ASSERT_TRUE(Helper()["autoFinish"]);
  engine::Node* view = World().FindRoot("SolverHelperView");
  ASSERT_NE(view, nullptr);
  engine::Node* button = view->Find("BtnAutoFinish");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->ActiveInHierarchy());
  const engine::Rect r = button->LocalRect();
  const engine::Vec2 c = button->LocalToWorld({r.x + r.w / 2, r.y + r.h / 2});
  const int height = json::parse(Run("state"))["screen"]["height"];
  const int runs = page->RemovedRuns();
  const int steps = profile::GameData::Instance().steps;
  ASSERT_EQ(json::parse(Run("tap " + std::to_string(c.x) + " " + std::to_string(height - c.y)))["hit"].get<std::string>().find("BtnAutoFinish") != std::string::npos, true);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (page->RemovedRuns() < 8 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    Wait(0.1f);
  }
  EXPECT_EQ(page->RemovedRuns(), 8);
  EXPECT_GT(profile::GameData::Instance().steps, steps);
  EXPECT_GT(page->RemovedRuns(), runs);
}

TEST_F(SolverHelperTest, AutoFinishIsUndoneStepByStep) {
  BootIntoDeal("1");
  PlaySolution("1", [&] { return AllFaceUpAndStockEmpty(); });
  Wait(0.2f);
  ASSERT_TRUE(Helper()["autoFinish"]);
  const size_t undo = page->StepActions.size();
  ASSERT_TRUE(Ok("key f"));
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (page->StepActions.size() < undo + 2 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    Wait(0.05f);
  }
  ASSERT_GE(page->StepActions.size(), undo + 2);
  // Stop the finish by undoing: the undo button takes back the last move.
  const size_t now = page->StepActions.size();
  ASSERT_TRUE(Ok("key ctrl+z"));
  Wait(1);
  EXPECT_LT(page->StepActions.size(), now);
  // The finish stops there: no further moves come on their own.
  const size_t after = page->StepActions.size();
  Wait(2);
  EXPECT_EQ(page->StepActions.size(), after);
  EXPECT_FALSE(helper->Finishing());
  EXPECT_NE(helper->Answer(), "Helper.CantTell") << "the finish should end quietly, not run into the changed table";
}

// The auto-finish asked for and the last move undone before the search's
// answer is taken: the answer belongs to the table before the undo, so the
// helper plays none of its moves.
TEST_F(SolverHelperTest, AnAutoFinishAnswerForAnOlderTablePlaysNothing) {
  BootIntoDeal("1");
  PlaySolution("1", [&] { return AllFaceUpAndStockEmpty(); });
  Wait(0.5f);
  ASSERT_TRUE(Helper()["autoFinish"]);
  // However fast the search, its answer comes after the undo.
  helper->holdAnswers = true;
  ASSERT_TRUE(Ok("key f"));
  ASSERT_TRUE(Ok("key ctrl+z"));
  const size_t afterUndo = page->StepActions.size();
  UntilTheSearchKnows();
  helper->holdAnswers = false;
  for (int i = 0; i < 40; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Wait(0.1f);
  }
  EXPECT_EQ(page->StepActions.size(), afterUndo);
  EXPECT_FALSE(helper->Finishing());
  EXPECT_NE(helper->Answer(), "Helper.CantTell");
}

// In landscape the note and the auto-finish button lie on the screen, and a
// tap on the button finishes the game.
TEST_F(SolverHelperTest, InLandscapeTheNoteAndTheAutoFinishButtonAreOnTheScreen) {
  BootIntoDeal("1");
  PlaySolution("1", [&] { return AllFaceUpAndStockEmpty(); });
  ASSERT_TRUE(AllFaceUpAndStockEmpty());
  ASSERT_TRUE(Ok("rotate landscape"));
  Wait(1);
  const json screen = json::parse(Run("state"))["screen"];
  const float width = screen["width"], height = screen["height"];
  ASSERT_GT(width, height);
  auto onScreen = [&](const engine::Node* n) {
    const engine::Rect r = n->LocalRect();
    const engine::Vec2 a = n->LocalToWorld({r.x, r.y}), b = n->LocalToWorld({r.x + r.w, r.y + r.h});
    return std::min(a.x, b.x) >= 0 && std::min(a.y, b.y) >= 0 && std::max(a.x, b.x) <= width &&
           std::max(a.y, b.y) <= height;
  };
  engine::Node* view = World().FindRoot("SolverHelperView");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(AnswerAfterKeyW(), "Helper.StillWinnable");
  engine::Node* note = view->Find("Note");
  ASSERT_TRUE(note && note->ActiveInHierarchy());
  EXPECT_TRUE(onScreen(note));
  engine::Node* button = view->Find("BtnAutoFinish");
  ASSERT_TRUE(button && button->ActiveInHierarchy());
  EXPECT_TRUE(onScreen(button));
  const engine::Rect r = button->LocalRect();
  const engine::Vec2 c = button->LocalToWorld({r.x + r.w / 2, r.y + r.h / 2});
  const json tap = json::parse(Run("tap " + std::to_string(c.x) + " " + std::to_string(height - c.y)));
  ASSERT_NE(tap["hit"].get<std::string>().find("BtnAutoFinish"), std::string::npos) << tap.dump();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (page->RemovedRuns() < 8 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    Wait(0.1f);
  }
  EXPECT_EQ(page->RemovedRuns(), 8);
}

// "Is this still winnable?" asked and a new deal started before the answer:
// the answer was about the old table, so no note tells it over the new one.
TEST_F(SolverHelperTest, AnAnswerAboutAnOlderTableIsNotShown) {
  BootIntoDeal("1");
  // However fast the search, its answer comes after the new deal.
  helper->holdAnswers = true;
  ASSERT_TRUE(Ok("key w"));
  ASSERT_EQ(Helper()["answer"], "Helper.Thinking");
  ASSERT_TRUE(Ok("new"));
  UntilTheSearchKnows();
  helper->holdAnswers = false;
  for (int i = 0; i < 40; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Wait(0.1f);
  }
  const json h = Helper();
  EXPECT_EQ(h["answer"], "");
  EXPECT_EQ(h["note"], "");
  const std::string again = AnswerAfterKeyW();
  EXPECT_TRUE(again == "Helper.StillWinnable" || again == "Helper.NoLongerWinnable" || again == "Helper.CantTell")
      << "asked again, the new table gets its answer: " << again;
}

}  // namespace shelltest
