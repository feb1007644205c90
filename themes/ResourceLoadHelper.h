#pragma once
// The registry of the packaged resources that the built-in appearance and the
// panels draw from: the card template and the eight sprite directories by
// short name (the sound clips are the application root's). Sprites of a directory are listed once, on
// the first request for that directory (a later miss never lists it again);
// the pictures themselves are decoded when first drawn.
#include <string>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {
class World;
}

namespace themes {

class ResourceLoadHelper {
 public:
  static constexpr const char* PokerCardTemp = "Prefabs/NewPokerCard";

  struct SpriteDirectory {
    const char* name;
    const char* folder;
  };
  // Directory name -> resource folder, all eight.
  static const std::vector<SpriteDirectory>& SpritePath();
  // Registers the directories the world's resources do not know yet.
  static void RegisterSpritePaths(engine::World& world);
  // None when either name is empty, the directory is neither one of SpritePath
  // nor registered by the game, or lacks the picture.
  static engine::SpritePtr GetSpriteByName(engine::World& world, const std::string& directoryName,
                                           const std::string& name);
};

}  // namespace themes
