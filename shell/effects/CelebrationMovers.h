#pragma once
// The two movers of the win celebrations. CardFallAndCreate slides a card
// across the table at a random speed and leaves a copy every 0.06 s (copies
// go with it); HeartImageMove walks a card around a closed path, one point
// every 0.1 s.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class Node;
}

namespace shell {

class CardFallAndCreate : public engine::Component {
 public:
  float MinSpeed = 50;
  float MaxSpeed = 600;

  // `time` is not used. Portrait moves right up to half the page background's
  // width (`halfWidth`), landscape left up to 640.
  void Init(float time, float delay, engine::Node* parent, bool portrait = true, float halfWidth = 360);
  void Update() override;
  void OnDestroy() override;
  int Copies() const { return static_cast<int>(copies_.size()); }
  bool Running() const { return running_; }
  float Speed() const { return speed_; }

 private:
  engine::Weak<engine::Node> parent_;
  std::vector<engine::Weak<engine::Node>> copies_;
  float speed_ = 0, delay_ = 0, limit_ = 360, sinceCopy_ = 0;
  int direction_ = 1;
  bool running_ = false;
};

class HeartImageMove : public engine::Component {
 public:
  void Init(int index, std::vector<engine::Vec3> pointlist, float delay);
  void Update() override;
  int Index() const { return index_; }

 private:
  std::vector<engine::Vec3> points_;
  int index_ = 0;
  float delay_ = 0, step_ = 0;
  bool running_ = false;
};

}  // namespace shell
