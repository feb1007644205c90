// The page's own counters and timings, through its buttons and cards: the
// score floor, what starts the clock, the undo debounce, the hint pace, the
// win sequence, the removal mask, the stock pile an undone deal returns to
// and the battery indicator.
#include <cmath>

#include "PageFixture.h"

#include "engine/app/AppLifecycle.h"
#include "engine/input/PointerInput.h"
#include "engine/platform/Device.h"
#include "engine/ui/Image.h"

namespace game {
namespace {

using test::PageFixture;
using test::TableSetup;

std::array<std::string, 10> Ends(std::initializer_list<std::pair<int, const char*>> given) {
  std::array<std::string, 10> a;
  const char* filler[10] = {"2C", "2D", "JH", "2S", "JC", "JD", "2H", "JS", "KC", "KD"};
  for (int c = 0; c < 10; ++c) a[c] = filler[c];
  for (auto& [c, text] : given) a[c] = text;
  return a;
}

TEST_F(PageFixture, TheScoreNeverGoesBelowZeroStepByStep) {
  struct Case {
    const char* name;
    TableSetup setup;
    const char* action;  // "move" (column 1 onto column 0) or "deal"
    int afterAction, afterUndo;
  };
  const std::vector<Case> cases = {
      {"score 4, one undo", {Ends({{0, "9H"}, {1, "KC 8S"}}), 10, {}, "", 4}, "move", 4, 0},
      {"a turn-up taken back from 0", {Ends({{0, "9H"}, {1, "#KC 8S"}}), 10, {}, "", 0}, "move", 10, 0},
      {"score 120, undo of a deal", {Ends({}), 10, {}, "", 120}, "deal", 120, 20},
      {"score 3, undo of a deal", {Ends({}), 10, {}, "", 3}, "deal", 3, 0},
      {"score 150, undo of a deal", {Ends({}), 10, {}, "", 150}, "deal", 150, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Continue(c.setup);
    std::string err;
    if (std::string(c.action) == "move") ASSERT_TRUE(driver->Drag(1, -1, 0, err)) << err;
    else ASSERT_TRUE(driver->Stock(err)) << err;
    driver->Wait(0.5f);
    EXPECT_EQ(page->score, c.afterAction);
    ASSERT_TRUE(driver->Undo(err)) << err;
    driver->Wait(0.5f);
    EXPECT_EQ(page->score, c.afterUndo);
    EXPECT_EQ(page->scoreValueNumber->GetText(), std::to_string(c.afterUndo));
    EXPECT_EQ(profile::GameData::Instance().score, c.afterUndo);
  }
}

TEST_F(PageFixture, TheStockAndTheUndoButtonStartTheClock) {
  for (const char* press : {"stock", "undo"}) {
    SCOPED_TRACE(press);
    Continue({Ends({{0, "9H"}, {1, "KC 8S"}}), 20});
    std::string err;
    ASSERT_TRUE(driver->Drag(1, -1, 0, err)) << err;  // a step to undo; the clock runs
    driver->Wait(1.2f);
    world->Service<engine::AppLifecycle>().Pause();
    world->Service<engine::AppLifecycle>().Resume();
    const std::string stopped = page->clockValueNumber->GetText();
    driver->Wait(2.f);
    ASSERT_EQ(page->clockValueNumber->GetText(), stopped) << "the clock waits after a pause";
    if (std::string(press) == "stock") ASSERT_TRUE(driver->Stock(err)) << err;
    else ASSERT_TRUE(driver->Undo(err)) << err;
    driver->Wait(2.05f);
    EXPECT_EQ(page->clockValueNumber->GetText(), "00:03");
  }
}

TEST_F(PageFixture, UndoTakesOnePressPerFifthOfASecond) {
  Continue({Ends({{0, "9S"}, {1, "KC 8S"}, {2, "10C"}}), 10});
  std::string err;
  ASSERT_TRUE(driver->Drag(1, -1, 0, err)) << err;
  driver->Wait(0.3f);
  ASSERT_TRUE(driver->Drag(0, -2, 2, err)) << err;  // 9S 8S onto 10C
  driver->Wait(0.3f);
  ASSERT_EQ(page->StepActions.size(), 2u);
  ASSERT_TRUE(driver->Undo(err)) << err;
  driver->Frames(3);
  ASSERT_TRUE(driver->Undo(err)) << err;  // 0.1 s later: ignored
  driver->Frames(2);
  EXPECT_EQ(page->StepActions.size(), 1u);
  EXPECT_EQ(profile::GameData::Instance().steps, 3);
  driver->Wait(0.2f);
  ASSERT_TRUE(driver->Undo(err)) << err;
  driver->Frames(2);
  EXPECT_TRUE(page->StepActions.empty());
}

TEST_F(PageFixture, EachHintShowsForOneAndAQuarterSeconds) {
  Continue({Ends({{2, "7H"}, {6, "8C"}, {5, "9S 4D"}, {8, "5S"}}), 0});
  std::string err;
  ASSERT_TRUE(driver->HintButton(err)) << err;
  driver->Frames(2);
  ASSERT_EQ(page->HintDescText->GetText(), "Hint 1/2");
  driver->Wait(1.1f);
  EXPECT_EQ(page->HintDescText->GetText(), "Hint 1/2");
  driver->Wait(0.2f);
  EXPECT_EQ(page->HintDescText->GetText(), "Hint 2/2");
  driver->Wait(1.1f);
  EXPECT_EQ(page->HintDescText->GetText(), "Hint 2/2");
  driver->Wait(0.2f);
  EXPECT_EQ(page->HintDescText->GetText(), "");
}

TEST_F(PageFixture, TheWinTextBlinksSixTimesAndTheWinPanelFollowsAfterOneAndAHalfSeconds) {
  TableSetup setup;
  setup.columns = {"-", "-", "-", "KD QD JD 10D 9D 8D 7D 6D 5D 4D 3D 2D", "-", "-", "AD", "-", "-", "-"};
  setup.removedSuits = {0, 0, 1, 1, 2, 2, 3};
  Continue(setup);
  std::string err;
  ASSERT_TRUE(driver->Drag(6, -1, 3, err)) << err;
  int frame = 0, wonAt = -1, clearAt = -1, changes = 0;
  bool shown = false;
  for (; frame < 180; ++frame) {
    driver->Frames(1);
    if (wonAt < 0 && page->State() == profile::GameState::Win) {
      wonAt = frame;
      shown = page->WinText->ActiveSelf();
      EXPECT_TRUE(shown);
    } else if (wonAt >= 0) {
      if (page->WinText->ActiveSelf() != shown) ++changes, shown = !shown;
      if (clearAt < 0 && page->State() == profile::GameState::LevelClear) clearAt = frame;
    }
  }
  ASSERT_GE(wonAt, 0);
  EXPECT_EQ(changes, 7) << "hidden, shown, hidden, shown, hidden, shown, hidden";
  EXPECT_FALSE(shown);
  ASSERT_GE(clearAt, 0);
  EXPECT_NEAR((clearAt - wonAt) / 60.0, 1.5, 2.0 / 60);
  EXPECT_TRUE(page->maskForWin && !page->maskForWin->ActiveSelf());
}

TEST_F(PageFixture, ARemovalCoversTheTableForOnePointOneSeconds) {
  Continue({Ends({{3, "9C KH QH JH 10H 9H 8H 7H 6H 5H 4H 3H 2H"}, {6, "AH"}}), 10});
  std::string err;
  ASSERT_TRUE(driver->Drag(6, -1, 3, err)) << err;
  int removedAt = -1, freeAt = -1;
  for (int frame = 0; frame < 150 && freeAt < 0; ++frame) {
    driver->Frames(1);
    if (removedAt < 0 && page->RemovedRuns() == 1) removedAt = frame;
    if (removedAt >= 0 && !page->MaskBlocking()) freeAt = frame;
  }
  ASSERT_GE(removedAt, 0);
  ASSERT_GE(freeAt, 0);
  EXPECT_NEAR((freeAt - removedAt) / 60.0, 1.1, 2.0 / 60);
}

TEST_F(PageFixture, AnUndoneDealGoesBackOntoItsOwnStockPile) {
  NewGame();
  std::string err;
  while (page->washedCardsList.size() >= 20) {
    SCOPED_TRACE(page->washedCardsList.size());
    const std::vector<PokerCard*> cards = page->washedCardsList;
    std::vector<engine::Vec3> before;
    for (PokerCard* c : cards) before.push_back(c->CurrentPosition());
    ASSERT_TRUE(driver->Stock(err)) << err;
    driver->Wait(0.6f);
    ASSERT_TRUE(driver->Undo(err)) << err;
    driver->Wait(1.2f);
    ASSERT_EQ(page->washedCardsList, cards);
    for (size_t i = cards.size() - 10; i < cards.size(); ++i) {
      EXPECT_NEAR(cards[i]->CurrentPosition().x, before[i].x, 0.01f) << i;
      EXPECT_NEAR(cards[i]->CurrentPosition().y, before[i].y, 0.01f) << i;
    }
    // Each pile lies 20 units beside the one below it.
    EXPECT_NEAR(cards.back()->CurrentPosition().x - cards[cards.size() - 11]->CurrentPosition().x, 20.f, 0.01f);
    ASSERT_TRUE(driver->Stock(err)) << err;
    driver->Wait(2.f);
  }
}

TEST_F(PageFixture, TheBatteryTurnsRedBelowAFifthAndWhiteAboveIt) {
  auto* device = world->FindService<engine::Device>();
  if (!device) device = world->EmplaceService<engine::Device>();
  const engine::Color red{1, 0, 0, 1};
  struct Step {
    float level;
    bool red;
  };
  const Step steps[] = {{0.5f, false}, {0.19f, true}, {0.2f, true}, {0.21f, false}, {0.2f, false}, {0.05f, true}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.level);
    device->SetPowerOverride(engine::PowerInfo{s.level, engine::BatteryStatus::Discharging});
    driver->Wait(20.1f);
    EXPECT_FLOAT_EQ(page->BatteryFillImage->FillAmount(), s.level);
    EXPECT_EQ(page->BatteryFillImage->GetColor() == red, s.red);
  }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// A tap on a buried face-up card spreads the column's face-up cards evenly, in
// steps squeezed two units at a time from the usual 40 until the column fits.
TEST_F(PageFixture, TheEvenFanSqueezesInStepsOfTwo) {
  Continue({{"KS QH JS 10H 9S 8H 7S 6H 5S 4H 3S 2H AS KH QS JH 10S 9H 8S 7H 6S 5H 4S 3H 2S AH", "2C", "2D", "JC",
             "KC", "JD", "KD", "QC", "QD", "9C"},
            10});
  auto& col = page->DealCardsTotalList[0];
  int firstUp = 0;
  while (col[firstUp]->IsBack()) ++firstUp;
  std::string err;
  ASSERT_TRUE(driver->Tap(0, firstUp, err)) << err;
  driver->Wait(0.3f);
  const auto& info = page->CardListSpaceInfoList[0];
  EXPECT_EQ(info.showSpace, info.showDescendingShow) << "one even step";
  // This column fits after three squeezes: 40, 38, 36, 34 for the face-up
  // cards, 10, 9.5, 9, 8.5 for the face-down ones.
  EXPECT_FLOAT_EQ(info.showSpace, 34.f);
  EXPECT_FLOAT_EQ(info.notShowSpace, 8.5f);
  EXPECT_LT(info.showSpace, 40.f) << "the long column was squeezed";
  EXPECT_EQ(std::fmod(40.f - info.showSpace, 2.f), 0.f) << info.showSpace;
  // Every face-up card lies one step below the one above it.
  for (size_t i = firstUp + 1; i < col.size(); ++i)
    EXPECT_NEAR(col[i - 1]->TargetPosByTween.y - col[i]->TargetPosByTween.y, info.showSpace, 0.01f) << i;
  // A second tap restores the usual fan.
  ASSERT_TRUE(driver->Tap(0, firstUp, err)) << err;
  driver->Wait(0.3f);
  EXPECT_NE(info.showSpace, info.showDescendingShow);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// A drop far from every allowed column falls back to the column under the
// card; in the band above the columns that fallback holds only for the first
// four columns (the others lie under the stock), and the run goes back.
TEST_F(PageFixture, ADropInTheTopBandOverTheRightHalfGoesBack) {
  for (bool inBand : {false, true}) {
    SCOPED_TRACE(inBand ? "in the top band" : "below it");
    Continue({Ends({{0, "9H"}, {5, "10S"}}), 10});
    std::string err;
    ASSERT_TRUE(driver->Press(0, -1, err)) << err;
    ASSERT_EQ(page->SelectedCardsList.size(), 1u);
    PokerCard* card = page->SelectedCardsList.front();
    const float pitch = page->dealcardAreaIntervalX;
    const float column5 = page->dealCardsPosition.x + pitch * 5;
    // A place more than 60 units from column 5 whose fallback column is 5.
    float x = 0;
    bool found = false;
    for (float d = 61; d < 2 * pitch && !found; d += 1)
      for (float sign : {1.f, -1.f}) {
        const float cand = column5 + sign * d;
        if (static_cast<int>((cand + std::fabs(page->firstEndPos.x)) / pitch) == 5) {
          x = cand;
          found = true;
          break;
        }
      }
    ASSERT_TRUE(found) << "no such place in this layout";
    const float y = inBand ? page->checkCollectAreaY + 20 : page->dealCardsPosition.y - 300;
    engine::Node* layer = page->SelectListStorageTransform;
    const engine::Vec2 now = layer->LocalToWorld({card->GetNode()->LocalPosition().x, card->GetNode()->LocalPosition().y});
    const engine::Vec2 there = layer->LocalToWorld({x, y});
    auto& pointer = world->Service<engine::PointerInput>();
    const engine::Vec2 from = driver->CardPoint(card);
    for (int i = 1; i <= 8; ++i) {
      const float t = i / 8.f;
      pointer.Move(from.x + (there.x - now.x) * t, from.y + (there.y - now.y) * t);
      driver->Frames(1);
    }
    pointer.Release(from.x + there.x - now.x, from.y + there.y - now.y);
    driver->Wait(0.4f);
    if (inBand) EXPECT_EQ(page->DealCardsTotalList[0].back(), card) << "back to its column";
    else EXPECT_EQ(page->DealCardsTotalList[5].back(), card) << "onto column 5";
  }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

using test::PageFixture;

// A stock deal whose card extends a run (8S on 9S) lays the run out as a run
// at once: every card of the column where a restart of the program puts it.
TEST_F(PageFixture, ADealtCardThatExtendsARunLiesWhereARestartPutsIt) {
  Continue({Ends({{0, "KC 9S"}, {1, "KD"}, {2, "KH"}, {3, "QD"}, {4, "QH"}, {5, "JD"}, {6, "JH"}, {7, "KD"},
                  {8, "KH"}, {9, "QC"}}),
            10, {}, "2H 3H 4H 5H 6H 7H 8H 9H 10H 8S", 0});
  std::string err;
  ASSERT_TRUE(driver->Stock(err)) << err;
  driver->Wait(1.5f);
  const auto& col = page->DealCardsTotalList[0];
  ASSERT_GE(col.size(), 3u);
  ASSERT_EQ(col.back()->CardNumber, 8);
  ASSERT_EQ(page->CardListAbleToMoveNumber[0], static_cast<int>(col.size()) - 2) << "9S and 8S are a run";
  std::vector<engine::Vec3> live;
  for (PokerCard* c : col) live.push_back(c->CurrentPosition());
  RestartApp();
  const auto& again = page->DealCardsTotalList[0];
  ASSERT_EQ(again.size(), live.size());
  for (size_t i = 0; i < again.size(); ++i) {
    EXPECT_NEAR(again[i]->CurrentPosition().x, live[i].x, 0.01f) << i;
    EXPECT_NEAR(again[i]->CurrentPosition().y, live[i].y, 0.01f) << i;
  }
}

}  // namespace
}  // namespace game
