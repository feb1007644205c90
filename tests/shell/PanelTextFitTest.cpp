// Texts as a player reads them, in the languages with the longest words: on
// every panel, in portrait and landscape, each text fits its box, a button's
// caption keeps off the button's edges, and no text runs into another text or
// into a button it does not belong to. And on one screen two buttons that do
// different things never carry the same word.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "engine/app/HeadlessCommands.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "promo/panels/PromoInstall.h"
#include "shell/PromoCalls.h"
#include "shell/popup/BasePopupPanel.h"
#include "shell/popup/PanelComponent.h"
#include "themes/ThemeInstall.h"

namespace shelltest {
namespace {

// The least room beside a text to a neighbouring text or button.
constexpr float kGap = 4;

struct Box {
  float x0, y0, x1, y1;
  // Over `o`, or beside it in the same row closer than kGap (lines stacked
  // one above the other may sit close).
  bool Meets(const Box& o) const {
    const bool sameRow = y0 < o.y1 - 0.5f && o.y0 < y1 - 0.5f;
    return sameRow && x0 < o.x1 + kGap && o.x0 < x1 + kGap;
  }
};

Box WorldBox(const engine::Node* n, engine::Rect r) {
  const engine::Vec2 a = n->LocalToWorld({r.x, r.y}), b = n->LocalToWorld({r.x + r.w, r.y + r.h});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}
Box WorldBox(const engine::Node* n) { return WorldBox(n, n->LocalRect()); }

// Where a text's lines are drawn: their extent placed in the box by the alignment.
Box DrawnLines(engine::Text* t) {
  const engine::Rect r = t->GetNode()->LocalRect();
  const engine::TextLayout& l = t->CurrentLayout();
  const int a = static_cast<int>(t->Alignment());
  const float h = a % 3 == 0 ? 0.f : a % 3 == 1 ? 0.5f : 1.f;
  const float v = a / 3 == 0 ? 1.f : a / 3 == 1 ? 0.5f : 0.f;
  return WorldBox(t->GetNode(), {r.x + (r.w - l.width) * h, r.y + (r.h - l.height) * v, l.width, l.height});
}

bool Shown(const engine::Node* n) { return n->ActiveInHierarchy(); }

// A button whose own picture shows (the table's bar buttons are bare touch
// areas under an icon and a caption).
bool HasVisibleFace(engine::Button* b) {
  auto* img = b->GetNode()->GetComponent<engine::Image>();
  return img && img->Enabled() && img->Alpha() > 0.05f;
}

// The scrolling list a node moves with (null: none). What scrolls is clipped
// by the list's view, so it is only compared with what scrolls with it.
const engine::Node* ScrollListOf(const engine::Node* n) {
  for (const engine::Node* up = n->Parent(); up; up = up->Parent())
    if (up->GetComponent<engine::ScrollList>()) return up;
  return nullptr;
}

class PanelTexts : public ShellApp, public ::testing::WithParamInterface<std::tuple<std::string, bool>> {
 protected:
  PanelTexts() {
    language_ = std::get<0>(GetParam());
    if (std::get<1>(GetParam())) width_ = 1280, height_ = 720;
  }
  void SetUp() override {
    ShellApp::SetUp();
    savedWire_ = shell::PromoCalls::Wire();
    promo::InstallPromo(World());
    themes::InstallThemes(World());
  }
  void TearDown() override {
    shell::PromoCalls::Wire() = savedWire_;
    ShellApp::TearDown();
  }
  static bool Ok(const std::string& answer) { return answer.find("\"ok\":true") != std::string::npos; }

  // Every fault of the texts under `root` (a panel, or the table's page).
  std::vector<std::string> Faults(engine::Node* root) {
    std::vector<engine::Text*> texts;
    root->GetComponentsInChildren<engine::Text>(texts, false);
    std::vector<engine::Button*> buttons;
    root->GetComponentsInChildren<engine::Button>(buttons, false);
    std::vector<std::pair<engine::Text*, Box>> drawn;
    std::vector<std::string> out;
    for (engine::Text* t : texts) {
      engine::Node* n = t->GetNode();
      if (t->GetText().empty() || !Shown(n) || !t->Enabled() || t->Alpha() < 0.05f) continue;
      const std::string what = engine::NodePath(n) + " \"" + t->GetText() + "\"";
      const engine::TextLayout& l = t->CurrentLayout();
      const engine::Rect r = n->LocalRect();
      if (l.width > r.w + 1 || l.height > r.h + 1) out.push_back(what + " does not fit its box");
      const Box d = DrawnLines(t);
      drawn.push_back({t, d});
      engine::Button* own = nullptr;
      for (engine::Node* up = n; up && !own; up = up->Parent()) own = up->GetComponent<engine::Button>();
      if (own && HasVisibleFace(own)) {
        const Box b = WorldBox(own->GetNode());
        if (d.x0 < b.x0 + 6 || d.x1 > b.x1 - 6) out.push_back(what + " touches the edge of its button");
      }
      for (engine::Button* b : buttons) {
        engine::Node* bn = b->GetNode();
        if (!Shown(bn) || n->IsChildOf(bn) || !HasVisibleFace(b) || ScrollListOf(bn) != ScrollListOf(n)) continue;
        const Box bb = WorldBox(bn);
        if (bb.x1 - bb.x0 > 600 && bb.y1 - bb.y0 > 200) continue;  // a row or sheet that holds others
        if (d.Meets(bb)) out.push_back(what + " runs into " + engine::NodePath(bn));
      }
    }
    for (size_t i = 0; i < drawn.size(); ++i)
      for (size_t j = i + 1; j < drawn.size(); ++j)
        if (ScrollListOf(drawn[i].first->GetNode()) == ScrollListOf(drawn[j].first->GetNode()) &&
            drawn[i].second.Meets(drawn[j].second))
          out.push_back(engine::NodePath(drawn[i].first->GetNode()) + " \"" + drawn[i].first->GetText() +
                        "\" runs into \"" + drawn[j].first->GetText() + "\"");
    return out;
  }
  // The panel on show under that name (a sheet that slid away stays built, hidden).
  shell::PanelComponent* Showing(const std::string& name) {
    shell::PanelComponent* panel = shell::FindOpenPanel(World(), name);
    auto* popup = dynamic_cast<shell::BasePopupPanel*>(panel);
    return popup && !popup->IsShown() ? nullptr : panel;
  }
  std::vector<std::string> PanelFaults(const std::string& name, const std::string& part = "") {
    shell::PanelComponent* panel = Showing(name);
    if (!panel) return {"panel " + name + " is not open"};
    engine::Node* root = part.empty() ? panel->GetNode() : panel->GetNode()->Find(part);
    if (!root) return {"no " + part + " in " + name};
    return Faults(root);
  }
  // Each shown button's caption under `root` (ASCII letters lowered), by button name.
  static std::vector<std::pair<std::string, std::string>> Captions(engine::Node* root) {
    std::vector<std::pair<std::string, std::string>> out;
    std::vector<engine::Button*> buttons;
    root->GetComponentsInChildren<engine::Button>(buttons, false);
    for (engine::Button* b : buttons) {
      if (!Shown(b->GetNode())) continue;
      std::vector<engine::Text*> texts;
      b->GetNode()->GetComponentsInChildren<engine::Text>(texts, false);
      if (texts.empty() || texts.front()->GetText().empty()) continue;
      std::string word = texts.front()->GetText();
      for (char& ch : word) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      out.push_back({b->GetNode()->Name(), word});
    }
    return out;
  }
  // Buttons of the panel and of the table's bar beneath it that do different
  // things under the same caption.
  std::vector<std::string> SharedWords(const std::string& name) {
    shell::PanelComponent* panel = Showing(name);
    game::NewGamePage* page = game::NewGamePage::Instance();
    if (!panel || !page) return {"panel " + name + " is not open"};
    auto words = Captions(panel->GetNode());
    for (auto& w : Captions(page->BottomUI)) words.push_back(w);
    // One action in two places: a row's button repeated, the reset button and
    // the reset it confirms, the bar's themes button and the themes tab, the
    // bar's new game and the game-over panel's.
    auto sameAction = [](const std::string& a, const std::string& b) {
      static const std::pair<const char*, const char*> pairs[] = {
          {"BtnReset", "BtnResetYes"}, {"Tab3", "btnDailyChallenge"}, {"BtnNewGame", "btnStartGame"}};
      if (a == b) return true;
      for (const auto& [x, y] : pairs)
        if ((a == x && b == y) || (a == y && b == x)) return true;
      return false;
    };
    std::vector<std::string> out;
    for (size_t i = 0; i < words.size(); ++i)
      for (size_t j = i + 1; j < words.size(); ++j)
        if (words[i].second == words[j].second && !sameAction(words[i].first, words[j].first))
          out.push_back(words[i].first + " and " + words[j].first + " both say \"" + words[i].second + "\"");
    return out;
  }
  shell::PromoWiring savedWire_;
};

TEST_P(PanelTexts, EveryTextFitsAndKeepsOffTheOthers) {
  Boot();
  EXPECT_EQ(PanelFaults("NewPlayerPanel"), std::vector<std::string>{});
  ASSERT_TRUE(Ok(Run("click NewPlayerPanel 2")));
  Wait(3);
  game::NewGamePage* page = game::NewGamePage::Instance();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Faults(page->BottomUI), std::vector<std::string>{}) << "the bottom bar";
  struct Case {
    const char* path;
    const char* name;
    std::vector<std::string> then;  // presses once it is open
    const char* on = "";            // only this part (a box over the rest)
  };
  const std::vector<Case> cases = {
      {"Prefabs/NewGamePanel", "NewGamePanel", {}},
      {"Prefabs/SettingPanelWSA", "SettingPanel", {}},
      {"Prefabs/StatisticsPanel", "StatisticsPanel", {}},
      {"Prefabs/StatisticsPanel", "StatisticsPanel", {"click StatisticsPanel 1"}, "Fit/Sheet/MessagePanelTransform"},
      {"Prefabs/RulesPanel", "RulesPanel", {}},
      {"Prefabs/HelpPanel", "HelpPanel", {}},
      {"Prefabs/PrivacyPolicyPanel", "PrivacyPolicyPanel", {}},
      {"Prefabs/QuitPanel", "QuitPanel", {}},
      {"Prefabs/RateUsPanel", "RateUsPanel", {}},
      {"Prefabs/OldPlayerPanel", "OldPlayerPanel", {}},
      {"Prefabs/GameOverPanel", "GameOverPanel", {}},
      {"Prefabs/WinPanel", "WinPanel", {}},
      {"Prefabs/MoreGamePanel", "MoreGamePanel", {}},
      {"Prefabs/BuyCoinPanel", "BuyCoinPanel", {}},
      {"Prefabs/ThemePanel", "ThemePanel", {}},
      {"Prefabs/ThemePanel", "ThemePanel", {"click ThemePanel 2"}},
      {"Prefabs/ThemePanel", "ThemePanel", {"click ThemePanel 3"}},
      {"Prefabs/CardFacePanel", "CardFacePanel", {}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Ok(Run(std::string("openpanel ") + c.path))) << c.path;
    Wait(2.5f);
    for (const std::string& press : c.then) {
      ASSERT_TRUE(Ok(Run(press))) << press;
      Wait(1.5f);
    }
    EXPECT_EQ(PanelFaults(c.name, c.on), std::vector<std::string>{}) << c.name;
    EXPECT_EQ(SharedWords(c.name), std::vector<std::string>{}) << c.name;
    // Closed as a player does, with the back key.
    for (int i = 0; i < 3 && Showing(c.name); ++i) {
      Run("back");
      Wait(1);
    }
    ASSERT_EQ(Showing(c.name), nullptr) << c.name << " stays open";
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, PanelTexts,
                         ::testing::Combine(::testing::Values("English", "German", "Russian", "French", "Spanish",
                                                            "Portuguese", "Japanese", "Chinese", "Traditional"),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<std::string, bool>>& info) {
                           return std::get<0>(info.param) + (std::get<1>(info.param) ? "Landscape" : "Portrait");
                         });

}  // namespace
}  // namespace shelltest
