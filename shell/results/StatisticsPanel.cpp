/*
 * Shows a table of results for the one-, two- and four-suit games, with a reset behind a
 * confirmation. BuildTemplate creates the cells and stores their text pointers in the panel;
 * RefreshData fills them, taking each variant's strings from ColumnFor. It runs on Show and again
 * after a reset. Hide destroys the panel, so the next opening needs a new clone.
 */
#include "shell/results/StatisticsPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/AppGameHelper.h"
#include "profile/GameData.h"
#include "profile/PlayerData.h"
#include "shell/popup/PanelOpen.h"
#include "shell/ui/PanelKit.h"
#include "shell/ui/PanelStyle.h"
#include "shell/ui/RoundedShape.h"

namespace shell {

using engine::Node;

// The player data is not const because a played count below the won count is raised to match it.
// Any mode other than 1 or 2 reads the four-suit counters.
StatisticsPanel::Column StatisticsPanel::ColumnFor(int mode, profile::PlayerData& p, const profile::GameData& game) {
  int *played = nullptr, *won = nullptr, *bestTime = nullptr, *bestStep = nullptr, *high = nullptr, *streak = nullptr;
  switch (mode) {
    case 1:
      played = &p.OnePairPlayCounts, won = &p.OnePairWonCounts, bestTime = &p.OnePairBestTime;
      bestStep = &p.OnePairBestStep, high = &p.OnePairHighScore, streak = &p.OnePairWinningStreak;
      break;
    case 2:
      played = &p.TwoPairsPlayCounts, won = &p.TwoPairsWonCounts, bestTime = &p.TwoPairsBestTime;
      bestStep = &p.TwoPairsBestStep, high = &p.TwoPairsHighScore, streak = &p.TwoPairsWinningStreak;
      break;
    default:
      played = &p.FourPairsPlayCounts, won = &p.FourPairsWonCounts, bestTime = &p.FourPairsBestTime;
      bestStep = &p.FourPairsBestStep, high = &p.FourPairsHighScore, streak = &p.FourPairsWinningStreak;
      break;
  }
  const int P = *played, W = *won;
  int lost = P - W;
  // A game in progress is already in the played count but is not lost yet. With 10 played and 4
  // won, that gives 5 lost during a game of this mode and 6 otherwise.
  if (game.state == profile::GameState::Playing && game.cardMode == mode) lost = P - W - 1;
  // Played may be short of won plus the running game; the table then shows 0 rather than a
  // negative number.
  lost = std::max(0, lost);
  if (P < W) *played = W;
  Column c;
  if (W + lost > 0) {
    // The rate is taken over decided games, not over the played count: 4 won and 5 lost give 44.4,
    // shown as "4 (44%)". The branch condition keeps a player with no decided game from dividing
    // by zero.
    const float rate = static_cast<float>(W) / static_cast<float>(W + lost) * 100.f;
    // Whole percent, halves away from zero as the number format does.
    c.won = std::to_string(W) + " (" + std::to_string(std::lround(rate)) + "%)";
  } else {
    c.won = std::to_string(W);
  }
  c.lost = std::to_string(lost);
  c.bestTime = game::AppGameHelper::CaculateTime(static_cast<float>(*bestTime), false);
  c.fewestMoves = std::to_string(*bestStep);
  c.bestScore = std::to_string(*high);
  c.streak = std::to_string(*streak);
  return c;
}

void StatisticsPanel::RefreshData() {
  auto& player = profile::PlayerData::Instance();
  const auto& game = profile::GameData::Instance();
  struct Texts {
    int mode;
    engine::Text *won, *lost, *time, *moves, *score, *streak;
  };
  // The number in a field's name is not the mode: the fields ending in 3 show mode 2, the two-suit
  // game.
  const Texts all[3] = {
      {1, WonText1, LostText1, ShortWinTimeText1, FewWinMoveText1, HighStandardScoreText1, LongWinStreakText1},
      {2, WonText3, LostText3, ShortWinTimeText3, FewWinMoveText3, HighStandardScoreText3, LongWinStreakText3},
      {4, WonText4, LostText4, ShortWinTimeText4, FewWinMoveText4, HighStandardScoreText4, LongWinStreakText4},
  };
  for (const Texts& t : all) {
    const Column c = ColumnFor(t.mode, player, game);
    auto set = [](engine::Text* text, const std::string& s) {
      // A text that was not built is skipped, so a partial panel can still be refreshed.
      if (text) text->SetText(s);
    };
    set(t.won, c.won);
    set(t.lost, c.lost);
    set(t.time, c.bestTime);
    set(t.moves, c.fewestMoves);
    set(t.score, c.bestScore);
    set(t.streak, c.streak);
  }
}

void StatisticsPanel::Show() {
  MarkShown(true);
  RefreshData();
  RegisterKey("StatisticsPanel", [this] { Hide(); });
  // The confirmation starts closed at each showing, whatever state the clone came with.
  if (MessagePanelTransform) MessagePanelTransform->SetActive(false);
  if (MessagePanelMask) MessagePanelMask->SetActive(false);
  RegisterScreenChangeAction();
}

// The key is released in OnDestroy, which also covers a panel destroyed without Hide.
void StatisticsPanel::Hide() {
  MarkShown(false);
  DestroySelfGo();
  CancelScreenChangeEvent();
}

void StatisticsPanel::OnDestroy() {
  UnRegisterKey("StatisticsPanel");
  BasePopupPanel::OnDestroy();
}

// Index 0 closes the panel, 1 asks for confirmation, 2 resets and 3 cancels. These must match the
// indices given to the buttons in BuildTemplate.
void StatisticsPanel::OnClick(int index) {
  switch (index) {
    case 0: Hide(); break;
    case 1:
      if (MessagePanelMask) MessagePanelMask->SetActive(true);
      if (MessagePanelTransform) {
        // Scaled to zero before it is activated, so the box does not appear at full size before it
        // grows.
        MessagePanelTransform->SetLocalScale({0, 0, 1});
        MessagePanelTransform->SetActive(true);
        if (auto* tweens = engine::TweenManager::Of(MessagePanelTransform))
          tweens->Scale(MessagePanelTransform, 1.f, 0.3f).SetUpdate(true);
      }
      break;
    case 2: {
      if (MessagePanelTransform) MessagePanelTransform->SetActive(false);
      if (MessagePanelMask) MessagePanelMask->SetActive(false);
      auto& player = profile::PlayerData::Instance();
      // Reset, then save, then refresh: the cleared values are stored at once and the table behind
      // the closed box shows them.
      player.ResetData();
      player.SaveData();
      RefreshData();
      break;
    }
    case 3:
      if (MessagePanelTransform) MessagePanelTransform->SetActive(false);
      if (MessagePanelMask) MessagePanelMask->SetActive(false);
      break;
    default: break;
  }
}

void StatisticsPanel::DeviceChangeOnOnScreenChange() {
  BasePopupPanel::DeviceChangeOnOnScreenChange();
  Node* root = GetNode();
  if (!root || root->IsDestroying() || !ScrollViewRectTransform) return;
  // Orientation value 1 is portrait and 3 is landscape, so the view is 680 or 1000 units wide.
  const bool portrait = CurrentOrientationValue(GetWorld()) < 3;
  const float width = portrait ? 680.f : 1000.f;
  ScrollViewRectTransform->SetSize({width, ScrollViewRectTransform->Size().y});
  if (Node* sheet = root->Find("Fit/Sheet")) {
    const float h = sheet->Size().y;
    // The sheet keeps 10 units on either side of the view: 700 wide in portrait, 1020 in
    // landscape. The shadow and close button are given sizes and places in units, so they are
    // updated by hand, while the table's cells follow the view through their anchors.
    sheet->SetSize({width + 20, h});
    if (Node* shadow = sheet->Find("Shadow"))
      shadow->SetSize({width + 20 + 2 * style::ShadowSpread, h + 2 * style::ShadowSpread});
    // Stays 52 units in from the top right corner: for a sheet 860 high that is (298, 378) in
    // portrait and (458, 378) in landscape.
    if (Node* close = sheet->Find("BtnClose")) close->SetAnchoredPosition({(width + 20) * 0.5f - 52, h * 0.5f - 52});
  }
  // Comes last, since the fit must work from the width just set.
  FitSheet();
}

engine::Node* StatisticsPanel::BuildTemplate(engine::World& world, engine::Node*) {
  // A second opener gets the live panel, reactivated, instead of a duplicate.
  if (engine::Node* open = ExistingSingleton<StatisticsPanel>()) return open;
  Node* root = kit::PanelRoot(world, "StatisticsPanel");
  auto* panel = root->AddComponent<StatisticsPanel>();
  Node* sheet = kit::Sheet(kit::Fit(root), {700, 860});
  kit::Title(sheet, "Stats.Title");
  kit::CloseButton(panel, sheet, 0);

  Node* view = sheet->CreateChild("ScrollView");
  view->SetSize({680, 600});
  view->SetAnchoredPosition({0, 10});
  panel->ScrollViewRectTransform = view;
  // Captions on the left, then one column per variant; columns stretch with
  // the view so the table fills 680 or 1000 units.
  const char* captions[6] = {"Stats.Won", "Stats.Lost", "Stats.BestTime", "Stats.FewestMoves", "Stats.BestScore",
                             "Stats.Streak"};
  const char* heads[3] = {"Setting.OneSuit", "Setting.TwoSuits", "Setting.FourSuits"};
  const float rowH = 84, top = 300;
  // Makes one table cell. xFrac and xw are fractions of the view's width, and y is the top of the
  // row measured from the view's middle, where 300 is the top edge.
  auto cell = [&](const std::string& name, float xFrac, float xw, float y, int size, engine::Color color,
                  const std::string& key, engine::TextAnchor align) {
    engine::Text* t = kit::Label(view, name, {0, 0}, {10, rowH - 10}, size, color, key, "", align);
    Node* n = t->GetNode();
    // Both anchors lie on the top edge and span the column, so the width follows the view and the
    // size given to the label is replaced.
    n->SetAnchors({xFrac, 1}, {xFrac + xw, 1});
    n->SetPivot({0.5f, 0.5f});
    // Relative to the anchors: a column of 0.21 is 142.8 units in a 680 view, less 12 for the gap,
    // so 130.8; at 1000 units it is 198.
    n->SetSizeDelta({-12, rowH - 10});
    // Turns the row's top into the cell's centre below the top edge: the head row lands at -42,
    // the first data row (y 216) at -126 and the sixth at -546, within the 600 high view.
    n->SetAnchoredPosition({0, -(top - y) - 300 + 300 - rowH * 0.5f});
    return t;
  };
  // The captions take 37 percent, and the three variants share the rest, 21 percent each.
  const float capW = 0.37f, colW = (1 - capW) / 3;
  for (int c = 0; c < 3; ++c)
    cell(std::string("Head") + std::to_string(c), capW + colW * c, colW, top, style::SmallSize, style::Felt, heads[c],
         engine::TextAnchor::MiddleCenter);
  // Addresses of the panel's fields, so the loop below can store each new text where RefreshData
  // reads it. Rows must keep the order of captions and names, and columns the order of heads and
  // suffix; a swap would put values under the wrong heading.
  engine::Text** targets[6][3] = {
      {&panel->WonText1, &panel->WonText3, &panel->WonText4},
      {&panel->LostText1, &panel->LostText3, &panel->LostText4},
      {&panel->ShortWinTimeText1, &panel->ShortWinTimeText3, &panel->ShortWinTimeText4},
      {&panel->FewWinMoveText1, &panel->FewWinMoveText3, &panel->FewWinMoveText4},
      {&panel->HighStandardScoreText1, &panel->HighStandardScoreText3, &panel->HighStandardScoreText4},
      {&panel->LongWinStreakText1, &panel->LongWinStreakText3, &panel->LongWinStreakText4},
  };
  const char* names[6] = {"WonText", "LostText", "ShortWinTimeText", "FewWinMoveText", "HighStandardScoreText",
                          "LongWinStreakText"};
  const int suffix[3] = {1, 3, 4};
  for (int r = 0; r < 6; ++r) {
    const float y = top - rowH * (r + 1);
    // Rows 0, 2 and 4 get a background band, created before the row's cells so that it lies behind
    // their text.
    if (r % 2 == 0) {
      Node* band = view->CreateChild("Band" + std::to_string(r));
      band->SetAnchors({0, 1}, {1, 1});
      band->SetSizeDelta({0, rowH});
      band->SetAnchoredPosition({0, -(top - y) - rowH * 0.5f});
      auto* img = RoundedShape::Attach(band, style::Rounded::Fill, {0.93f, 0.94f, 0.92f, 1});
      img->SetRaycastTarget(false);
    }
    // Narrowed by 36 instead of 12; as the cell is centred in its column, the left-aligned caption
    // starts 18 units in from the edge.
    cell(std::string("Caption") + std::to_string(r), 0, capW, y, style::SmallSize, style::InkSoft, captions[r],
         engine::TextAnchor::MiddleLeft)
        ->GetNode()
        ->SetSizeDelta({-36, rowH - 10});
    for (int c = 0; c < 3; ++c)
      *targets[r][c] = cell(std::string(names[r]) + std::to_string(suffix[c]), capW + colW * c, colW, y,
                            style::BodySize, style::Ink, "", engine::TextAnchor::MiddleCenter);
  }
  // Index 1 just opens the confirmation; the data is cleared by index 2 on the box's own button.
  kit::Button(panel, sheet, "BtnReset", {0, -360}, {420, style::ButtonHeight}, ButtonKind::Secondary, "Stats.Reset",
              1);

  // The reset confirmation above an input blocker.
  Node* blocker = sheet->CreateChild("MessagePanelMask");
  // Far larger than the sheet, so it reaches past the edges of a 1280 x 720 canvas and keeps
  // clicks from the table's buttons and whatever lies around it.
  blocker->SetSize({4000, 4000});
  blocker->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.4f});
  panel->MessagePanelMask = blocker;
  // Created after the blocker, which puts the box and its two buttons above it.
  Node* box = kit::Sheet(sheet, {560, 400}, {0, 0}, "MessagePanelTransform");
  kit::Label(box, "MessageText", {0, 70}, {480, 160}, style::BodySize, style::Ink, "Stats.ResetConfirm", "",
             engine::TextAnchor::MiddleCenter, true);
  kit::Button(panel, box, "BtnResetYes", {-125, -110}, {230, style::ButtonHeight}, ButtonKind::Primary,
              "Stats.ResetYes", 2);
  kit::Button(panel, box, "BtnResetNo", {125, -110}, {230, style::ButtonHeight}, ButtonKind::Secondary, "UI.Cancel",
              3);
  panel->MessagePanelTransform = box;
  blocker->SetActive(false);
  box->SetActive(false);
  return root;
}

}  // namespace shell
