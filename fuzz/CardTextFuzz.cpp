// One stored card ("Id_suit_number_column_isback_x_y_z") and the suit names.
#include "fuzz/FuzzCheck.h"
#include "game/rules/CardFace.h"
#include "game/solver/SolverCard.h"
#include "profile/PokerCardOptions.h"
#include "profile/Suit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::string text = fuzz::Text(data, size);
  if (auto card = profile::PokerCardOptions::StringToPokerCard(text)) {
    auto again = profile::PokerCardOptions::StringToPokerCard(card->ToString());
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->ToString() == card->ToString());
  }
  const int suit = game::ParseSuit(text);
  FUZZ_CHECK(suit >= -1 && suit <= 3);
  if (suit >= 0) FUZZ_CHECK(game::ParseSuit(game::SuitText(suit)) == suit);
  // The solver reads the strict forms only (a name or one digit); what it reads
  // the table reads the same.
  if (const int strict = quenby::solver::SuitFromText(text); strict >= 0) FUZZ_CHECK(strict == suit);
  if (auto s = profile::ParseSuit(text)) FUZZ_CHECK(static_cast<int>(*s) >= 0 && static_cast<int>(*s) <= 3);
  return 0;
}
