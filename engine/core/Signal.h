#pragma once
// A multicast event: subscribers are called in subscription order. Subscribing
// returns an id for Unsubscribe; a subscriber may unsubscribe (itself or others)
// while the signal is being emitted.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;
  int Subscribe(Handler h) {
    slots_.push_back({++lastId_, std::move(h)});
    return lastId_;
  }
  void Unsubscribe(int id) {
    for (auto& s : slots_)
      if (s.id == id) s.handler = nullptr;
  }
  void Clear() {
    for (auto& s : slots_) s.handler = nullptr;
  }
  void Emit(Args... args) {
    ++depth_;
    for (size_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].handler) {
        Handler h = slots_[i].handler;  // the slot may be cleared while running
        h(args...);
      }
    if (--depth_ == 0)
      std::erase_if(slots_, [](const Slot& s) { return !s.handler; });
  }
  bool Empty() const {
    for (auto& s : slots_)
      if (s.handler) return false;
    return true;
  }

 private:
  struct Slot {
    int id;
    Handler handler;
  };
  std::vector<Slot> slots_;
  int lastId_ = 0;
  int depth_ = 0;
};

}  // namespace engine
