/*
 * Checks the shell's panel templates as built node trees. One test instantiates each path in the
 * shell's list and probes the result for the known panel types, so the component a template
 * carries decides which checks run on it. Another asks for paths that have no template, both
 * through OpenPanel and through a typed command. The last opens the rules panel and compares
 * positions inside its first step picture. The tests work on the fixture's World(), and the first
 * destroys each node before it builds the next.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "engine/core/Node.h"
#include "engine/resources/Templates.h"
#include "shell/ShellTemplates.h"
#include "shell/panels/AlertPanel.h"
#include "shell/panels/LoadingPanel.h"
#include "shell/panels/NewGamePanel.h"
#include "shell/panels/QuitPanel.h"
#include "shell/panels/RateUsPanel.h"
#include "shell/panels/RulesPanel.h"
#include "shell/panels/SettingPanel.h"
#include "shell/results/GameOverPanel.h"
#include "shell/results/ReplayTimeElement.h"
#include "shell/results/StatisticsPanel.h"
#include "shell/results/WinPanel.h"

namespace shelltest {

using engine::Node;

class PanelTemplates : public ShellApp {};

// Every template builds headless and carries the fields its panel uses.
TEST_F(PanelTemplates, EveryTemplateBuildsWithItsNamedFields) {
  auto& templates = engine::Templates::Of(World());
  for (const std::string& path : shell::ShellTemplatePaths()) {
    // These two checks are fatal, so the first path that fails ends the test and later paths go
    // unchecked. The path is printed to tell which one it was.
    ASSERT_TRUE(templates.Has(path)) << path;
    Node* n = templates.Instantiate(path);
    ASSERT_NE(n, nullptr) << path;
    // The firework is the one path that may come without a PanelComponent.
    if (path != "Prefabs/Firework") EXPECT_NE(n->GetComponent<shell::PanelComponent>(), nullptr) << path;
    // From here on each block runs only when the node carries that panel type. A null lookup skips
    // the block and does not fail it.
    if (auto* p = n->GetComponent<shell::SettingPanel>()) {
      for (Node* b : {p->BtnSound, p->BtnWinAnimation, p->BtnTapToMove, p->BtnDraw3, p->BtnLeftHand, p->BtnScoreNone,
                      p->BtnScoreStanard, p->BtnSocreVegas, p->BtnPortrait, p->BtnLandscape, p->BtnScreenAuto,
                      p->ScrollViewRectTransform})
        EXPECT_NE(b, nullptr);
    }
    if (auto* p = n->GetComponent<shell::StatisticsPanel>()) {
      for (engine::Text* t : {p->WonText1, p->WonText3, p->WonText4, p->LostText1, p->LostText3, p->LostText4,
                              p->ShortWinTimeText1, p->ShortWinTimeText3, p->ShortWinTimeText4, p->FewWinMoveText1,
                              p->FewWinMoveText3, p->FewWinMoveText4, p->HighStandardScoreText1,
                              p->HighStandardScoreText3, p->HighStandardScoreText4, p->LongWinStreakText1,
                              p->LongWinStreakText3, p->LongWinStreakText4})
        EXPECT_NE(t, nullptr);
      EXPECT_NE(p->MessagePanelTransform, nullptr);
      EXPECT_NE(p->MessagePanelMask, nullptr);
    }
    if (auto* p = n->GetComponent<shell::WinPanel>()) {
      for (engine::Text* t : {p->YourScoreText, p->YourTimeText, p->YourMoveText, p->BestScoreText, p->BestTimeText,
                              p->BestMoveText, p->NewRecordText, p->CoinText})
        EXPECT_NE(t, nullptr);
      EXPECT_NE(p->BtnVideoGo1, nullptr);
      EXPECT_NE(p->BtnVideoGo2, nullptr);
      EXPECT_NE(p->Counter, nullptr);
    }
    if (auto* p = n->GetComponent<shell::GameOverPanel>()) {
      // Fatal, because the next three lines read through this pointer.
      ASSERT_NE(p->ReplayButton, nullptr);
      EXPECT_NE(p->ReplayButton->CircleImage, nullptr);
      EXPECT_NE(p->ReplayButton->TimeLineText, nullptr);
      EXPECT_NE(p->ReplayButton->ButtonText, nullptr);
      EXPECT_NE(p->ScaleEffect, nullptr);
    }
    if (auto* p = n->GetComponent<shell::RulesPanel>()) {
      EXPECT_GE(p->PointList.size(), 3u);
      // One picture fewer than points, so three points need two pictures. The subtraction is
      // unsigned: an empty point list would wrap to a huge number, not give -1.
      EXPECT_EQ(p->StepImgList.size(), p->PointList.size() - 1);
      for (Node* x : {p->PanelRectTransform, p->FirstPanel, p->OtherPanel, p->GuideImage, p->SelectPointImage, p->BtnOk})
        EXPECT_NE(x, nullptr);
      EXPECT_NE(p->TipText, nullptr);
      EXPECT_NE(p->BtnLeft, nullptr);
      EXPECT_NE(p->BtnRight, nullptr);
    }
    if (auto* p = n->GetComponent<shell::AlertPanel>()) {
      EXPECT_NE(p->TitleText, nullptr);
      EXPECT_NE(p->BtnOkText, nullptr);
    }
    if (auto* p = n->GetComponent<shell::NewGamePanel>()) {
      EXPECT_NE(p->PanelTransform, nullptr);
      EXPECT_NE(p->UIMask, nullptr);
    }
    if (auto* p = n->GetComponent<shell::QuitPanel>()) {
      // These two are looked up by path from the panel's root and not through a field, so renaming
      // or moving either node or its Fit parent fails here.
      EXPECT_NE(n->Find("Fit/ad"), nullptr);
      EXPECT_NE(n->Find("Fit/prize"), nullptr);
      EXPECT_NE(p->NameText, nullptr);
    }
    if (auto* p = n->GetComponent<shell::RateUsPanel>()) {
      // Exactly five stars, where the rules panel's points only have a lower bound.
      EXPECT_EQ(p->StarList.size(), 5u);
      EXPECT_NE(p->UIMask, nullptr);
    }
    if (auto* p = n->GetComponent<shell::LoadingPanel>()) EXPECT_NE(p->LoadingTranform, nullptr);
    n->Destroy();
    World().FlushDestroyed();
  }
}

TEST_F(PanelTemplates, UnknownTemplateOpensNothing) {
  EXPECT_EQ(shell::BasePopupPanel::OpenPanel(World(), "Prefabs/NoSuchPanel"), nullptr);
  EXPECT_EQ(shell::BasePopupPanel::OpenPanel(World(), ""), nullptr);
  // The command has to report the unknown path in its answer, with ok set to false.
  EXPECT_NE(Run("openpanel Prefabs/NoSuchPanel").find("\"ok\":false"), std::string::npos);
}

}  // namespace shelltest

namespace shelltest {

// The walkthrough's move picture shows the run travelling onto the card one
// higher: the 9-8 of spades first, the arrow, then the 10 of hearts.
TEST_F(PanelTemplates, TheRunsPictureMovesTheRunOntoTheHigherCard) {
  engine::Node* n = shell::BasePopupPanel::OpenPanel(World(), shell::RulesPanel::kPath);
  ASSERT_NE(n, nullptr);
  auto* rules = n->GetComponent<shell::RulesPanel>();
  // Covers both a missing component and an empty list, since the next line takes element 0
  // unchecked.
  ASSERT_TRUE(rules && !rules->StepImgList.empty());
  engine::Node* step = rules->StepImgList[0];
  const engine::Node* nine = step->Find("card_spade9");
  const engine::Node* eight = step->Find("card_spade8");
  const engine::Node* ten = step->Find("card_heart10");
  const engine::Node* arrow = step->Find("Arrow");
  // All four nodes must be found before their positions are read below. The names are looked up
  // under the step node, so they have to match the template's exactly.
  ASSERT_TRUE(nine && eight && ten && arrow);
  // Only the order from left to right counts here, not the distances: the 9, then the arrow, then
  // the 10.
  EXPECT_LT(nine->AnchoredPosition().x, arrow->AnchoredPosition().x);
  // Exact equality is meant: both cards of the run stand in one column, and only their height
  // differs.
  EXPECT_EQ(eight->AnchoredPosition().x, nine->AnchoredPosition().x);
  EXPECT_GT(nine->AnchoredPosition().y, eight->AnchoredPosition().y) << "the 8 lies on the 9";
  EXPECT_LT(arrow->AnchoredPosition().x, ten->AnchoredPosition().x);
}

}  // namespace shelltest
