#pragma once
// How an entry looks wherever it is shown: a catalogue entry takes its icon,
// promotional picture and texts from the bundle; a built-in entry its icon
// from the sprite directory "Moregame", its picture from
// "Textures/RecommendGame/" + DescIcon and its name and description from the
// "UI" language file under Name and Name + "Desc".
#include <string>

#include "engine/render/Sprite.h"
#include "promo/moregame/MoreGameItem.h"

namespace engine {
class World;
}

namespace promo {

struct MoreGameDisplay {
  engine::SpritePtr icon;
  engine::SpritePtr picture;
  std::string name;
  std::string desc;
};

MoreGameDisplay DescribeMoreGame(engine::World& world, const MoreGameItem& item);

// Picking the promotion's picture stores 0 under the entry's Name.
void MarkMoreGameClicked(const MoreGameItem& item);

}  // namespace promo
