/*
 * Pins down the XML form of the records in both directions: exact output, round trips, tolerant
 * reading and refusal of bad text. Serialize gives an empty string on failure and Deserialize
 * gives a null pointer, each with a logged error, so the tests check the result before using it.
 * The fixture's memory store matters in the last test, where a failed write must leave the saved
 * record alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "ProfileFixture.h"
#include "profile/CommonSetting.h"
#include "profile/GameData.h"
#include "profile/PlayerData.h"
#include "profile/SerializerHelper.h"

using namespace profile;

namespace {

class SerializerHelperTest : public profile_test::ProfileTest {};

// Compares the whole text, so element order, two-space indentation and the missing final line
// break are part of the format. Reordering members in a record's field list would fail here.
TEST_F(SerializerHelperTest, WritesTheRecordTextExactly) {
  CommonSetting s;
  s.Intial();
  // Too large for 32 bits, which shows that Coin is written at full width.
  s.Coin = 12345678901LL;
  // A list has no enclosing element: each item becomes a ThemeUnlockList element of its own, in
  // list order.
  s.ThemeUnlockList = {true, false, true};
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<CommonSetting>\n"
      "  <PlayCardMode>1</PlayCardMode>\n"
      "  <UnlimitedDealCard>true</UnlimitedDealCard>\n"
      "  <CardBack>22</CardBack>\n"
      "  <Background>1</Background>\n"
      "  <CardFace>1</CardFace>\n"
      "  <LaunchCount>0</LaunchCount>\n"
      "  <IsRated>false</IsRated>\n"
      "  <IsSound>true</IsSound>\n"
      "  <LeftHand>false</LeftHand>\n"
      "  <ScreenOrientation>0</ScreenOrientation>\n"
      "  <WinAnimation>true</WinAnimation>\n"
      "  <TapToMove>true</TapToMove>\n"
      "  <Version130>true</Version130>\n"
      "  <Coin>12345678901</Coin>\n"
      "  <ThemeIndex>-1</ThemeIndex>\n"
      "  <ThemeUnlockList>true</ThemeUnlockList>\n"
      "  <ThemeUnlockList>false</ThemeUnlockList>\n"
      "  <ThemeUnlockList>true</ThemeUnlockList>\n"
      "  <Version124>true</Version124>\n"
      "  <Version128>true</Version128>\n"
      "  <Version203>true</Version203>\n"
      "  <VersionMoreGameAB203>true</VersionMoreGameAB203>\n"
      "</CommonSetting>";
  EXPECT_EQ(SerializerHelper::Serialize(s), expected);
}

// With no wrapper element, an empty list leaves no trace in the text, so reading cannot tell it
// from a missing member; both must give an empty list.
TEST_F(SerializerHelperTest, EmptyListWritesNothingAndReadsBackEmpty) {
  CommonSetting s;
  s.Intial();
  const std::string xml = SerializerHelper::Serialize(s);
  EXPECT_EQ(xml.find("ThemeUnlockList"), std::string::npos);
  auto back = SerializerHelper::Deserialize<CommonSetting>(xml);
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->ThemeUnlockList.empty());
}

TEST_F(SerializerHelperTest, GameDataTextsEnumsDatesAndEscapes) {
  GameData g;
  g.Intial();
  g.state = GameState::Playing;
  g.cardMode = 4;
  // In element text just <, > and & are escaped; both kinds of quote stay as they are.
  g.WinningDealNumber = "a<b&c>\"d'";
  // An empty string becomes a self-closing element rather than an opening and closing pair.
  g.playTimeShow = "";
  // The Utc kind is what puts the trailing Z into the text.
  g.DailyDateTime = DateTime::FromParts(2026, 12, 22, 0, 0, 0, DateTimeKind::Utc);
  const std::string xml = SerializerHelper::Serialize(g);
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<GameData>\n"
      "  <PokerCardsForRestartStringList />\n"
      "  <IsContinue>false</IsContinue>\n"
      "  <IsRestart>false</IsRestart>\n"
      "  <PokerCardOptionsStringList />\n"
      "  <StepActionList />\n"
      "  <state>Playing</state>\n"
      "  <steps>0</steps>\n"
      "  <cardMode>4</cardMode>\n"
      "  <score>0</score>\n"
      "  <playTimeShow />\n"
      "  <playTotalTime>0</playTotalTime>\n"
      "  <WinningDeal>false</WinningDeal>\n"
      "  <WinningDealNumber>a&lt;b&amp;c&gt;\"d'</WinningDealNumber>\n"
      "  <StartCalcTime>false</StartCalcTime>\n"
      "  <DailyChallenge>false</DailyChallenge>\n"
      "  <DailyDateTime>2026-12-22T00:00:00Z</DailyDateTime>\n"
      "</GameData>";
  EXPECT_EQ(xml, expected);
  auto back = SerializerHelper::Deserialize<GameData>(xml);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->WinningDealNumber, g.WinningDealNumber);
  EXPECT_EQ(back->state, GameState::Playing);
  EXPECT_EQ(back->DailyDateTime, g.DailyDateTime);
  // The Z has to restore the kind too, not just the date and time.
  EXPECT_EQ(back->DailyDateTime.Kind(), DateTimeKind::Utc);
}

TEST_F(SerializerHelperTest, PlayerDataRoundTripsFieldByField) {
  PlayerData p;
  int n = 1;
  // Give every integer member its own value so a swapped pair shows.
  for (int* f : {&p.FourPairsPlayCounts, &p.FourPairsWonCounts, &p.FourPairsHighScore, &p.FourPairsBestTime,
                 &p.FourPairsBestStep, &p.TwoPairsBestStep, &p.TwoPairsWinningStreak, &p.FourPairsWinningStreak,
                 &p.LaunchCountForQuenby, &p.OnePairBestTime, &p.OnePairWinningStreak, &p.OnePairBestStep,
                 &p.OnePairPlayCounts, &p.OnePairWonCounts, &p.OnePairHighScore, &p.TwoPairsPlayCounts,
                 &p.TwoPairsWonCounts, &p.TwoPairsHighScore, &p.TwoPairsBestTime, &p.GameOrientation,
                 &p.VideoPlayCount, &p.VideoRewardPlayCount, &p.ShowGameOverPanelCount})
  {
    *f = n % 2 ? n : -n;
    ++n;
  }
  p.NotFirstGame = true;
  p.NeedGuide = true;
  p.DayDailyChallengeInfo = "639000000000000000_1|639000864000000000_2";
  p.MonthDailyChallengeInfo = "202612_2";
  // Five ticks past the full second test that the fraction survives, here on a date of no stated
  // kind.
  p.ShowGameOverDateTime = DateTime::FromParts(2026, 12, 22, 10, 0, 0, DateTimeKind::Unspecified).AddTicks(5);
  p.OpenDateTime = DateTime::FromParts(2026, 12, 1, 0, 0, 0, DateTimeKind::Utc);
  auto back = SerializerHelper::Deserialize<PlayerData>(SerializerHelper::Serialize(p));
  ASSERT_TRUE(back);
  // Compares all written fields at once. A member missing from both texts would go unnoticed here,
  // so the checks below compare some members directly.
  EXPECT_EQ(SerializerHelper::Serialize(*back), SerializerHelper::Serialize(p));
  EXPECT_EQ(back->FourPairsPlayCounts, p.FourPairsPlayCounts);
  EXPECT_EQ(back->TwoPairsBestTime, p.TwoPairsBestTime);
  EXPECT_EQ(back->ShowGameOverPanelCount, p.ShowGameOverPanelCount);
  EXPECT_EQ(back->DayDailyChallengeInfo, p.DayDailyChallengeInfo);
  EXPECT_EQ(back->ShowGameOverDateTime, p.ShowGameOverDateTime);
  EXPECT_EQ(back->OpenDateTime.Kind(), DateTimeKind::Utc);
  EXPECT_TRUE(back->NeedGuide && back->NotFirstGame);
}

// Covers text laid out differently from the writer's own: CRLF line ends, a namespace declaration,
// a comment, unknown elements with children, blanks around a number and 1 for true.
TEST_F(SerializerHelperTest, ReadingIsByNameSkipsUnknownAndKeepsConstructedValues) {
  const std::string xml =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
      "<CommonSetting xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\r\n"
      "  <Coin>7</Coin>\r\n"
      "  <SomethingNew><Nested>1</Nested></SomethingNew>\r\n"
      "  <!-- a comment -->\r\n"
      "  <CardBack> 5 </CardBack>\r\n"
      "  <IsSound>1</IsSound>\r\n"
      "  <ThemeUnlockList>false</ThemeUnlockList>\r\n"
      "  <Extra />\r\n"
      "  <ThemeUnlockList>true</ThemeUnlockList>\r\n"
      "</CommonSetting>";
  auto s = SerializerHelper::Deserialize<CommonSetting>(xml);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->Coin, 7);
  EXPECT_EQ(s->CardBack, 5);
  EXPECT_TRUE(s->IsSound);
  // The two items are separated by an unknown element and still end up in one list, in document
  // order.
  EXPECT_EQ(s->ThemeUnlockList, (std::vector<bool>{false, true}));
  // Missing members are at their constructed values, not the Intial() defaults.
  EXPECT_EQ(s->PlayCardMode, 0);
  // Intial() sets -1, as the exact-text test shows, so the 0 proves that the reader did not call
  // it.
  EXPECT_EQ(s->ThemeIndex, 0);
  EXPECT_FALSE(s->WinAnimation);
  EXPECT_FALSE(s->Version124);
}

// One unusable value discards the whole record instead of leaving a half-filled one. The cases
// include 99999999999, which does not fit CardBack's integer, and "True", since truth values are
// case-sensitive.
TEST_F(SerializerHelperTest, TextsThatAreNotTheRecordGiveNothing) {
  struct Case {
    const char* what;
    std::string xml;
  } cases[] = {
      {"empty", ""},
      {"not XML", "hello"},
      {"other root", "<PlayerData><Coin>1</Coin></PlayerData>"},
      {"unclosed", "<CommonSetting><Coin>1</Coin>"},
      {"bad integer", "<CommonSetting><Coin>12a</Coin></CommonSetting>"},
      {"integer too big", "<CommonSetting><CardBack>99999999999</CardBack></CommonSetting>"},
      {"bad truth value", "<CommonSetting><IsSound>True</IsSound></CommonSetting>"},
      {"bad list item", "<CommonSetting><ThemeUnlockList>yes</ThemeUnlockList></CommonSetting>"},
      {"with a namespace", "<CommonSetting xmlns=\"urn:other\"></CommonSetting>"},
      {"value holds elements", "<CommonSetting><Coin><b>1</b></Coin></CommonSetting>"},
  };
  for (const auto& c : cases) {
    const int before = Errors();
    EXPECT_EQ(SerializerHelper::Deserialize<CommonSetting>(c.xml), nullptr) << c.what;
    // Exactly one error per refused text, so a failure is neither silent nor reported twice.
    EXPECT_EQ(Errors(), before + 1) << c.what;
  }
  const char* badGame[] = {"<GameData><state>Paused</state></GameData>",
                           "<GameData><DailyDateTime>2026-02-30T00:00:00</DailyDateTime></GameData>"};
  // Enum names must be known ones, and dates must exist in the calendar: February has no 30th.
  for (const char* xml : badGame) EXPECT_EQ(SerializerHelper::Deserialize<GameData>(xml), nullptr) << xml;
}

TEST_F(SerializerHelperTest, AFailedSerialisationKeepsTheStoredRecord) {
  GameData& g = GameData::Instance();
  g.score = 640;
  g.SaveData();
  const std::string stored = store_->GetString("GameData");
  // No enum name belongs to 9, so the state cannot be written and serialisation fails as a whole.
  g.state = static_cast<GameState>(9);
  const int before = Errors();
  EXPECT_EQ(SerializerHelper::Serialize(g), "");
  EXPECT_EQ(Errors(), before + 1);
  g.SaveData();
  // Comparing the encrypted text is a strict check: each encryption uses a fresh random key, so
  // even rewriting the same record would change it.
  EXPECT_EQ(store_->GetString("GameData"), stored);
  // Discards the invalid state in memory, so the score of 640 must come from the store.
  GameData::ResetInstance();
  EXPECT_EQ(GameData::Instance().score, 640);
}

}  // namespace
