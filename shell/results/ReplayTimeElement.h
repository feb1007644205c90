#pragma once
// The replay button's timed offer: a circle that empties over 30 seconds with
// the seconds left, and the label "watch and replay" while the offer runs,
// "replay" once it has ended (or when no rewarded video is available).
#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace shell {

class ReplayTimeElement : public engine::Component {
 public:
  // How far right the caption sits while the countdown ring shows.
  static constexpr float kCaptionShift = 30;
  void SetTimeLine(float total);
  void SetCompleteTime();
  // One frame of the countdown (Update calls it with the frame time).
  void Tick(float dt);

  engine::Image* CircleImage = nullptr;
  engine::Text* TimeLineText = nullptr;
  engine::Text* ButtonText = nullptr;
  float totalTime = 30;
  float deltaTime = 0;
  bool timecomplete = true;

  void Update() override;

 private:
  void ShowSeconds();
  void CentreCaption(bool besideRing);
};

}  // namespace shell
