/*
 * Works out trophy levels from won days, and looks up the sprites, localised names and time that
 * the daily views share. Missing services or texts give a fallback instead of an error: no sprite,
 * a plain number or key, or the device's time.
 */
#include "daily/DailyArt.h"

#include "daily/TimeManager.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "shell/localization/LanguageText.h"

namespace daily {

// With 30 days, 9 wins give level 0, 10 give 1, 20 to 29 give 2 and 30 give 3.
int TrophyLevel(int g, int n) {
  if (g < 10) return 0;
  if (g < 20) return 1;
  if (g < n) return 2;
  return 3;
}

int DaysToNextCup(int g, int n) {
  switch (TrophyLevel(g, n)) {
    case 0: return 10 - g;
    case 1: return 20 - g;
    case 2: return n - g;
    default: return 0;
  }
}

// Levels outside 0 to 3 are clamped, so the name always has a picture number in that range.
std::string CupSpriteName(int level) { return "cup" + std::to_string(level < 0 ? 0 : level > 3 ? 3 : level); }

engine::SpritePtr DailySprite(engine::World& world, const std::string& name) {
  auto* res = world.FindService<engine::Resources>();
  return res ? res->GetSpriteByName("DailyChallenge", name) : nullptr;
}

void SetDailySprite(engine::World& world, engine::Image* image, const std::string& name) {
  if (!image) return;
  // The comparison is by name, so repeated refreshes skip the sprite lookup.
  if (image->GetSprite() && image->GetSprite()->Name() == name) return;
  image->SetSprite(DailySprite(world, name));
}

std::string MonthTitle(int month) {
  const std::string key = "DailyChallenge.Month" + std::to_string(month);
  return shell::L(key, std::to_string(month));
}

std::string MonthInDate(int month) {
  const std::string inDate = shell::L("DailyChallenge.DateMonth" + std::to_string(month));
  return inDate.empty() ? MonthTitle(month) : inDate;
}

std::string CupName(int level) {
  const std::string key = "MonthPanel.Cup" + std::to_string(level);
  return shell::L(key, key);
}

profile::DateTime TrustedNow() {
  if (TimeManager* m = TimeManager::Init()) return m->Now();
  return profile::DateTime::Now();
}

// False also when there is no TimeManager at all.
bool TrustedTimeValid() {
  TimeManager* m = TimeManager::Init();
  return m && m->TimeSync;
}

}  // namespace daily
