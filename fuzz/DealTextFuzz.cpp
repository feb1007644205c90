// Deal order texts as the deal servers, the packaged deals, the saved game and
// the solutions bring them: every reader, and each one's write-then-read.
#include "fuzz/FuzzCheck.h"
#include "game/rules/Deck.h"
#include "game/solver/DealText.h"
#include "game/solver/Solution.h"
#include "profile/GameDataText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::string text = fuzz::Text(data, size);

  std::vector<game::CardFace> faces;
  // An accepted text must survive writing and reading with equal faces; a refused one must leave
  // the list empty, with no half-read cards.
  if (game::ParseDealText(text, faces)) {
    std::vector<game::CardFace> again;
    FUZZ_CHECK(game::ParseDealText(game::DealText(faces), again));
    FUZZ_CHECK(again == faces);
  } else {
    FUZZ_CHECK(faces.empty());
  }

  std::vector<profile::PokerCardsForRestart> order;
  std::string error;
  if (profile::ParseDealOrderText(text, order, error)) {
    std::vector<profile::PokerCardsForRestart> again;
    FUZZ_CHECK(profile::ParseDealOrderText(profile::DealOrderText(order), again, error));
    FUZZ_CHECK(again == order);
  } else {
    FUZZ_CHECK(order.empty() && !error.empty());
  }
  // The bound is <= so that the empty piece after a closing "_" is tried too: "a_" gives "a" and
  // "", and an empty text gives one empty piece. At the last piece end is the size, so at passes
  // it and the loop ends.
  for (size_t at = 0, end; at <= text.size(); at = end + 1) {
    end = std::min(text.find('_', at), text.size());
    if (auto card = profile::PokerCardsForRestart::StringToPokerCardsForRestart(
            std::string_view(text).substr(at, end - at))) {
      auto again = profile::PokerCardsForRestart::StringToPokerCardsForRestart(card->ToString());
      FUZZ_CHECK(again && *again == *card);
    }
  }

  std::vector<quenby::solver::Card> entries;
  if (quenby::solver::ParseDealEntries(text, entries, &error)) {
    std::vector<quenby::solver::Card> again;
    FUZZ_CHECK(quenby::solver::ParseDealEntries(quenby::solver::FormatDealText(entries), again));
    FUZZ_CHECK(again == entries);
    const int variant = quenby::solver::VariantOfEntries(entries);
    // A variant other than 0 found from the entries must also be accepted by ValidateDeal, which
    // is given the input text itself, not the rewritten one.
    if (variant != 0) FUZZ_CHECK(quenby::solver::ValidateDeal(text, variant));
  } else {
    FUZZ_CHECK(entries.empty());
  }
  // Runs for refused texts too, and the results are ignored: here only a crash or a hang would
  // count.
  for (int variant : {1, 2, 4}) quenby::solver::ValidateDeal(text, variant, &error);

  std::vector<quenby::solver::SolutionStep> steps;
  if (quenby::solver::ParseSolution(text, steps, &error)) {
    std::vector<quenby::solver::SolutionStep> again;
    FUZZ_CHECK(quenby::solver::ParseSolution(quenby::solver::FormatSolution(steps), again));
    FUZZ_CHECK(again == steps);
  } else {
    FUZZ_CHECK(steps.empty());
  }
  return 0;
}
