#pragma once
// One font size for a row of labels that shrink to fit: once every label has
// its text, each is held at the smallest size any of them needed, so that a
// long word ("Landscape", "Runde wiederholen") does not leave its neighbours
// larger than itself.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace shell {

class SameTextSize : public engine::Clonable<SameTextSize> {
 public:
  // The labels of `buttons`, children of `host` (their child "Text", or
  // their own Text); kept as paths from the host, so a clone finds its own.
  static SameTextSize* Attach(engine::Node* host, const std::vector<engine::Node*>& buttons);

  std::vector<std::string> Paths;
  // The size they share, 0 until every label had its text.
  int SharedSize() const { return shared_; }

  void Update() override;

 private:
  int shared_ = 0;
};

}  // namespace shell
