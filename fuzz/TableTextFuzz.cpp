// The saved table: every card of every list, lists closed by "&".
#include "fuzz/FuzzCheck.h"
#include "profile/GameDataText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::string text = fuzz::Text(data, size);
  profile::PokerCardOptionsTable table;
  std::string error;
  if (profile::ParseTableText(text, table, error)) {
    const std::string written = profile::TableText(table);
    profile::PokerCardOptionsTable again;
    FUZZ_CHECK(profile::ParseTableText(written, again, error));
    // Compares the two written texts, not the tables, so the input may differ from its written
    // form, but writing must settle after one pass. The list count is checked separately.
    FUZZ_CHECK(profile::TableText(again) == written);
    FUZZ_CHECK(again.size() == table.size());
  } else {
    FUZZ_CHECK(table.empty() && !error.empty());
  }
  return 0;
}
