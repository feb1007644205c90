#pragma once
// The coins a win panel awards: a label in the sheet that waits a moment,
// flies to the coin counter and hides. A screen turned before it lands puts
// the waiting label where the new layout has it, or sends the flying one on
// to the counter's new place, with the timing it had.
#include <functional>
#include <memory>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {
class Node;
}

namespace shell {

class CoinFlight {
 public:
  struct Path {
    engine::Vec2 inSheet;      // where it waits, in sheet units from the middle
    engine::Vec2 toPortrait;   // the counter's coin, portrait
    engine::Vec2 toLandscape;  // the counter's coin, landscape
    float delay = 1;
    float duration = 0.5f;
  };

  // `group` is a child of `panelRoot`, whose child "Fit" holds the sheet;
  // `onLeave` runs once, as the label leaves the sheet.
  void Start(engine::Node* panelRoot, engine::Node* group, const Path& path, std::function<void()> onLeave);
  // Call after the panel has been fitted to the turned screen.
  void Refit();

 private:
  void Place();
  void Launch(float delay, float duration);

  engine::Weak<engine::Node> root_, group_;
  Path path_;
  std::shared_ptr<std::function<void()>> onLeave_;
  engine::TweenHandle flight_;
  float delay_ = 0, duration_ = 0;  // of the running flight_
};

}  // namespace shell
