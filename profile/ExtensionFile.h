#pragma once
// Small helpers for interface objects.
#include <string>

#include "engine/core/Node.h"

namespace profile {

struct ExtensionFile {
  // A new empty child called `name` with position (0, 0, 0), no rotation and
  // scale (1, 1, 1); nullptr when there is no parent.
  static engine::Node* AddChildObject(engine::Node* parent, const std::string& name);
  // Shows or hides `node`; nothing when it is missing or already in that state.
  static void SetObjectActive(engine::Node* node, bool active);
  static void ResetLocalPose(engine::Node* node);
};

}  // namespace profile
