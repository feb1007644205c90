#pragma once
// Keyboard input: key presses from the window loop (or the headless `key`
// command) are queued and sent at the start of the next frame to every
// subscriber of OnKey. Only the keys the program uses are named; letters come
// as Key::Letter with the lower-case letter. The back key (Escape) stays on
// PointerInput::OnBack, so panels answer it the same from every source.
#include <deque>
#include <optional>
#include <string>

#include "engine/core/Signal.h"
#include "engine/core/World.h"

namespace engine {

enum class Key { Left, Right, Up, Down, Enter, Space, Tab, Letter };

struct KeyPress {
  Key key = Key::Enter;
  char letter = 0;  // 'a'..'z' for Key::Letter
  bool ctrl = false;
  bool shift = false;
  bool operator==(const KeyPress&) const = default;
};

class KeyInput : public WorldService {
 public:
  void Queue(const KeyPress& press) { queue_.push_back(press); }
  // Sends one press now (tests and the command mode step a frame after it).
  void Send(const KeyPress& press) { OnKey.Emit(press); }
  void BeforeUpdate(World&) override;

  // "Left", "Right", "Up", "Down", "Enter", "Space", "Tab" or one letter, with
  // optional "ctrl+" and "shift+" in front, in any letter case; none when the
  // name is not one of these.
  static std::optional<KeyPress> FromName(const std::string& name);

  Signal<const KeyPress&> OnKey;

 private:
  std::deque<KeyPress> queue_;
};

}  // namespace engine
