#pragma once
// Shared pieces of the calendar, the year view and the daily win panel: the
// trophy level of a month, the pictures of the "DailyChallenge" sprite group
// and the localised month and cup names.
#include <string>

#include "engine/render/Sprite.h"
#include "profile/DateTime.h"

namespace engine {
class World;
class Image;
}

namespace daily {

// 0 below 10 won days, 1 below 20, 2 below all days of the month, else 3.
int TrophyLevel(int wonDays, int daysInMonth);
// The won days still needed for the next cup (0 at level 3).
int DaysToNextCup(int wonDays, int daysInMonth);
// "cup0" .. "cup3".
std::string CupSpriteName(int level);
engine::SpritePtr DailySprite(engine::World& world, const std::string& name);
// Replaces the picture only when its name differs from the one shown.
void SetDailySprite(engine::World& world, engine::Image* image, const std::string& name);
// "DailyChallenge.Month5" for May, localised.
std::string MonthTitle(int month);
// The month as it reads inside a date ("DailyChallenge.DateMonth5": "mai",
// "мая"); the title form where a language has none of its own.
std::string MonthInDate(int month);
// "MonthPanel.Cup1" .. "MonthPanel.Cup3", localised.
std::string CupName(int level);
// The trusted time now (the device's while the clock is not synchronised).
profile::DateTime TrustedNow();
bool TrustedTimeValid();

}  // namespace daily
