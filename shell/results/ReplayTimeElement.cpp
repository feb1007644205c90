#include "shell/results/ReplayTimeElement.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/AppConfig.h"
#include "shell/PromoCalls.h"
#include "shell/localization/LanguageText.h"

namespace shell {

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
}

void ReplayTimeElement::SetCompleteTime() {
  timecomplete = true;
  if (ButtonText) ButtonText->SetText(L("GameOver.Replay", "Replay"));
  if (CircleImage) CircleImage->GetNode()->SetActive(false);
}

void ReplayTimeElement::ShowSeconds() {
  if (TimeLineText) TimeLineText->SetText(std::to_string(static_cast<int>(totalTime)) + "s");
  if (CircleImage) CircleImage->SetFillAmount(totalTime / profile::AppConfig::ReplayTotalTime);
}

void ReplayTimeElement::Tick(float dt) {
  if (timecomplete) return;
  deltaTime += dt;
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
