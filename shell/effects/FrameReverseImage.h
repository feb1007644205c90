#pragma once
// A ping-pong frame animation of its image over SpriteList: every
// FramePerTime the frame steps in Direction; at an end it waits four frames
// and turns (the end frame is not repeated). Once EffectEnd() has run out its
// stop timer, it stops on the end frame its direction EndDirection leads to.
#include <algorithm>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {
class Image;
}

namespace shell {

class FrameReverseImage : public engine::Clonable<FrameReverseImage> {
 public:
  std::vector<engine::SpritePtr> SpriteList;
  float FramePerTime = 0.04f;
  bool IsEffect = false;
  bool IsLoop = true;
  int Direction = -1;
  int EndDirection = 1;

  void EffectStart();
  void EffectEnd();
  void Intial(int inIndex, int inDirection, int inEndDirection);
  // One frame of the animation.
  void Tick(float dt);
  int Index() const { return index_; }
  bool Stopped() const { return stopped_; }

  void Start() override;
  void Update() override;

 private:
  void ShowFrame();
  int index_ = 0;
  float wait_ = 0;
  float stopTimer_ = -1;
  bool stopped_ = false;
};

}  // namespace shell
