#pragma once
// Playing without a mouse. On the table: Left/Right choose a column, Up/Down a
// card of its liftable run, Enter lifts the run from the chosen card and drops
// a lifted run on the chosen column (Enter on its own column puts it back),
// Space deals, Ctrl+Z undoes, H hints, N opens the new-game sheet, W asks
// whether the game is still winnable and F takes the auto-finish when offered. In an open panel: Tab/Right/Down and
// Shift+Tab/Left/Up move between its buttons, Enter presses one. A frame shows
// where the keyboard is; it hides when the mouse is used and shows again at
// the next key. Escape stays the back key (PointerInput::OnBack).
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class Node;
struct KeyPress;
}  // namespace engine

namespace shell {

class PanelButton;
class PanelComponent;

class KeyboardPlay : public engine::Component {
 public:
  static KeyboardPlay* Instance() { return instance_.Get(); }

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // What the keyboard points at, for the headless state: "" when hidden,
  // "column C card I" / "column C" on the table, "panel NAME button INDEX",
  // "panel NAME item NODE" for an entry of a list (a calendar day, a theme tile).
  std::string FocusText() const;
  bool FrameShown() const;

  // W asks the winnability question, F starts the auto-finish (assigned by
  // the shell's setup).
  std::function<void()> askWinnable;
  std::function<void()> autoFinish;

 private:
  void OnKey(const engine::KeyPress& press);
  void TableKey(const engine::KeyPress& press);
  void PanelKey(PanelComponent* panel, const engine::KeyPress& press);
  void MoveColumn(int step);
  void MoveCard(int step);
  void ClampFocus();

  static inline engine::Weak<KeyboardPlay> instance_;
  int keySub_ = -1, pointerSub_ = -1;
  bool active_ = false;  // a key was pressed since the mouse was last used
  int column_ = 0;
  int card_ = -1;        // index in the column; -1 its last card
  engine::Weak<engine::Node> focusButton_;
  engine::Weak<engine::Node> frame_;
};

}  // namespace shell
