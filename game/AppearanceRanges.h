#pragma once
// The indices the appearance settings can take, from what the game has: the
// card backs and picture backgrounds among the packaged pictures, the face
// styles of AppConfig. A setting outside its range is refused.
#include <string>

namespace engine {
class World;
}

namespace game {

struct IndexRange {
  int first = 0;
  int last = -1;
  bool Contains(int v) const { return v >= first && v <= last; }
  std::string Text() const { return std::to_string(first) + ".." + std::to_string(last); }
};

// Card backs "bg_cardback_0.." of the table's pictures.
IndexRange CardBackRange(engine::World& world);
// The plain colours (0..4) and the picture backgrounds "background_5..".
IndexRange BackgroundRange(engine::World& world);
// The face styles of AppConfig::CardDir.
IndexRange CardFaceRange();

}  // namespace game
