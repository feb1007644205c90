// Every panel follows a rotation while it is open: opened in portrait, turned
// to landscape and back, each of its visible texts stays inside the window.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "engine/core/Node.h"
#include "engine/screen/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollList.h"
#include "game/NewGamePage.h"
#include "engine/ui/Text.h"
#include "promo/panels/PromoInstall.h"
#include "shell/PromoCalls.h"
#include "shell/panels/NewGamePanel.h"
#include "shell/popup/PanelComponent.h"

namespace shelltest {
namespace {

// Pairs the path that openpanel takes with the name under which the open panel is found. The name
// also becomes the end of the test's name, so it must be unique in the list and hold only letters,
// digits or underscores.
struct PanelCase {
  const char* path;
  const char* name;
};

// Opens one panel per parameter and measures it against the window and the table's readouts. Both
// helpers return descriptions of what is wrong, so an empty list means success and a failure
// prints the offending texts.
class PanelRotation : public ShellApp, public ::testing::WithParamInterface<PanelCase> {
 protected:
  void SetUp() override {
    // The base class goes first because installing the promo code needs the World it sets up. The
    // wiring is copied in between, before the installation changes it.
    ShellApp::SetUp();
    savedWire_ = shell::PromoCalls::Wire();
    promo::InstallPromo(World());
  }
  void TearDown() override {
    // The wiring is shared by all tests, so it is put back before the next one starts.
    shell::PromoCalls::Wire() = savedWire_;
    ShellApp::TearDown();
  }
  // Texts of the open panel that lie (partly) outside the window.
  std::vector<std::string> TextsOutside(const std::string& name) {
    std::vector<std::string> out;
    shell::PanelComponent* panel = shell::FindOpenPanel(World(), name);
    // A panel that is not open yields an entry, since an empty list would pass as a good layout.
    if (!panel) return {"panel " + name + " is not open"};
    const auto& screen = World().Service<engine::Screen>();
    std::vector<engine::Text*> texts;
    panel->GetNode()->GetComponentsInChildren<engine::Text>(texts, false);
    for (engine::Text* t : texts) {
      const engine::Node* n = t->GetNode();
      // Texts the player cannot see are skipped: empty, inactive or almost fully transparent ones.
      if (t->GetText().empty() || !n->ActiveInHierarchy() || t->Alpha() < 0.01f) continue;
      // Rows of a scrolling list are clipped by its view: the view must fit.
      for (const engine::Node* up = n; up; up = up->Parent())
        if (up->GetComponent<engine::ScrollList>()) n = up;
      // By now `n` is the text's own node or, inside scrolling lists, the outermost list above it,
      // because the climb does not stop at the first one found.
      const engine::Rect r = n->LocalRect();
      const engine::Vec2 a = n->LocalToWorld({r.x, r.y}), b = n->LocalToWorld({r.x + r.w, r.y + r.h});
      const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
      // One unit of slack on every side absorbs rounding: a left edge at -0.5 passes, one at -1.5
      // is reported.
      if (x0 < -1 || y0 < -1 || x1 > screen.Width() + 1 || y1 > screen.Height() + 1)
        out.push_back(t->GetText() + " at " + std::to_string(x0) + "," + std::to_string(y0) + " " +
                      std::to_string(x1) + "," + std::to_string(y1));
    }
    return out;
  }
  // Readouts of the table whose box a sheet's edge runs through (a readout
  // wholly under the sheet or wholly beside it is fine).
  std::vector<std::string> ReadoutsCut(const std::string& name) {
    std::vector<std::string> out;
    shell::PanelComponent* panel = shell::FindOpenPanel(World(), name);
    engine::Node* sheet = panel ? panel->GetNode()->Find("Fit/Sheet") : nullptr;
    game::NewGamePage* page = game::NewGamePage::Instance();
    // A panel without a node at Fit/Sheet has no edge to test, so it passes with an empty list.
    if (!sheet || !page) return out;
    auto box = [](const engine::Node* n) {
      const engine::Rect r = n->LocalRect();
      const engine::Vec2 a = n->LocalToWorld({r.x, r.y}), b = n->LocalToWorld({r.x + r.w, r.y + r.h});
      // The order is smallest x, smallest y, largest x, largest y; the comparisons below rely on
      // these indices.
      return std::array<float, 4>{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    };
    const auto s = box(sheet);
    std::vector<engine::Node*> readouts;
    for (engine::Text* t : {page->scoreValueNumber, page->stepCountsNumber, page->clockValueNumber,
                            page->CurrentTimeText})
      readouts.push_back(t->GetNode());
    // The labels are siblings of the score number; one that is absent is simply left out.
    for (const char* label : {"ScoreLabel", "MovesLabel", "TimeLabel"})
      if (engine::Node* n = page->scoreValueNumber->GetNode()->Parent()->Find(label)) readouts.push_back(n);
    for (engine::Node* node : readouts) {
      const auto r = box(node);
      // With a sheet from x 100 to 500, a readout from 480 to 540 at the same height meets it but
      // is not inside, so it is reported. Boxes that merely touch do not meet.
      const bool meets = r[0] < s[2] && s[0] < r[2] && r[1] < s[3] && s[1] < r[3];
      const bool inside = r[0] >= s[0] && r[2] <= s[2] && r[1] >= s[1] && r[3] <= s[3];
      if (meets && !inside) out.push_back(node->Name());
    }
    return out;
  }
  shell::PromoWiring savedWire_;
};

// The panel is opened once and stays open through both turns, so a layout that is right only when
// freshly opened fails here.
TEST_P(PanelRotation, FollowsARotationWhileOpen) {
  const PanelCase c = GetParam();
  Boot();
  ASSERT_NE(Run("click NewPlayerPanel 2").find("\"ok\":true"), std::string::npos);
  Wait(3);
  ASSERT_NE(Run(std::string("openpanel ") + c.path).find("\"ok\":true"), std::string::npos);
  // Gives the opening movement time to finish; a sheet still sliding in could lie outside the
  // window.
  Wait(2);
  EXPECT_EQ(TextsOutside(c.name), std::vector<std::string>{}) << "portrait";
  EXPECT_EQ(ReadoutsCut(c.name), std::vector<std::string>{}) << "portrait";
  Run("rotate landscape");
  Wait(1.5f);
  EXPECT_EQ(TextsOutside(c.name), std::vector<std::string>{}) << "landscape";
  EXPECT_EQ(ReadoutsCut(c.name), std::vector<std::string>{}) << "landscape";
  Run("rotate portrait");
  Wait(1.5f);
  EXPECT_EQ(TextsOutside(c.name), std::vector<std::string>{}) << "portrait again";
}

INSTANTIATE_TEST_SUITE_P(
    Panels, PanelRotation,
    ::testing::Values(PanelCase{"Prefabs/NewGamePanel", "NewGamePanel"},
                      PanelCase{"Prefabs/SettingPanelWSA", "SettingPanel"},
                      PanelCase{"Prefabs/StatisticsPanel", "StatisticsPanel"},
                      PanelCase{"Prefabs/RulesPanel", "RulesPanel"},
                      PanelCase{"Prefabs/HelpPanel", "HelpPanel"},
                      PanelCase{"Prefabs/PrivacyPolicyPanel", "PrivacyPolicyPanel"},
                      PanelCase{"Prefabs/QuitPanel", "QuitPanel"},
                      PanelCase{"Prefabs/RateUsPanel", "RateUsPanel"},
                      PanelCase{"Prefabs/MoreGamePanel", "MoreGamePanel"}),
    [](const ::testing::TestParamInfo<PanelCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace shelltest

namespace shelltest {
namespace {

// The coins the win panel awards wait a second in the sheet, then fly to the
// counter. A screen turned meanwhile moves them with the sheet and sends
// them to the counter's place in the new layout.
class WinCoinsTurned : public ShellApp {
 protected:
  using Box = std::array<float, 4>;
  // Corners are sorted after the transform, giving smallest x, smallest y, largest x, largest y in
  // window coordinates.
  static Box ScreenBox(const engine::Node* n) {
    const engine::Rect r = n->LocalRect();
    const engine::Vec2 a = n->LocalToWorld({r.x, r.y}), b = n->LocalToWorld({r.x + r.w, r.y + r.h});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  }
  // The comparisons are strict, so boxes that only share an edge do not overlap.
  static bool Overlap(const Box& a, const Box& b) { return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3]; }
  shell::PanelComponent* Panel() { return shell::FindOpenPanel(World(), "WinPanel"); }
  // Looked up afresh on every call and null while the panel is not open, so OpenInPortrait asserts
  // it once before the tests use it.
  engine::Node* Coins() { return Panel() ? Panel()->GetNode()->Find("CoinGroup") : nullptr; }
  void OpenInPortrait() {
    Boot();
    ASSERT_NE(Run("click NewPlayerPanel 2").find("\"ok\":true"), std::string::npos);
    Wait(3);
    ASSERT_NE(Run("openpanel Prefabs/WinPanel").find("\"ok\":true"), std::string::npos);
    ASSERT_NE(Coins(), nullptr);
  }
};

// The screen turns 0.3 s after opening, well before the coins leave. They are measured at 0.5 s,
// must still be there at 0.9 s and must have landed by 1.7 s.
TEST_F(WinCoinsTurned, BeforeTheyLeaveTheyMoveWithTheSheet) {
  OpenInPortrait();
  Wait(0.3f);
  Run("rotate landscape");
  Wait(0.2f);
  engine::Node* sheet = Panel()->GetNode()->Find("Fit/Sheet");
  const Box coins = ScreenBox(Coins()), sheetBox = ScreenBox(sheet);
  EXPECT_TRUE(Coins()->ActiveSelf());
  EXPECT_FALSE(Overlap(coins, ScreenBox(sheet->Find("BtnNext")))) << "the coins cover the next-game button";
  EXPECT_TRUE(coins[0] >= sheetBox[0] && coins[2] <= sheetBox[2] && coins[1] >= sheetBox[1] && coins[3] <= sheetBox[3])
      << "the coins wait inside the sheet";
  // The coin group is found beside Fit, not under it, so it does not inherit the sheet's scale and
  // has to be given the same one.
  EXPECT_FLOAT_EQ(Coins()->LocalScale().x, Panel()->GetNode()->Find("Fit")->LocalScale().x);
  Wait(0.4f);
  EXPECT_TRUE(Coins()->ActiveSelf()) << "not landed 0.9 s after the panel opened";
  Wait(0.8f);
  EXPECT_FALSE(Coins()->ActiveSelf()) << "they landed";
  // An exact comparison: the flight has to end on the target itself, not just near it.
  EXPECT_EQ(Coins()->AnchoredPosition(), engine::Vec2(-516, 288)) << "at the landscape counter";
}

TEST_F(WinCoinsTurned, InFlightTheyGoOnToTheCounterOfTheNewLayout) {
  OpenInPortrait();
  // 1.2 s is past the one-second wait, so the coins are already flying when the screen turns. At
  // 1.6 s they must have landed where coins that left after the turn land.
  Wait(1.2f);
  ASSERT_TRUE(Coins()->ActiveSelf());
  Run("rotate landscape");
  Wait(0.4f);
  EXPECT_FALSE(Coins()->ActiveSelf()) << "they landed in the time the flight had left";
  EXPECT_EQ(Coins()->AnchoredPosition(), engine::Vec2(-516, 288));
}

}  // namespace
}  // namespace shelltest

namespace shelltest {
namespace {

// In landscape the new-game sheet rises in the middle of the bottom bar: in
// every window shape its edges pass between the bar's buttons, never through
// a caption; in portrait it keeps its full size.
TEST_F(ShellApp, TheNewGameSheetInLandscapeCutsNoCaptionOfTheBar) {
  Boot();
  ASSERT_NE(Run("click NewPlayerPanel 2").find("\"ok\":true"), std::string::npos);
  Wait(3);
  game::NewGamePage* page = game::NewGamePage::Instance();
  ASSERT_NE(page, nullptr);
  using Box = std::array<float, 4>;
  auto box = [](const engine::Node* n) {
    const engine::Rect r = n->LocalRect();
    const engine::Vec2 a = n->LocalToWorld({r.x, r.y}), b = n->LocalToWorld({r.x + r.w, r.y + r.h});
    return Box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  };
  // Four landscape shapes, from 4:3 to 20:9, and one portrait window, which also checks that the
  // sheet returns to full size after the landscape ones.
  const struct {
    int w, h;
  } sizes[] = {{1280, 720}, {1024, 768}, {1600, 720}, {1920, 1080}, {720, 1280}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    // The window is resized while the sheet is closed, so each round measures a sheet opened in
    // that shape.
    Run("resize " + std::to_string(size.w) + " " + std::to_string(size.h));
    Wait(0.5f);
    ASSERT_NE(Run("openpanel Prefabs/NewGamePanel").find("\"ok\":true"), std::string::npos);
    Wait(0.7f);
    engine::Node* sheet = shell::NewGamePanel::Instance()->PanelTransform;
    const Box s = box(sheet);
    int captions = 0;
    for (engine::Node* button : {page->btnSetting, page->btnMoreGame, page->btnDaily, page->btnStartGame,
                                 page->btnHint, page->btnPopStep->GetNode()}) {
      if (!button->ActiveInHierarchy()) continue;
      std::vector<engine::Text*> texts;
      button->GetComponentsInChildren<engine::Text>(texts, false);
      for (engine::Text* t : texts) {
        const Box r = box(t->GetNode());
        // A caption may lie wholly beside the sheet or wholly beneath it; only one crossed by the
        // edge fails.
        const bool meets = r[0] < s[2] && s[0] < r[2] && r[1] < s[3] && s[1] < r[3];
        const bool inside = r[0] >= s[0] && r[2] <= s[2] && r[1] >= s[1] && r[3] <= s[3];
        EXPECT_FALSE(meets && !inside) << t->GetText() << " lies under the sheet's edge";
        ++captions;
      }
    }
    // Without this lower bound a round that found no captions would pass without checking
    // anything.
    EXPECT_GE(captions, 5);
    if (size.w < size.h) EXPECT_FLOAT_EQ(sheet->LocalScale().x, 1.f) << "portrait keeps the full sheet";
    // Closes the sheet, and the wait lets it slide away, so that the next round opens it anew.
    Run("back");
    Wait(0.6f);
  }
}

}  // namespace
}  // namespace shelltest
