// Rows of labels share one font size once a long word shrinks one of them, in
// the language where the words are longest.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/NewGamePage.h"
#include "engine/screen/Screen.h"
#include "shell/panels/NewGamePanel.h"
#include "shell/popup/PanelComponent.h"

namespace shelltest {
namespace {

// Starts the app in German and compares the font sizes that labels in one row end up with after
// fitting. Sizes collects them by path for buttons of one parent; the language is set in the
// constructor, ahead of Boot, so the panels are built with the long words from the start.
class GermanPanels : public ShellApp {
 protected:
  GermanPanels() { language_ = "German"; }
  std::vector<int> Sizes(engine::Node* parent, const std::vector<std::string>& paths) {
    std::vector<int> out;
    // The function returns a value, so it can use EXPECT but not ASSERT. A missing label is
    // reported and left out, which is why callers check the length of the result before comparing.
    for (const std::string& p : paths) {
      engine::Node* n = parent->Find(p);
      EXPECT_NE(n, nullptr) << p;
      if (!n) continue;
      auto* t = n->GetComponent<engine::Text>();
      EXPECT_FALSE(t->GetText().empty()) << p;
      // The size after fitting is what matters here; the size set in the layout could be equal
      // even where one label has shrunk.
      out.push_back(t->ResolvedFontSize());
    }
    return out;
  }
};

TEST_F(GermanPanels, RowsOfButtonsShareOneFontSize) {
  Boot();
  ASSERT_NE(Run("click NewPlayerPanel 2").find("\"ok\":true"), std::string::npos);
  Wait(3);
  Run("openpanel Prefabs/NewGamePanel");
  Wait(1);
  engine::Node* sheet = shell::NewGamePanel::Instance()->PanelTransform;
  const std::vector<int> sheetSizes =
      Sizes(sheet, {"BtnNewDeal/Text", "BtnReplay/Text", "BtnWinnable/Text", "BtnDaily/Text"});
  ASSERT_EQ(sheetSizes.size(), 4u);
  for (int s : sheetSizes) EXPECT_EQ(s, sheetSizes[0]);
  Run("click NewGamePanel 0");
  Run("openpanel Prefabs/RateUsPanel");
  Wait(2.5f);
  shell::PanelComponent* rate = shell::FindOpenPanel(World(), "RateUsPanel");
  ASSERT_NE(rate, nullptr);
  engine::Node* feedback = nullptr;
  // Searches the whole panel by name, depth first, so the test does not depend on where the row
  // sits. The row's other button is then reached through the parent.
  std::vector<engine::Node*> stack{rate->GetNode()};
  while (!stack.empty() && !feedback) {
    engine::Node* n = stack.back();
    stack.pop_back();
    if (n->Name() == "BtnFeedback") feedback = n;
    for (int i = 0; i < n->ChildCount(); ++i) stack.push_back(n->Child(i));
  }
  ASSERT_NE(feedback, nullptr);
  const std::vector<int> rateSizes = Sizes(feedback->Parent(), {"BtnFeedback/Text", "BtnLater/Text"});
  ASSERT_EQ(rateSizes.size(), 2u);
  EXPECT_EQ(rateSizes[0], rateSizes[1]);
}

class GermanLandscape : public GermanPanels {
 protected:
  // Keeps the German texts of the base class and changes only the window size.
  GermanLandscape() { width_ = 1280, height_ = 720; }
};

TEST_F(GermanLandscape, BarCaptionsShareOneSizeAndStayOnTheScreen) {
  Boot();
  ASSERT_NE(Run("click NewPlayerPanel 2").find("\"ok\":true"), std::string::npos);
  Wait(3);
  game::NewGamePage* page = game::NewGamePage::Instance();
  ASSERT_NE(page, nullptr);
  std::vector<int> sizes;
  for (engine::Node* b : {page->btnSetting, page->btnMoreGame, page->btnDaily, page->btnStartGame, page->btnHint,
                          page->btnPopStep->GetNode()}) {
    engine::Node* label = b->Find("Text");
    ASSERT_NE(label, nullptr);
    sizes.push_back(label->GetComponent<engine::Text>()->ResolvedFontSize());
    const engine::Rect r = label->LocalRect();
    // Two opposite corners are turned into window coordinates, and min and max then sort them, so
    // a flipped axis does no harm. In a 1280-wide window a caption from 1200 to 1290 fails on the
    // right.
    const engine::Vec2 a = label->LocalToWorld({r.x, r.y}), c = label->LocalToWorld({r.x + r.w, r.y + r.h});
    EXPECT_GE(std::min(a.x, c.x), 0.f) << b->Name();
    EXPECT_LE(std::max(a.x, c.x), static_cast<float>(World().Service<engine::Screen>().Width())) << b->Name();
  }
  // Compared only after the loop, when the sizes of all six captions are known.
  for (int s : sizes) EXPECT_EQ(s, sizes[0]);
}

}  // namespace
}  // namespace shelltest
