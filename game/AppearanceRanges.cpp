/*
 * Counts what can be chosen: numbered pictures are looked up by name until the first gap, and a
 * list's size gives the rest, so a range that finds nothing ends at -1 and refuses each index.
 */
#include "game/AppearanceRanges.h"

#include <algorithm>
#include <vector>

#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "profile/AppConfig.h"

namespace game {
namespace {

// The count of pictures `prefix`N for N = first, first+1, ... without a gap.
int CountFrom(const std::vector<std::string>& names, const std::string& prefix, int first) {
  int n = first;
  while (std::binary_search(names.begin(), names.end(), prefix + std::to_string(n))) ++n;
  // With pictures 5, 6 and 8 and first = 5, n stops at 7 and the count is 2.
  return n - first;
}

std::vector<std::string> Pictures(engine::World& world, const std::string& folder) {
  auto* res = world.FindService<engine::Resources>();
  if (!res) return {};
  std::vector<std::string> names = res->ListSprites(folder);
  // CountFrom searches by halves, which needs this order.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

IndexRange CardBackRange(engine::World& world) {
  auto* res = world.FindService<engine::Resources>();
  const std::string folder = res ? res->SpriteDirectoryFolder("GameScreen") : std::string();
  return {0, CountFrom(Pictures(world, folder), "bg_cardback_", 0) - 1};
}

IndexRange BackgroundRange(engine::World& world) {
  const int plain = static_cast<int>(profile::AppConfig::BackgroundColor.size());
  // Five plain colours and pictures 5 to 7 give 5 + 3 - 1 = 7 as the last index.
  return {0, plain + CountFrom(Pictures(world, "Textures/GameScreen"), "background_", plain) - 1};
}

IndexRange CardFaceRange() { return {0, static_cast<int>(profile::AppConfig::CardDir.size()) - 1}; }

}  // namespace game
