#pragma once
// The win panels' firework ("Prefabs/Firework"): bursts of tinted glints that
// fly out, shrink and fade; the object removes itself after its last burst.
#include "engine/core/Component.h"

namespace engine {
class Node;
class World;
}  // namespace engine

namespace shell {

class FireworkEffect : public engine::Component {
 public:
  int Bursts = 4;
  int Sparks = 14;
  void Start() override;

  static engine::Node* BuildTemplate(engine::World& world, engine::Node* parent);

 private:
  void Burst(int i);
};

}  // namespace shell
