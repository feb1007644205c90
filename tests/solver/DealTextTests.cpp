/*
 * Checks the text form of a deal, in which entries of number, bar and suit are joined by
 * underscores. Seeded decks from GenerateDeal are formatted into text, parsed back, or damaged in
 * one spot and handed to the validator. The last test skips the text and asks which variant a list
 * of cards belongs to.
 */
#include <gtest/gtest.h>

#include "game/solver/DealGenerator.h"
#include "game/solver/DealText.h"

namespace quenby::solver {
namespace {

// Changes the first occurrence only, so a damaged deal differs from its valid source in one place.
// Text without a match comes back unchanged.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  auto at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(DealText, RoundTripsAndAcceptsSuitNumbersAndTrailingNewline) {
  auto entries = GenerateDeal(4, 7);
  std::string text = FormatDealText(entries);
  // A deal has 104 entries, so 103 separators stand between them and none at the end.
  EXPECT_EQ(std::count(text.begin(), text.end(), '_'), 103);
  std::vector<Card> back;
  ASSERT_TRUE(ParseDealEntries(text + "\n", back));
  EXPECT_EQ(back, entries);
  // Suits may also be given by number: 0 reads as spades and 3 as diamonds.
  EXPECT_TRUE(ParseDealEntries("13|0_1|3", back));
  EXPECT_EQ(back, (std::vector<Card>{MakeCard(kSpade, 13), MakeCard(kDiamond, 1)}));
  EXPECT_EQ(FormatDealText({MakeCard(kHeart, 13), MakeCard(kClub, 1)}), "13|Heart_1|Club");
}

TEST(ValidateDeal, TableOfTexts) {
  const std::string one = FormatDealText(GenerateDeal(1, 3));
  const std::string two = FormatDealText(GenerateDeal(2, 3));
  const std::string four = FormatDealText(GenerateDeal(4, 3));
  struct Case {
    const char* name;
    std::string text;
    int variant;
    bool valid;
  } cases[] = {
      {"one suit", one, 1, true},
      {"two suits", two, 2, true},
      {"four suits", four, 4, true},
      {"two-suit deck as one suit", two, 1, false},
      {"one-suit deck as four suits", one, 4, false},
      {"four-suit deck as two suits", four, 2, false},
      {"unknown variant", one, 3, false},
      {"103 entries", one.substr(one.find('_') + 1), 1, false},
      {"105 entries", one + "_1|Spade", 1, false},
      {"unknown suit", Replace(four, "|Heart", "|Star"), 4, false},
      {"suit number 4", Replace(four, "|Heart", "|4"), 4, false},
      {"number 14", Replace(one, "13|", "14|"), 1, false},
      {"number 0", Replace(one, "1|Spade", "0|Spade"), 1, false},
      {"empty entry", Replace(one, "_", "__"), 1, false},
      {"missing bar", Replace(one, "13|Spade", "13Spade"), 1, false},
      {"html page", "<html>502 Bad Gateway</html>", 2, false},
      {"empty", "", 1, false},
      {"one card too often", Replace(two, "1|Heart", "1|Spade"), 2, false},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_EQ(ValidateDeal(c.text, c.variant, &why), c.valid) << c.name;
    // The reason must be filled exactly when the deal is refused, so callers can rely on either
    // signal.
    EXPECT_EQ(why.empty(), c.valid) << c.name << ": " << why;
  }
}

TEST(VariantOfEntries, RecognisesEachDeck) {
  EXPECT_EQ(VariantOfEntries(GenerateDeal(1, 1)), 1);
  EXPECT_EQ(VariantOfEntries(GenerateDeal(2, 1)), 2);
  EXPECT_EQ(VariantOfEntries(GenerateDeal(4, 1)), 4);
  auto cut = GenerateDeal(4, 1);
  cut.pop_back();
  // One card short gives 0, the answer for no known deck, not the nearest variant.
  EXPECT_EQ(VariantOfEntries(cut), 0);
}

}  // namespace
}  // namespace quenby::solver
