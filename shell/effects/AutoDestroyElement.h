#pragma once
// Destroys its object DestroyTime seconds after it starts.
#include "engine/core/Component.h"

namespace shell {

class AutoDestroyElement : public engine::Clonable<AutoDestroyElement> {
 public:
  float DestroyTime = 3;
  void Start() override;
};

}  // namespace shell
