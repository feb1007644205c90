#pragma once
// A tween made of tweens and callbacks placed on one time line. See Tween.h.
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence final : public Tween {
 public:
  // Adding after the sequence has started is refused (logged).
  void Append(std::shared_ptr<Tween> tween);
  void Join(std::shared_ptr<Tween> tween);
  void Insert(double at, std::shared_ptr<Tween> tween);
  void AppendInterval(double seconds);
  void AppendCallback(std::function<void()> f);
  void InsertCallback(double at, std::function<void()> f);

 protected:
  void Goto(double t) override;
  void Rewind() override;

 private:
  struct Item {
    double at = 0;
    std::shared_ptr<Tween> tween;  // null for a callback
    std::function<void()> callback;
    bool fired = false;
  };
  bool CanAdd() const;
  void Add(Item item);
  // Plays the present pass forward to `pos`, stopping at every item event on
  // the way so that they happen in time order.
  void StepTo(double pos);
  void GotoAll(double pos);

  std::vector<Item> items_;
  double end_ = 0;        // where Append puts the next item
  double lastStart_ = 0;  // where Join puts the next item
  double position_ = 0;   // time within the present pass
  long long cycle_ = 0;
};

}  // namespace engine
