#pragma once
// The deal order text: 104 entries "number|Suit" joined by "_", entry 0 the
// bottom of the stock and entry 103 the first card dealt. The suit may be a name
// or a number 0..3.
#include <string>
#include <vector>

#include "game/solver/SolverCard.h"

namespace quenby::solver {

// Entries of a deal text in order. False (and `out` cleared) when an entry does
// not parse (number outside 1..13, unknown suit, stray characters). Surrounding
// white space of the whole text (a trailing newline) is ignored.
bool ParseDealEntries(const std::string& text, std::vector<Card>& out, std::string* error = nullptr);

// Entries joined by "_", suits by name, no trailing separator.
std::string FormatDealText(const std::vector<Card>& entries);

// True when `text` holds exactly 104 well-formed entries forming the deck of
// `variant` (1, 2 or 4): every card of that deck exactly as often as the deck
// has it. `error` receives a short reason otherwise.
bool ValidateDeal(const std::string& text, int variant, std::string* error = nullptr);

// The variant (1, 2 or 4) whose deck the entries form, or 0.
int VariantOfEntries(const std::vector<Card>& entries);

// The one check of a deal text from any source (a command, the saved game, a
// server, a packaged file): the variant (1, 2 or 4) whose 104 cards the text
// holds exactly, or 0 with a short reason in `error`.
int VariantOfDeal(const std::string& text, std::string* error = nullptr);

}  // namespace quenby::solver
