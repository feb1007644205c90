#pragma once
// The base of the popup panels: each panel is the root of its own interface
// canvas, scaled for the current orientation (720 x 1280 in portrait, 1280 x 720
// in landscape); it follows orientation changes while registered, registers
// itself with the back key and plays the button sound. Panels are cloned from
// their templates by path ("Prefabs/" + panel name).
#include <string>

#include "engine/core/Math.h"
#include "shell/popup/PanelComponent.h"

namespace engine {
class CanvasScaler;
class Node;
class World;
}  // namespace engine

namespace shell {

class BasePopupPanel : public PanelComponent {
 public:
  // Orientation refresh: the reference resolution for the orientation, then
  // the panel shows again if RegisterScreenChangeAction hid it.
  virtual void DeviceChangeOnOnScreenChange();
  virtual void Show() {}
  virtual void Hide() {}
  virtual void RegisterScreenChangeAction();
  virtual void CancelScreenChangeEvent();
  virtual bool OnBackKeyPressed(const std::string& args) { return false; }
  virtual void RegisterBackKey();
  virtual void RegisterBackKey(const std::string& key);
  virtual void UnRegisterBackKey();

  // Clones the template at `path` (under `parent`, or as a root); nullptr for
  // an empty or unknown path (logged).
  static engine::Node* OpenPanel(engine::World& world, const std::string& path, engine::Node* parent = nullptr);

  // The height of the table's readout band (top strip in portrait, the
  // bottom bar's middle in landscape) that sheets keep clear of.
  static constexpr float kReadoutBand = 76;
  // A tall sheet of at most `maxHeight` in a canvas of `room`, clear of the
  // readout band: its height, and the vertical place of its centre.
  static float TallSheetHeight(bool portrait, float maxHeight, engine::Vec2 room);
  static float TallSheetY(bool portrait, float height, engine::Vec2 room);

  // Panels opened by path show themselves when they start (and, when they are
  // kept deactivated between uses, when they are activated again).
  bool AutoShow = true;
  bool IsShown() const { return shown_; }

  engine::CanvasScaler* CanvasScaler = nullptr;
  bool showpanel = false;
  std::string backKeyName;

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 protected:
  // Show() and Hide() of the panels keep this flag.
  void MarkShown(bool shown) { shown_ = shown; }
  // The panel's own layout for the orientation (after the base refresh).
  virtual void LayoutFor(bool portrait) {}
  // Fits the child "Sheet" (if any) inside the canvas with a margin, clear of
  // the table's readouts: the strip along the top edge in portrait, the bottom
  // bar's middle in landscape (a sheet too tall for that moves off the band).
  void FitSheet(float margin = 24);

 private:
  int orientationSubscription_ = 0;
  int resizeSubscription_ = 0;
  bool screenRegistered_ = false;
  bool shown_ = false;
  bool started_ = false;
};

// Whether the layout is portrait now (orientation value 2 or less): the
// orientation watcher's value, or the screen's shape before it has decided.
bool IsPortraitLayout(const engine::World* world);
// The orientation value of the watcher (1 portrait, 3 landscape), or the
// screen's shape mapped the same way.
int CurrentOrientationValue(const engine::World* world);
// Brings a panel canvas above every other canvas.
void BringToFront(engine::Node* panelRoot);

}  // namespace shell
