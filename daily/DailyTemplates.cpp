/*
 * Pairs each daily panel's path with the function that builds it in one table, from which both the
 * path list and the registration are drawn, so a panel added there appears in both.
 */
#include "daily/DailyTemplates.h"

#include "daily/DailyChallengePanel.h"
#include "daily/DailyChallengeWinPanel.h"
#include "daily/DailyInstall.h"
#include "daily/YearPanel.h"
#include "engine/core/World.h"
#include "engine/resources/Templates.h"

namespace daily {

namespace {
struct Entry {
  const char* path;
  engine::Templates::Builder builder;
};
const std::vector<Entry>& Entries() {
  static const std::vector<Entry> entries = {
      {DailyChallengePanel::kPath, DailyChallengePanel::BuildTemplate},
      {YearPanel::kPath, YearPanel::BuildTemplate},
      {DailyChallengeWinPanel::kPath, DailyChallengeWinPanel::BuildTemplate},
  };
  return entries;
}
}  // namespace

const std::vector<std::string>& DailyTemplatePaths() {
  // The list is built once, at the first call, so callers may keep the returned reference; its
  // order is that of Entries().
  static const std::vector<std::string> paths = [] {
    std::vector<std::string> out;
    for (const Entry& e : Entries()) out.push_back(e.path);
    return out;
  }();
  return paths;
}

void RegisterDailyTemplates(engine::World& world) {
  auto& templates = engine::Templates::Of(world);
  for (const Entry& e : Entries()) templates.Register(e.path, e.builder);
}

}  // namespace daily
