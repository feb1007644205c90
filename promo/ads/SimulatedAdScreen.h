#pragma once
// What the simulated ad service puts on the screen, drawn with engine widgets
// and plainly labelled as simulated: a banner strip, and a full-screen
// interstitial (closable after 5 s) or rewarded video (a 5 s countdown that
// pays at its end and can be skipped before it without reward).
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "promo/ads/AdType.h"

namespace engine {
class Node;
class Text;
class World;
}  // namespace engine

namespace promo {

// A banner strip across the bottom (or top); destroy the node to remove it.
engine::Node* MakeSimulatedBanner(engine::World& world, AdPosition position);

class SimulatedOverlay {
 public:
  enum class Kind { Interstitial, Video };
  static constexpr float kSeconds = 5;

  // `onClose(rewarded)` when the player leaves the ad; `onReward` once, when a
  // video has run to its end.
  SimulatedOverlay(engine::World& world, Kind kind, std::function<void(bool rewarded)> onClose,
                   std::function<void()> onReward);
  ~SimulatedOverlay();
  SimulatedOverlay(const SimulatedOverlay&) = delete;
  SimulatedOverlay& operator=(const SimulatedOverlay&) = delete;

  void Update(float unscaledDt);
  // The overlay's one button (also the back key): closes an interstitial once
  // it may be closed; skips or closes a video.
  void PressButton();
  bool CanClose() const;
  bool Rewarded() const { return rewarded_; }
  engine::Node* Root() const { return root_.Get(); }

 private:
  void Refresh();

  Kind kind_;
  float elapsed_ = 0;
  bool rewarded_ = false;
  bool closed_ = false;
  std::function<void(bool)> onClose_;
  std::function<void()> onReward_;
  engine::Weak<engine::Node> root_;
  engine::Weak<engine::Text> countdown_;
  engine::Weak<engine::Text> buttonText_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace promo
