// Recorded deals on the game page: a replay keeps the deal's variant, and
// every deal text (command, saved restart order) is checked to be exactly the
// 104 cards of one variant.
#include <set>

#include "PageFixture.h"

#include "engine/app/CommandMode.h"
#include "game/GameCommands.h"
#include "profile/GameDataText.h"

namespace game {
namespace {

using test::PageFixture;

// Drives the page through text commands, then judges each deal by the answer text, the cards on
// the page and the stored records.
class RecordedDeals : public PageFixture {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    cmd = world->EmplaceService<engine::CommandMode>();
    RegisterGameCommands(*world);
  }
  std::string Run(const std::string& line) { return cmd->Execute(line); }
  // The suits on the table and in the stock.
  std::set<int> SuitsOnTable() {
    // A set drops repeats, so its size is the number of suits in play, which the replay test
    // compares with the variant.
    std::set<int> suits;
    for (PokerCard* c : page->washedCardsList) suits.insert(c->CardSuit);
    for (auto& col : page->DealCardsTotalList)
      for (PokerCard* c : col) suits.insert(c->CardSuit);
    return suits;
  }
  engine::CommandMode* cmd = nullptr;
};

TEST_F(RecordedDeals, AReplayKeepsTheVariantOfTheDealItReplays) {
  struct Case {
    const char* name;
    int dealt, settingAtReplay;
    const char* replay;
  };
  // The two numbers differ in each case, so a replay that followed the current setting would show
  // a different number of suits.
  const Case cases[] = {{"one suit, replayed with four set", 1, 4, "replay"},
                        {"four suits, replayed with one set", 4, 1, "replay"},
                        {"two suits, replayed with four set", 2, 4, "replay"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& player = profile::PlayerData::Instance();
    // Each case needs counts that start from zero: the first case leaves 2 one-suit games, and the
    // second expects 0 of them.
    player.Intial();
    Run("set PlayCardMode " + std::to_string(c.dealt));
    ASSERT_NE(Run("new").find("\"ok\":true"), std::string::npos);
    // The deal is played out over time, so the suits are read only after it has had time to end.
    driver->Wait(2.2f);
    const std::set<int> suits = SuitsOnTable();
    ASSERT_EQ(static_cast<int>(suits.size()), c.dealt);
    Run("set PlayCardMode " + std::to_string(c.settingAtReplay));
    ASSERT_NE(Run(c.replay).find("\"ok\":true"), std::string::npos);
    driver->Wait(2.2f);
    EXPECT_EQ(profile::GameData::Instance().cardMode, c.dealt);
    EXPECT_EQ(SuitsOnTable(), suits);
    // Both games were counted in the deal's own variant.
    auto counts = [&](int mode) {
      return mode == 1 ? player.OnePairPlayCounts : mode == 2 ? player.TwoPairsPlayCounts : player.FourPairsPlayCounts;
    };
    // The new game and its replay count one each, which makes 2 for the dealt variant.
    EXPECT_EQ(counts(c.dealt), 2);
    EXPECT_EQ(counts(c.settingAtReplay), 0);
  }
}

TEST_F(RecordedDeals, OnlyTheCardsOfOneVariantAreDealt) {
  // A picker that returns its low bound takes chance out of the shuffle, so the texts below are
  // the same on each run.
  const std::string four = DealText(WashCards(BuildDeck(4), [](int lo, int) { return lo; }));
  const std::string one = DealText(WashCards(BuildDeck(1), [](int lo, int) { return lo; }));
  auto replaceFirst = [](std::string text, const std::string& entry) {
    // Entries are joined by '_', so keeping the text from the first '_' swaps one entry and leaves
    // the count at 104.
    return entry + text.substr(text.find('_'));
  };
  struct Case {
    const char* name;
    std::string text;
    bool recorded;
  };
  // The refused texts each break one rule. The third copy puts the last entry in first place as
  // well: a four-suit deck holds two of each card (104 / 52), so one card then appears three times
  // and another only once. Cutting the text after its first '_' leaves 103 entries.
  const std::vector<Case> cases = {
      {"a four-suit deck", four, true},
      {"a one-suit deck", one, true},
      {"a number 14", replaceFirst(four, "14|Spade"), false},
      {"a number 0", replaceFirst(four, "0|Heart"), false},
      {"a number -1", replaceFirst(four, "-1|Club"), false},
      {"a third copy of a card", replaceFirst(four, four.substr(four.rfind('_') + 1)), false},
      {"one suit mixed with another", replaceFirst(one, "13|Heart"), false},
      {"103 entries", four.substr(four.find('_') + 1), false},
      {"a suit number 4", replaceFirst(four, "13|4"), false},
  };
  // Two suits match neither recorded text, so a cardMode of 2 after a refusal shows that the deal
  // came from the setting.
  Run("set PlayCardMode 2");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string answer = Run("deal " + c.text);
    EXPECT_NE(answer.find(c.recorded ? "\"recorded\":true" : "\"recorded\":false"), std::string::npos) << answer;
    driver->Wait(2.2f);
    ExpectCardsOk();
    for (PokerCard* card : page->washedCardsList) {
      EXPECT_GE(card->CardNumber, 1);
      EXPECT_LE(card->CardNumber, 13);
    }
    if (!c.recorded) EXPECT_EQ(profile::GameData::Instance().cardMode, 2) << "a random deal of the setting";
  }
}

TEST_F(RecordedDeals, AStoredRestartOrderThatIsNoDeckIsNotDealt) {
  NewGame();
  auto& data = profile::GameData::Instance();
  // The list has the length of a full deck, so a check of its size alone would let it through; the
  // numbers have to be looked at too.
  std::vector<profile::PokerCardsForRestart> zeros(kDeckSize, {0, profile::Suit::Spade});
  data.PokerCardsListForRestart = zeros;
  RestartApp();
  page->RestartSameDeal(false);
  driver->Wait(2.2f);
  ExpectCardsOk();
  for (auto& col : page->DealCardsTotalList)
    for (PokerCard* c : col) {
      EXPECT_GE(c->CardNumber, 1) << "no card of number 0 is dealt";
      EXPECT_LE(c->CardNumber, 13);
    }
  EXPECT_EQ(NewGamePage::RecordedDealVariant(profile::GameData::Instance().PokerCardsListForRestart), 4)
      << "a fresh deal of the setting, recorded for its own replay";
}

}  // namespace
}  // namespace game
