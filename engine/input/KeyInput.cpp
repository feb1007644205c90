/*
 * Delivers queued key presses to the OnKey subscribers before the components' Update, and turns
 * names such as "ctrl+left" into a press.
 */
#include "engine/input/KeyInput.h"

#include <cctype>

namespace engine {

void KeyInput::BeforeUpdate(World&) {
  // Handlers may queue more presses; those wait for the next frame.
  std::deque<KeyPress> now;
  now.swap(queue_);
  for (const KeyPress& p : now) OnKey.Emit(p);
}

std::optional<KeyPress> KeyInput::FromName(const std::string& name) {
  std::string rest;
  for (char c : name) rest += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  KeyPress p;
  // Prefixes may come in any order: "Shift+Ctrl+A" loses one per round, leaving "a" with both
  // flags set.
  for (bool more = true; more;) {
    more = false;
    // The size test leaves a bare "ctrl+" in place, so it matches no key and ends as nullopt.
    if (rest.rfind("ctrl+", 0) == 0 && rest.size() > 5) {
      p.ctrl = more = true;
      rest.erase(0, 5);
    } else if (rest.rfind("shift+", 0) == 0 && rest.size() > 6) {
      p.shift = more = true;
      rest.erase(0, 6);
    }
  }
  static const std::pair<const char*, Key> named[] = {{"left", Key::Left},   {"right", Key::Right},
                                                      {"up", Key::Up},       {"down", Key::Down},
                                                      {"enter", Key::Enter}, {"return", Key::Enter},
                                                      {"space", Key::Space}, {"tab", Key::Tab}};
  for (const auto& [text, key] : named)
    if (rest == text) {
      p.key = key;
      return p;
    }
  // Digits and other single characters are refused.
  if (rest.size() == 1 && rest[0] >= 'a' && rest[0] <= 'z') {
    p.key = Key::Letter;
    p.letter = rest[0];
    return p;
  }
  return std::nullopt;
}

}  // namespace engine
