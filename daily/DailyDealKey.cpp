/*
 * Turns calendar days into eight-digit texts and back, and builds the cache key of a deal from
 * such a text.
 */
#include "daily/DailyDealKey.h"

#include <cstdio>

#include "profile/AppConfig.h"

namespace daily {

std::string DayText(profile::DateTime day) {
  char text[16];
  // Zero padding keeps month and day two digits wide: 5 January 2025 gives "20250105".
  std::snprintf(text, sizeof text, "%04d%02d%02d", day.Year(), day.Month(), day.Day());
  return text;
}

std::optional<profile::DateTime> ParseDayText(const std::string& text) {
  if (text.size() != 8) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  // The digit check above keeps stoi from throwing. "20250229" passes it but fails below, as that
  // February has 28 days.
  const int y = std::stoi(text.substr(0, 4)), m = std::stoi(text.substr(4, 2)), d = std::stoi(text.substr(6, 2));
  if (y < 1 || m < 1 || m > 12 || d < 1 || d > profile::DateTime::DaysInMonth(y, m)) return std::nullopt;
  return profile::DateTime::FromParts(y, m, d);
}

int VariantIndexOf(int mode) {
  switch (mode) {
    case 1: return 1;
    case 2: return 2;
    case 4: return 3;
    default: return 0;
  }
}

std::string DailyDealKey(const std::string& dayText, int variantIndex) {
  return std::string(profile::AppConfig::DailyChallengePath) + dayText + std::to_string(variantIndex);
}

}  // namespace daily
