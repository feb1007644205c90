#include <gtest/gtest.h>

#include "game/solver/DealGenerator.h"
#include "game/solver/DealText.h"
#include "game/solver/Replayer.h"
#include "tests/solver/TablePositions.h"

namespace quenby::solver {
namespace {

using testing::FullRun;
using testing::Table;

SolutionStep M(int from, int to, int count) { return {SolutionStep::Kind::kMove, from, to, count}; }
SolutionStep D() { return {SolutionStep::Kind::kDeal, 0, 0, 0}; }

TEST(Replay, RefusesIllegalSteps) {
  // Column 0 ends 9H 8S 7S; column 1 ends a face-down card under 5D; column 2
  // ends with a 9; column 3 ends with an 8 of clubs; column 4 is empty.
  Position p = Table({"#2C 9H 8S 7S", "#KD 5D", "3C 9D", "#4C 8C", ""}, "AS 2S 3S 4S 5S 6S 7S 8S 9S TS");
  struct Case {
    const char* name;
    SolutionStep step;
    DealRule rule;
    bool legal;
  } cases[] = {
      {"run of one suit onto a 9", M(0, 2, 2), DealRule::kForbidEmpty, true},
      {"lower card onto an 8", M(0, 3, 1), DealRule::kForbidEmpty, true},
      {"mixed suits are not a run", M(0, 2, 3), DealRule::kForbidEmpty, false},
      {"face-down card", M(1, 4, 2), DealRule::kForbidEmpty, false},
      {"target not one higher", M(0, 3, 2), DealRule::kForbidEmpty, false},
      {"same column", M(0, 0, 1), DealRule::kForbidEmpty, false},
      {"count larger than the column", M(2, 4, 3), DealRule::kForbidEmpty, false},
      {"count zero", M(0, 2, 0), DealRule::kForbidEmpty, false},
      {"column out of range", M(0, 10, 1), DealRule::kForbidEmpty, false},
      {"any run onto an empty column", M(0, 4, 2), DealRule::kForbidEmpty, true},
      {"deal with an empty column", D(), DealRule::kForbidEmpty, false},
      {"deal with an empty column, unlimited", D(), DealRule::kAllowEmpty, true},
  };
  for (const auto& c : cases) {
    auto r = Replay(p, {c.step}, c.rule);
    EXPECT_EQ(r.legal, c.legal) << c.name << ": " << r.error;
    EXPECT_EQ(r.failedStep, c.legal ? -1 : 0) << c.name;
  }
}

TEST(Replay, TurnsUpAndRemovesCompletedRunsAfterMovesAndDeals) {
  // Moving AS onto the King..2 run removes it and turns up 5D below.
  std::string kingToTwo = FullRun('S');
  kingToTwo.resize(kingToTwo.size() - 3);
  Position p = Table({("#5D " + kingToTwo).c_str(), "#9C AS"});
  auto r = Replay(p, {M(1, 0, 1), M(1, 0, 1)}, DealRule::kForbidEmpty);
  // After the first move 9C is turned up and 5D too (the run left); 9C does not fit on 5D.
  EXPECT_FALSE(r.legal);
  EXPECT_EQ(r.removedRuns, 1);
  EXPECT_EQ(r.failedStep, 1);
  // The turned-up 5D may leave for an empty column.
  r = Replay(p, {M(1, 0, 1), M(0, 2, 1)}, DealRule::kForbidEmpty);
  EXPECT_TRUE(r.legal) << r.error;

  // A deal that lays an Ace under a King..2 run of hearts removes it.
  std::string hearts = FullRun('H');
  hearts.resize(hearts.size() - 3);
  Position q = Table({hearts.c_str(), "2C", "2C", "2C", "2C", "2C", "2C", "2C", "2C", "2C"},
                     "3D 3D 3D 3D 3D 3D 3D 3D 3D AH");
  r = Replay(q, {D()}, DealRule::kForbidEmpty);
  EXPECT_TRUE(r.legal);
  EXPECT_EQ(r.removedRuns, 1);
  EXPECT_FALSE(r.won);
  // A face-down King under the run stops the removal: cards must be face up.
  Position blocked = Table({"#KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S", "AS"});
  blocked.faceDown[0] = 1;
  r = Replay(blocked, {M(1, 0, 1)}, DealRule::kForbidEmpty);
  EXPECT_EQ(r.removedRuns, 0);
}

TEST(Replay, WholeGameNeedsEightRuns) {
  // Eight complete runs on the table are not a win until they are removed.
  Position p = Table({FullRun('S').c_str()});
  auto r = Replay(p, {}, DealRule::kForbidEmpty);
  EXPECT_TRUE(r.legal);
  EXPECT_FALSE(r.won);
  Position q = Table({"", ("#5S " + FullRun('S')).c_str()});
  q.columns[1].pop_back();
  q.columns[2] = {MakeCard(kSpade, 1)};
  r = Replay(q, {M(2, 1, 1)}, DealRule::kForbidEmpty);
  EXPECT_EQ(r.removedRuns, 1);
  EXPECT_FALSE(r.won);  // 5S is still there
}

TEST(ReplayDealText, RejectsBadDealsAndSolutions) {
  std::string deal = FormatDealText(GenerateDeal(2, 11));
  struct Case {
    const char* name;
    std::string deal;
    std::string solution;
    int variant;
  } cases[] = {
      {"wrong deck for the variant", deal, "d\n", 4},
      {"103 entries", deal.substr(deal.find('_') + 1), "d\n", 0},
      {"unknown suit", deal.substr(0, deal.rfind('|') + 1) + "Star", "d\n", 0},
      {"malformed step", deal, "m 1 2\n", 2},
      {"unknown step", deal, "x\n", 2},
      {"trailing words", deal, "d d\n", 2},
      {"legal but not won", deal, "# a comment\n\nd\n", 2},
  };
  for (const auto& c : cases) {
    auto r = ReplayDealText(c.deal, c.solution, DealRule::kForbidEmpty, c.variant);
    EXPECT_FALSE(r.won) << c.name;
    EXPECT_FALSE(r.error.empty()) << c.name;
  }
  EXPECT_TRUE(ReplayDealText(deal, "# a comment\n\nd\n", DealRule::kForbidEmpty, 2).legal);
}

TEST(Solution, FormatsAndParsesEveryStep) {
  std::vector<SolutionStep> steps = {M(0, 9, 13), D(), M(9, 0, 1)};
  std::string text = FormatSolution(steps);
  EXPECT_EQ(text, "m 0 9 13\nd\nm 9 0 1\n");
  std::vector<SolutionStep> back;
  ASSERT_TRUE(ParseSolution("# proof\r\n" + text, back));
  EXPECT_EQ(back, steps);
  std::string why;
  EXPECT_FALSE(ParseSolution("m 1 2 x\n", back, &why));
  EXPECT_NE(why.find("line 1"), std::string::npos);
  EXPECT_TRUE(back.empty());
}

}  // namespace
}  // namespace quenby::solver
