/*
 * Runs the award label's wait and flight as one delayed tween. Start places the label and launches
 * it; Refit, after a screen turn, kills the tween and launches a new one with the time that
 * remained. Both rely on delay_ and duration_ describing the tween now in flight_, which Launch
 * keeps true.
 */
#include "shell/results/CoinFlight.h"

#include <utility>

#include "engine/core/Node.h"
#include "engine/tween/TweenManager.h"
#include "shell/popup/BasePopupPanel.h"

namespace shell {

void CoinFlight::Start(engine::Node* panelRoot, engine::Node* group, const Path& path, std::function<void()> onLeave) {
  root_ = engine::Weak<engine::Node>(panelRoot);
  group_ = engine::Weak<engine::Node>(group);
  path_ = path;
  // Shared, because a flight relaunched by Refit must see whether the callback has already run.
  onLeave_ = std::make_shared<std::function<void()>>(std::move(onLeave));
  if (!group) return;
  group->SetActive(true);
  Place();
  Launch(path_.delay, path_.duration);
}

void CoinFlight::Refit() {
  engine::Node* group = group_.Get();
  if (!group || !group->ActiveSelf() || !flight_.IsActive()) return;
  const float elapsed = static_cast<float>(flight_.Elapsed());
  flight_.Kill();
  // Still waiting: the label moves to its new place in the sheet and waits out the rest of the
  // delay.
  if (elapsed < delay_) {
    Place();
    Launch(delay_ - elapsed, duration_);
    return;
  }
  // With delay 1 and duration 0.5, a turn at 1.2 s leaves 0.5 - 0.2 = 0.3 s of flight.
  const float left = duration_ - (elapsed - delay_);
  if (left <= 0) {
    group->SetActive(false);
    return;
  }
  // In mid-flight just the scale follows the new fit; the position stays, so the label flies on
  // from where it is.
  if (engine::Node* root = root_.Get()) {
    const engine::Node* fit = root->Find("Fit");
    const float k = fit ? fit->LocalScale().x : 1.f;
    group->SetLocalScale({k, k, 1});
  }
  Launch(0, left);
}

void CoinFlight::Place() {
  engine::Node* group = group_.Get();
  engine::Node* root = root_.Get();
  if (!group || !root) return;
  const engine::Node* fit = root->Find("Fit");
  const float k = fit ? fit->LocalScale().x : 1.f;
  const engine::Vec2 sheetAt = fit ? fit->AnchoredPosition() : engine::Vec2{};
  group->SetAnchoredPosition({sheetAt.x + path_.inSheet.x * k, sheetAt.y + path_.inSheet.y * k});
  group->SetLocalScale({k, k, 1});
}

void CoinFlight::Launch(float delay, float duration) {
  engine::Node* group = group_.Get();
  auto* tweens = group ? engine::TweenManager::Of(group) : nullptr;
  if (!tweens) return;
  delay_ = delay;
  duration_ = duration;
  const engine::Vec2 to = IsPortraitLayout(group->GetWorld()) ? path_.toPortrait : path_.toLandscape;
  engine::Weak<engine::Node> g = group_;
  // The exchange empties the shared callback before calling it, so a relaunched flight that starts
  // again finds nothing to run.
  flight_ = tweens->MoveAnchored(group, to, duration)
                .SetDelay(delay)
                .OnStart([leave = onLeave_] {
                  if (leave && *leave) std::exchange(*leave, nullptr)();
                })
                .OnComplete([g] {
                  if (engine::Node* n = g.Get()) n->SetActive(false);
                });
}

}  // namespace shell
