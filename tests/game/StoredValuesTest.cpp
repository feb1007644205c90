// Stored values the game cannot use: repaired when read, counters that stop
// at the largest int, and settings refused outside their range.
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "PageFixture.h"

#include "engine/app/CommandMode.h"
#include "game/GameCommands.h"
#include "game/UserStepAction.h"

namespace game {
namespace {

using test::PageFixture;
using test::TableSetup;

// Puts unusable values into the records, starts the program again or sends commands, and checks
// what the page and the records hold afterwards.
class StoredValues : public PageFixture {
 protected:
  // The service is placed in the current world, so a test that restarts calls this after the
  // restart, not before.
  void Commands() {
    cmd = world->EmplaceService<engine::CommandMode>();
    RegisterGameCommands(*world);
  }
  std::string Run(const std::string& line) { return cmd->Execute(line); }
  // The records as they stand, stored; then the program starts again.
  void StoreAndRestart() {
    // All three records are saved and the store flushed before the page closes, so that the next
    // start reads the values the test has set.
    profile::GameData::Instance().SaveData();
    profile::PlayerData::Instance().SaveData();
    profile::CommonSetting::Instance().SaveData();
    store->Flush();
    Close();
    Open(true);
  }
  engine::CommandMode* cmd = nullptr;
};

// One card in each of the ten columns and 10 in the stock. All four suits occur, which is why a
// bad cardMode is expected to be repaired to 4.
TableSetup AnyTable() {
  return {{"2C", "2D", "JH", "2S", "JC", "JD", "2H", "JS", "KC", "KD"}, 10};
}

TEST_F(StoredValues, AnUnknownVariantIsRepairedAndNewGamesAreDealt) {
  ASSERT_TRUE(test::WriteSavedTable(AnyTable()));
  // The variants are 1, 2 and 4 suits, so 3 lies between valid values and a plain check of the
  // lowest and highest would miss it.
  profile::CommonSetting::Instance().PlayCardMode = 3;
  StoreAndRestart();
  Commands();
  EXPECT_EQ(profile::CommonSetting::Instance().PlayCardMode, 1);
  // The replay stands between two new games, so it has to work from the order recorded by a deal
  // made after the repair.
  for (const char* line : {"new", "replay", "new"}) {
    SCOPED_TRACE(line);
    EXPECT_NE(Run(line).find("\"ok\":true"), std::string::npos);
    driver->Wait(2.2f);
    EXPECT_EQ(page->State(), profile::GameState::Playing);
    // 104 cards less the 54 dealt to the columns leave 50 in the stock.
    EXPECT_EQ(page->washedCardsList.size(), 50u) << "a full table was dealt";
    ExpectCardsOk();
  }
}

TEST_F(StoredValues, NegativeCountersAndForeignUndoStepsAreDroppedOnLoad) {
  ASSERT_TRUE(test::WriteSavedTable(AnyTable()));
  auto& data = profile::GameData::Instance();
  data.score = -5;
  data.steps = -3;
  data.playTotalTime = -7;
  data.playTimeShow = "00:00";
  data.cardMode = 9;
  auto& player = profile::PlayerData::Instance();
  // One counter of each kind is spoiled: games played, games won and best time.
  player.FourPairsPlayCounts = -4;
  player.OnePairWonCounts = -1;
  player.TwoPairsBestTime = -30;
  StoreAndRestart();
  EXPECT_EQ(page->score, 0);
  EXPECT_EQ(page->scoreValueNumber->GetText(), "0");
  EXPECT_EQ(page->stepCountsNumber->GetText(), "0");
  EXPECT_EQ(profile::GameData::Instance().playTotalTime, 0);
  EXPECT_EQ(profile::GameData::Instance().cardMode, 4) << "the variant of the cards on the table";
  EXPECT_EQ(profile::PlayerData::Instance().FourPairsPlayCounts, 0);
  EXPECT_EQ(profile::PlayerData::Instance().OnePairWonCounts, 0);
  EXPECT_EQ(profile::PlayerData::Instance().TwoPairsBestTime, 0);

  // An undo record that names column 12 is no record of this game: the list
  // is dropped and an undo press costs nothing.
  const char* foreign[] = {"3_12_1_False", "4_4_1_False", "2_5_0_False", "-2_7_10_False", "1_2_20_False"};
  for (const char* text : foreign) {
    SCOPED_TRACE(text);
    // The table is written anew for each text, so no case depends on what the previous restart
    // stored.
    ASSERT_TRUE(test::WriteSavedTable(AnyTable()));
    // The score starts well above 0 because it is floored there: a charge for the press would not
    // show on a score of 0.
    profile::GameData::Instance().score = 100;
    // The result is dereferenced at once, so each text has to parse; what makes these records
    // foreign is their values, not their form.
    profile::GameData::Instance().stepActions = {*profile::UserStepAction::StringToStepAction(text)};
    StoreAndRestart();
    EXPECT_TRUE(page->StepActions.empty());
    EXPECT_FALSE(page->btnPopStep->Interactable());
    std::string err;
    // The result of the tap is not checked, since the button is expected to be disabled; what
    // counts is that the score stays at 100.
    driver->TapNode(page->btnPopStep->GetNode(), err);
    driver->Frames(2);
    EXPECT_EQ(page->score, 100);
    ExpectCardsOk();
  }
}

TEST_F(StoredValues, CountersStopAtTheLargestInt) {
  auto& player = profile::PlayerData::Instance();
  player.FourPairsPlayCounts = INT_MAX;
  // With the four-suit count at INT_MAX, adding this one overflows a plain int sum, so the total
  // must stop at the limit as well.
  player.OnePairPlayCounts = INT_MAX - 1;
  player.FourPairsWonCounts = INT_MAX;
  player.FourPairsWinningStreak = INT_MAX;
  NewGame();  // a four-suit game
  EXPECT_EQ(player.FourPairsPlayCounts, INT_MAX);
  EXPECT_EQ(player.GetPlayGameCount(), INT_MAX);
  // A replay counts as another game played, so this tries the full counter a second time.
  page->RestartSameDeal(false);
  driver->Wait(2.2f);
  EXPECT_EQ(player.FourPairsPlayCounts, INT_MAX);
  player.AddGameWonCount();
  player.AddWinningStreakCount();
  EXPECT_EQ(player.FourPairsWonCounts, INT_MAX);
  EXPECT_EQ(player.FourPairsWinningStreak, INT_MAX);
}

TEST_F(StoredValues, AppearanceSettingsOutsideTheirRangeAreRefused) {
  Commands();
  auto& s = profile::CommonSetting::Instance();
  s.CardBack = 22;
  s.Background = 1;
  s.CardFace = 1;
  s.ThemeIndex = -1;
  struct Case {
    const char* line;
    bool ok;
    const char* range;  // in the error of a refusal
  };
  // Values on both sides of each limit are tried: for CardBack, 23 and 0 are accepted while -1 and
  // 99999 are refused. The range text is empty for accepted lines, where it is not looked at.
  const Case cases[] = {
      {"set CardBack 99999", false, "0..23"}, {"set CardBack -1", false, "0..23"}, {"set CardBack 23", true, ""},
      {"set CardBack 0", true, ""},           {"set Background -3", false, "0..10"}, {"set Background 11", false, "0..10"},
      {"set Background 10", true, ""},        {"set Background 0", true, ""},       {"set CardFace 1000", false, "0..3"},
      {"set CardFace 4", false, "0..3"},      {"set CardFace 3", true, ""},         {"set ThemeIndex -99", false, "-1"},
      {"set ThemeIndex -1", true, ""},        {"set ThemeIndex 3", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Taken again for each case, because accepted lines change the settings. All four are
    // compared, so a refused line may not alter a neighbouring setting either.
    const int before[] = {s.CardBack, s.Background, s.CardFace, s.ThemeIndex};
    const std::string answer = Run(c.line);
    EXPECT_NE(answer.find(c.ok ? "\"ok\":true" : "\"ok\":false"), std::string::npos) << answer;
    if (!c.ok) {
      EXPECT_NE(answer.find(c.range), std::string::npos) << answer;
      const int after[] = {s.CardBack, s.Background, s.CardFace, s.ThemeIndex};
      EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(after))) << "nothing is stored";
    }
  }
}

TEST_F(StoredValues, AppearanceSettingsShowOnTheTableInPlay) {
  NewGame();
  Commands();
  // The back pictures of every card in the stock and the columns.
  auto backs = [this] {
    std::set<std::string> names;
    auto add = [&names](const std::vector<PokerCard*>& list) {
      // A card without a back picture adds an empty name, so it makes the comparison fail instead
      // of being passed over.
      for (PokerCard* c : list) names.insert(c->CardBackSprite->GetSprite() ? c->CardBackSprite->GetSprite()->Name() : "");
    };
    add(page->washedCardsList);
    for (auto& column : page->DealCardsTotalList) add(column);
    return names;
  };
  // Both ends of the range and one value between. No new deal is made, so the cards already on the
  // table must change.
  for (int back : {7, 0, 23}) {
    ASSERT_NE(Run("set CardBack " + std::to_string(back)).find("\"ok\":true"), std::string::npos);
    // The set must hold exactly one name: a single card left with the old back would add a second.
    EXPECT_EQ(backs(), std::set<std::string>{"bg_cardback_" + std::to_string(back)}) << back;
  }
}

}  // namespace
}  // namespace game
