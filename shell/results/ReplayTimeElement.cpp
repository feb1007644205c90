/*
 * Counts down the replay offer on its button. SetTimeLine either starts the countdown or goes
 * straight to the ended state; Update then feeds frame times to Tick until the seconds run out.
 * The flag timecomplete separates the two states and starts out true, so an element that was never
 * given a time stays idle.
 */
#include "shell/results/ReplayTimeElement.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/AppConfig.h"
#include "shell/PromoCalls.h"
#include "shell/localization/LanguageText.h"

namespace shell {

// Without a video ready to play, even a positive time shows the plain replay caption.
void ReplayTimeElement::SetTimeLine(float s) {
  if (s <= 0 || !(PromoCalls::RewardAdHasReady() || PromoCalls::IsVideoAdAvailable())) {
    SetCompleteTime();
    return;
  }
  totalTime = s;
  deltaTime = 0;
  timecomplete = false;
  ShowSeconds();
  if (CircleImage) CircleImage->GetNode()->SetActive(true);
  if (ButtonText) ButtonText->SetText(L("GameOver.PlayAdReplay", "Watch & replay"));
  CentreCaption(true);
}

void ReplayTimeElement::CentreCaption(bool besideRing) {
  if (!ButtonText || !ButtonText->GetNode()) return;
  // The caption makes room for the ring only while the ring shows.
  engine::Node* label = ButtonText->GetNode();
  const engine::Vec2 at = label->AnchoredPosition();
  label->SetAnchoredPosition({besideRing ? kCaptionShift : 0.f, at.y});
}

void ReplayTimeElement::SetCompleteTime() {
  timecomplete = true;
  if (ButtonText) ButtonText->SetText(L("GameOver.Replay", "Replay"));
  if (CircleImage) CircleImage->GetNode()->SetActive(false);
  CentreCaption(false);
}

void ReplayTimeElement::ShowSeconds() {
  if (TimeLineText) TimeLineText->SetText(std::to_string(static_cast<int>(totalTime)) + "s");
  // The share is of the full window, not of the time given: an offer resumed with 18 of 30 seconds
  // starts at 0.6.
  if (CircleImage) CircleImage->SetFillAmount(totalTime / profile::AppConfig::ReplayTotalTime);
}

void ReplayTimeElement::Tick(float dt) {
  if (timecomplete) return;
  deltaTime += dt;
  // A long frame may cover several seconds, and the fraction carries over: 2.5 s on a remaining 3
  // leaves 1, with 0.5 kept for the next frame.
  while (deltaTime >= 1 && !timecomplete) {
    deltaTime -= 1;
    totalTime -= 1;
    if (totalTime <= 0) {
      SetCompleteTime();
      return;
    }
    ShowSeconds();
  }
}

void ReplayTimeElement::Update() {
  if (GetWorld()) Tick(GetWorld()->GetClock().DeltaTime());
}

}  // namespace shell
