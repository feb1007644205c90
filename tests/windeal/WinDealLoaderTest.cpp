// The winnable-deal procedure against a scripted table: which servers are
// asked in which order, what counts as a deal, what is dealt and under which
// number.
#include <gtest/gtest.h>

#include "WinDealFakes.h"
#include "profile/GameDataText.h"

namespace game::test {
namespace {

// These match the start of the fake table's URL formats. An answer stored under one of them covers
// every variant and index of that server, unless a longer prefix is stored as well.
const std::string kPrimary = "https://primary.example/deals/";
const std::string kMirror = "https://mirror.example/deals/";

enum class Serve { Deal, Down, Html, Truncated, OneSuitDeck, ErrorWithDeal, Empty };
enum class Dealt { Primary, Mirror, Packaged, Random };

// Builds what a scripted server returns. The seed makes the deal recognisable later, so a test can
// tell from the dealt cards which source was used.
WinDealFetchResult Answer(Serve serve, int mode, unsigned seed) {
  const std::string deal = DealTextOf(mode, seed);
  switch (serve) {
    case Serve::Deal: return {true, deal + "\n", {}};
    case Serve::Down: return {false, {}, "refused"};
    case Serve::Html: return {true, "<!DOCTYPE html><html><body>Service moved</body></html>", {}};
    // The request itself succeeds here, so only a check of the text can reject the half deal.
    case Serve::Truncated: return {true, deal.substr(0, deal.size() / 2), {}};
    // The deck is a complete one-suit deck whatever the mode, so it is a wrong answer only when
    // the mode is not 1.
    case Serve::OneSuitDeck: return {true, DealTextOf(1, seed), {}};
    // The reverse of the HTML case: the body is a perfectly good deal, but the fetch is marked as
    // failed and the body must be ignored.
    case Serve::ErrorWithDeal: return {false, deal, "status 500"};
    case Serve::Empty: return {true, "", {}};
  }
  return {};
}

// One row of the table below. The randoms are used up in the order the loader draws them: the
// index for the first server, the index for the second one, then the packaged index. The ranges
// list must show the same draws in the same order.
struct LoaderCase {
  const char* name;
  int mode;
  bool chinese;
  std::vector<int> randoms;
  Serve primary, mirror;
  bool packagedPresent;
  // Expected.
  std::vector<std::string> fetched;
  std::vector<std::pair<int, int>> ranges;
  Dealt dealt;
  std::string number;
  std::string packagedPath;  // empty: no packaged deal read
  friend void PrintTo(const LoaderCase& c, std::ostream* os) { *os << c.name; }
};

class LoaderCases : public RecordsFixture, public ::testing::WithParamInterface<LoaderCase> {};

// Runs one whole request. Fetches are not deferred, so the fake answers inside the call and every
// fallback has finished when StartWinDealGame returns. The three sources use seeds 11, 22 and 33,
// which lets the final comparison name the source.
TEST_P(LoaderCases, FetchesFallsBackAndDeals) {
  const LoaderCase& c = GetParam();
  SetMode(c.mode);
  auto& data = profile::GameData::Instance();
  // Both flags are set to the opposite of what is expected afterwards, so the test proves that
  // they are cleared and not merely left at a default.
  data.DailyChallenge = true;  // a daily game was played before
  data.IsRestart = true;

  FakeWinDealTable table;
  table.chinese = c.chinese;
  table.randomValues.assign(c.randoms.begin(), c.randoms.end());
  table.answers[kPrimary] = Answer(c.primary, c.mode, 11);
  table.answers[kMirror] = Answer(c.mirror, c.mode, 22);
  const std::string packagedText = DealTextOf(c.mode, 33);
  // The packaged text is stored under the path the case expects. Where that path is empty, the
  // check on packagedAsked below makes sure that no packaged deal was looked up at all.
  if (c.packagedPresent) table.packaged[c.packagedPath] = packagedText;
  const int playedBefore = profile::PlayerData::Instance().GetPlayGameCount();

  WinDealLoader loader(table);
  loader.StartWinDealGame(true);

  EXPECT_EQ(table.fetched, c.fetched);
  EXPECT_EQ(table.randomRanges, c.ranges);
  EXPECT_EQ(table.clears, 1);
  EXPECT_EQ(table.loadingStarts, 1);
  EXPECT_EQ(table.loadingEnds, 1);
  EXPECT_FALSE(loader.IsLoading());
  ASSERT_EQ(table.gamesStarted, 1);
  EXPECT_FALSE(table.loadingAtStart) << "the display ends before the deal";
  EXPECT_TRUE(table.lastShowAd);
  EXPECT_EQ(data.cardMode, c.mode);
  EXPECT_FALSE(data.DailyChallenge);
  EXPECT_EQ(profile::PlayerData::Instance().GetPlayGameCount(), playedBefore + 1);
  EXPECT_EQ(data.WinningDealNumber, c.number);
  if (c.packagedPath.empty()) EXPECT_TRUE(table.packagedAsked.empty());
  else EXPECT_EQ(table.packagedAsked, std::vector<std::string>{c.packagedPath});

  // A random deal has no text known beforehand, so there is no order to compare. It must not be
  // flagged as winning, and its number is expected to be empty.
  if (c.dealt == Dealt::Random) {
    EXPECT_FALSE(table.pageWinningAtStart);
    EXPECT_FALSE(data.IsRestart);
    return;
  }
  EXPECT_TRUE(table.pageWinningAtStart);
  // Maps the expected source back to the seed its text was made from.
  const unsigned seed = c.dealt == Dealt::Primary ? 11 : c.dealt == Dealt::Mirror ? 22 : 33;
  EXPECT_EQ(profile::DealOrderText(data.PokerCardsListForRestart), DealTextOf(c.mode, seed));
}

const std::string P1 = kPrimary + "data1/", M1 = kMirror + "data1/";
const std::string P2 = kPrimary + "data2/", M2 = kMirror + "data2/";
// Four-suit games are asked for as data3 on the servers, although the play mode is 4 and the
// packaged path uses Data/4.
const std::string P3 = kPrimary + "data3/", M3 = kMirror + "data3/";
// The upper ends are exclusive, as in RandomRange: S3 allows indexes 0 to 64. Both servers share
// the range of a variant, but each attempt draws its own index.
const std::pair<int, int> S1{0, 2068}, S2{0, 4430}, S3{0, 65};

// A server deal keeps its index as its number, while a packaged one gets index + 1 padded to ten
// digits. In BothDownPackagedTenDigits the draws 5 and 6 go to the two servers and 2 picks
// Data/1/2, which becomes 0000000003. Four suits have the packaged range {0, 1}, so index 0 is the
// only choice there.
INSTANTIATE_TEST_SUITE_P(
    WinDeal, LoaderCases,
    ::testing::Values(
        LoaderCase{"ServerReachable", 1, false, {1234}, Serve::Deal, Serve::Deal, true,
                   {P1 + "1234"}, {S1}, Dealt::Primary, "1234", ""},
        LoaderCase{"PrimaryDownMirrorWithNewIndex", 2, false, {7, 4000}, Serve::Down, Serve::Deal, true,
                   {P2 + "7", M2 + "4000"}, {S2, S2}, Dealt::Mirror, "4000", ""},
        LoaderCase{"BothDownPackagedTenDigits", 1, false, {5, 6, 2}, Serve::Down, Serve::Down, true,
                   {P1 + "5", M1 + "6"}, {S1, S1, {0, 6}}, Dealt::Packaged, "0000000003", "Data/1/2"},
        LoaderCase{"HtmlWithStatus200IsAFailure", 1, false, {1, 2}, Serve::Html, Serve::Deal, true,
                   {P1 + "1", M1 + "2"}, {S1, S1}, Dealt::Mirror, "2", ""},
        LoaderCase{"EmptyBodyIsAFailure", 1, false, {1, 2}, Serve::Empty, Serve::Deal, true,
                   {P1 + "1", M1 + "2"}, {S1, S1}, Dealt::Mirror, "2", ""},
        LoaderCase{"TruncatedThenDownGivesPackaged", 2, false, {3, 4, 9}, Serve::Truncated, Serve::Down, true,
                   {P2 + "3", M2 + "4"}, {S2, S2, {0, 10}}, Dealt::Packaged, "0000000010", "Data/2/9"},
        LoaderCase{"DeckOfAnotherVariantIsAFailure", 2, false, {3, 4}, Serve::OneSuitDeck, Serve::Deal, true,
                   {P2 + "3", M2 + "4"}, {S2, S2}, Dealt::Mirror, "4", ""},
        LoaderCase{"ErrorStatusBodyIsNotUsed", 1, false, {8, 9}, Serve::ErrorWithDeal, Serve::Deal, true,
                   {P1 + "8", M1 + "9"}, {S1, S1}, Dealt::Mirror, "9", ""},
        LoaderCase{"ChineseAsksTheMirrorFirst", 1, true, {3}, Serve::Deal, Serve::Deal, true,
                   {M1 + "3"}, {S1}, Dealt::Mirror, "3", ""},
        LoaderCase{"ChineseFallsBackToThePrimary", 1, true, {3, 9}, Serve::Deal, Serve::Down, true,
                   {M1 + "3", P1 + "9"}, {S1, S1}, Dealt::Primary, "9", ""},
        LoaderCase{"FourSuitsServerVariant3", 4, false, {64}, Serve::Deal, Serve::Deal, true,
                   {P3 + "64"}, {S3}, Dealt::Primary, "64", ""},
        LoaderCase{"FourSuitsPackagedVariant4Index0", 4, false, {64, 0}, Serve::Down, Serve::Down, true,
                   {P3 + "64", M3 + "0"}, {S3, S3, {0, 1}}, Dealt::Packaged, "0000000001", "Data/4/0"},
        LoaderCase{"MissingPackagedGivesRandomDeal", 2, false, {1, 2, 0}, Serve::Down, Serve::Down, false,
                   {P2 + "1", M2 + "2"}, {S2, S2, {0, 10}}, Dealt::Random, "", "Data/2/0"}),
    [](const ::testing::TestParamInfo<LoaderCase>& info) { return std::string(info.param.name); });

class LoaderFlow : public RecordsFixture {};

// The primary has no scripted answer, so its held result is a refusal. Delivering it makes the
// loader call Fetch again for the mirror, which is why a second Deliver finds something to hand
// over.
TEST_F(LoaderFlow, LoadingDisplayCoversTheWholeFetch) {
  SetMode(1);
  FakeWinDealTable table;
  table.deferFetch = true;
  table.answers[kMirror] = Answer(Serve::Deal, 1, 5);
  WinDealLoader loader(table);
  loader.StartWinDealGame(false);
  EXPECT_TRUE(loader.IsLoading());
  EXPECT_TRUE(table.LoadingUp());
  EXPECT_EQ(table.gamesStarted, 0) << "nothing is dealt while the request runs";
  ASSERT_TRUE(table.Deliver());  // primary refused
  EXPECT_TRUE(table.LoadingUp()) << "the display stays up for the second attempt";
  EXPECT_EQ(table.loadingStarts, 1);
  ASSERT_TRUE(table.Deliver());  // mirror answers
  EXPECT_FALSE(table.LoadingUp());
  EXPECT_EQ(table.loadingEnds, 1);
  EXPECT_EQ(table.gamesStarted, 1);
  EXPECT_FALSE(table.lastShowAd);
  EXPECT_TRUE(table.pageWinningAtStart);
}

// Both requests are in flight at once, with indexes 100 and 200 telling them apart. The late first
// answer must neither deal nor take down the display, since the second request still needs it.
TEST_F(LoaderFlow, AnAnswerToAnEarlierRequestIsIgnored) {
  SetMode(1);
  FakeWinDealTable table;
  table.deferFetch = true;
  table.randomValues = {100, 200};
  table.answers[kPrimary + "data1/100"] = Answer(Serve::Deal, 1, 1);
  table.answers[kPrimary + "data1/200"] = Answer(Serve::Deal, 1, 2);
  WinDealLoader loader(table);
  loader.StartWinDealGame(true);
  loader.StartWinDealGame(true);  // asked again before the first answer
  ASSERT_EQ(table.Held(), 2u);
  table.Deliver();
  EXPECT_EQ(table.gamesStarted, 0) << "the first request was superseded";
  EXPECT_TRUE(loader.IsLoading());
  EXPECT_TRUE(table.LoadingUp());
  table.Deliver();
  EXPECT_EQ(table.gamesStarted, 1);
  EXPECT_EQ(profile::GameData::Instance().WinningDealNumber, "200");
  EXPECT_FALSE(table.LoadingUp());
  EXPECT_EQ(table.loadingEnds, 1);
}

// The table outlives the loader and still holds its callback. Running that callback must not touch
// the destroyed loader, and nothing may be held afterwards, which shows that the mirror was not
// asked either.
TEST_F(LoaderFlow, AnswerAfterTheLoaderIsGoneDoesNothing) {
  SetMode(1);
  FakeWinDealTable table;
  table.deferFetch = true;
  table.answers[kPrimary] = Answer(Serve::Deal, 1, 1);
  {
    WinDealLoader loader(table);
    loader.StartWinDealGame(true);
  }
  EXPECT_TRUE(table.Deliver());
  EXPECT_EQ(table.gamesStarted, 0);
  EXPECT_EQ(table.Held(), 0u);
}

// Cancel ends the display at once, without waiting for the answer. The held callback still runs
// later, so the loader has to recognise it as out of date.
TEST_F(LoaderFlow, CancelDropsTheAnswerAndEndsTheDisplay) {
  SetMode(1);
  FakeWinDealTable table;
  table.deferFetch = true;
  table.answers[kPrimary] = Answer(Serve::Deal, 1, 1);
  WinDealLoader loader(table);
  loader.StartWinDealGame(true);
  loader.Cancel();
  EXPECT_FALSE(table.LoadingUp());
  table.Deliver();
  EXPECT_EQ(table.gamesStarted, 0);
  EXPECT_EQ(table.Held(), 0u) << "no second attempt after a cancel";
}

// Empty formats mean that no URL is fetched, yet both attempts still draw an index. The values 1
// and 2 are used up that way, 4 selects Data/2/4, and the number becomes 0000000005.
TEST_F(LoaderFlow, UnconfiguredServersFailAtOnce) {
  SetMode(2);
  FakeWinDealTable table;
  table.formats = {"", ""};
  table.randomValues = {1, 2, 4};
  table.packaged["Data/2/4"] = DealTextOf(2, 9);
  WinDealLoader loader(table);
  loader.StartWinDealGame(true);
  EXPECT_TRUE(table.fetched.empty());
  EXPECT_EQ(table.gamesStarted, 1);
  EXPECT_EQ(profile::GameData::Instance().WinningDealNumber, "0000000005");
  EXPECT_TRUE(table.pageWinningAtStart);
}

// PlayWinDeal on its own: what a given text turns into.
struct PlayCase {
  const char* name;
  int mode;
  std::string text;
  bool winning;
  friend void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }
};

class PlayWinDealCases : public RecordsFixture, public ::testing::WithParamInterface<PlayCase> {};

// A rejected text still starts one game, only without the winning flag. No answers or packaged
// texts are scripted, so the given text is the only possible source of a winning deal.
TEST_P(PlayWinDealCases, DealsOnlyTheVariantsDeck) {
  const PlayCase& c = GetParam();
  SetMode(c.mode);
  FakeWinDealTable table;
  WinDealLoader loader(table);
  loader.PlayWinDeal("77", c.text, true);
  ASSERT_EQ(table.gamesStarted, 1);
  EXPECT_EQ(table.pageWinningAtStart, c.winning);
  EXPECT_TRUE(table.packagedAsked.empty()) << "a given text is never replaced by a packaged deal";
  if (c.winning) {
    EXPECT_EQ(profile::GameData::Instance().WinningDealNumber, "77");
    // A full deck is two packs of 52 cards, whatever the number of suits.
    EXPECT_EQ(profile::GameData::Instance().PokerCardsListForRestart.size(), 104u);
  }
}

// Rewrites the suit names as digits, so that 13|Spade becomes 13|0, to test the second spelling
// the parser accepts. Searching again from the start ends because a replaced name leaves only a
// digit behind.
std::string WithSuitNumbers(std::string text) {
  for (auto [name, number] : {std::pair{"Spade", "0"}, {"Heart", "1"}, {"Club", "2"}, {"Diamond", "3"}})
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name))
      text.replace(at, std::string(name).size(), number);
  return text;
}

// Each rejected text breaks one rule. Cutting at the last underscore drops the final entry, which
// leaves 103. The unknown suit replaces the first entry, so the count stays right and only the
// suit name can be the reason for the rejection.
INSTANTIATE_TEST_SUITE_P(
    WinDeal, PlayWinDealCases,
    ::testing::Values(PlayCase{"TwoSuitDeal", 2, DealTextOf(2, 4), true},
                      PlayCase{"SuitNumbersAndTrailingNewline", 4, WithSuitNumbers(DealTextOf(4, 4)) + "\r\n", true},
                      PlayCase{"OneSuitDeckInTwoSuitMode", 2, DealTextOf(1, 4), false},
                      PlayCase{"FourSuitDeckInOneSuitMode", 1, DealTextOf(4, 4), false},
                      PlayCase{"OneEntryMissing", 1, DealTextOf(1, 4).substr(0, DealTextOf(1, 4).rfind('_')), false},
                      PlayCase{"UnknownSuit", 1, "13|Star_" + DealTextOf(1, 4).substr(DealTextOf(1, 4).find('_') + 1),
                               false}),
    [](const ::testing::TestParamInfo<PlayCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::test
