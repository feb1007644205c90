/*
 * Steps an image back and forth through a sprite list. Update feeds frame time to Tick, which does
 * nothing until IsEffect is set and advances at most one frame a call. EffectEnd starts a
 * countdown that switches looping off, after which the animation runs on to the end given by
 * EndDirection.
 */
#include "shell/effects/FrameReverseImage.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"

namespace shell {

void FrameReverseImage::Start() {
  index_ = 0;
  wait_ = FramePerTime;
  ShowFrame();
}

// Cancels a pending stop and goes on from the current frame.
void FrameReverseImage::EffectStart() {
  IsEffect = true;
  IsLoop = true;
  stopTimer_ = -1;
  stopped_ = false;
}

// At the default frame time this is 0.16 s, during which Tick holds the current frame.
void FrameReverseImage::EffectEnd() { stopTimer_ = 4 * FramePerTime; }

void FrameReverseImage::Intial(int inIndex, int inDirection, int inEndDirection) {
  IsEffect = false;
  index_ = inIndex;
  Direction = inDirection;
  EndDirection = inEndDirection;
  wait_ = FramePerTime;
  stopTimer_ = -1;
  stopped_ = false;
  ShowFrame();
}

void FrameReverseImage::ShowFrame() {
  if (SpriteList.empty() || !GetNode()) return;
  if (auto* img = GetNode()->GetComponent<engine::Image>())
    img->SetSprite(SpriteList[static_cast<size_t>(std::clamp(index_, 0, static_cast<int>(SpriteList.size()) - 1))]);
}

void FrameReverseImage::Tick(float dt) {
  if (!IsEffect || stopped_) return;
  if (stopTimer_ >= 0) {
    stopTimer_ -= dt;
    if (stopTimer_ < 0) IsLoop = false;
    return;
  }
  wait_ -= dt;
  if (wait_ > 0) return;
  wait_ += FramePerTime;
  const int n = static_cast<int>(SpriteList.size());
  const int next = index_ + Direction;
  if (next < 0 || next >= n) {
    wait_ = 4 * FramePerTime;
    if (!IsLoop && Direction == EndDirection) {
      stopped_ = true;  // rests on the end frame
      return;
    }
    Direction = -Direction;
    // With five frames, a forward step from 4 turns back and shows 3 at once. A single frame has
    // nowhere to turn, so the index stays.
    const int turned = index_ + Direction;
    if (turned >= 0 && turned < n) index_ = turned;
  } else {
    index_ = next;
  }
  ShowFrame();
}

void FrameReverseImage::Update() {
  if (GetWorld()) Tick(GetWorld()->GetClock().DeltaTime());
}

}  // namespace shell
