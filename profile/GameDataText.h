#pragma once
// The texts the saved game keeps its lists in: the table (cards joined by "|",
// each list closed by "&"), the deal order (entries joined by "_") and the undo
// list (steps joined by "|").
#include <string>
#include <string_view>
#include <vector>

#include "profile/PokerCardOptions.h"
#include "profile/PokerCardsForRestart.h"
#include "profile/UserStepAction.h"

namespace profile {

using PokerCardOptionsTable = std::vector<std::vector<PokerCardOptions>>;

std::string TableText(const PokerCardOptionsTable& lists);
std::string DealOrderText(const std::vector<PokerCardsForRestart>& order);
std::string StepText(const std::vector<UserStepAction>& steps);

// Each parser reads the whole text or nothing: on a damaged piece it returns
// false with a message naming it and leaves `out` empty. An empty text is an
// empty list. The table text gives one list per "&"-closed piece (a text without
// the closing "&" still gives its last piece as a list).
bool ParseTableText(std::string_view text, PokerCardOptionsTable& out, std::string& error);
bool ParseDealOrderText(std::string_view text, std::vector<PokerCardsForRestart>& out, std::string& error);
bool ParseStepText(std::string_view text, std::vector<UserStepAction>& out, std::string& error);

}  // namespace profile
