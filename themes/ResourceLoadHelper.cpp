/*
 * Maps short directory names to resource folders and hands out sprites by directory and picture
 * name. The fixed table feeds both registration and lookup, and the world's Resources service
 * holds the registered state. A lookup registers the table on demand, so callers need not register
 * first.
 */
#include "themes/ResourceLoadHelper.h"

#include "engine/core/World.h"
#include "engine/resources/Resources.h"

namespace themes {

const std::vector<ResourceLoadHelper::SpriteDirectory>& ResourceLoadHelper::SpritePath() {
  static const std::vector<SpriteDirectory> rows = {
      {"GameScreen", "Textures/GameScreen/GamePage_Verandole"},
      {"GameOver", "Textures/GameOver"},
      {"StandardCard", "Textures/GameScreen/StandCard"},
      {"Card", "Textures/GameScreen/Card"},
      {"Moregame", "Textures/Moregame"},
      {"QuitScreen", "Textures/QuitScreen"},
      {"Setting", "Textures/Setting"},
      {"DailyChallenge", "Textures/DailyChallenge"},
  };
  return rows;
}

void ResourceLoadHelper::RegisterSpritePaths(engine::World& world) {
  auto* res = world.FindService<engine::Resources>();
  if (!res) return;
  // Names already present are skipped, so repeated calls change nothing and an earlier
  // registration under the same name keeps its folder.
  for (const SpriteDirectory& d : SpritePath())
    if (!res->HasSpriteDirectory(d.name)) res->RegisterSpriteDirectory(d.name, d.folder);
}

engine::SpritePtr ResourceLoadHelper::GetSpriteByName(engine::World& world, const std::string& directoryName,
                                                      const std::string& name) {
  if (directoryName.empty() || name.empty()) return nullptr;
  bool known = false;
  for (const SpriteDirectory& d : SpritePath()) known = known || directoryName == d.name;
  auto* res = world.FindService<engine::Resources>();
  if (!res) return nullptr;
  // Beyond the eight, a directory the game has registered (a further face style).
  if (!known && !res->HasSpriteDirectory(directoryName)) return nullptr;
  // Reached unregistered only by a name from the table, so registering the whole table is enough
  // to cover it.
  if (!res->HasSpriteDirectory(directoryName)) RegisterSpritePaths(world);
  return res->GetSpriteByName(directoryName, name);
}

}  // namespace themes
