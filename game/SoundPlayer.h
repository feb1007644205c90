#pragma once
// Sound effects of the table by clip name, silent when the sound setting is
// off; the button click is never audible.
#include <string>

#include "engine/core/World.h"

namespace game {

struct SoundPlayer {
  static void PlayOneShot(engine::World& world, const std::string& sound);
};

}  // namespace game
