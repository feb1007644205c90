#pragma once
// Names of a daily deal: the day text "yyyyMMdd", the variant index (1 one
// suit, 2 two suits, 3 four suits) and the preference key of its cached text,
// "DailyChallenge/" + day text + variant index.
#include <optional>
#include <string>

#include "profile/DateTime.h"

namespace daily {

std::string DayText(profile::DateTime day);
// The date of a day text; nothing for a text that is not a real day.
std::optional<profile::DateTime> ParseDayText(const std::string& text);
// 1, 2 or 3 for the play modes 1, 2 and 4; 0 for any other.
int VariantIndexOf(int playCardMode);
std::string DailyDealKey(const std::string& dayText, int variantIndex);

}  // namespace daily
