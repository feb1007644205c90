#pragma once
// The layout orientation of the program (1 portrait, 3 landscape, 0 before the
// first decision), chosen from the player's orientation setting and the shape
// of the window, with the event raised whenever it changes. The window is the
// device: its shape is the platform's orientation, and the rotation
// permissions decide which shapes are taken into account (a shape the
// permissions forbid is held back until they allow it again).
#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace game {

class PhoneScreenChange : public engine::Component {
 public:
  // Platform orientation values.
  static constexpr int Unknown = 0, Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3,
                       LandscapeRight = 4, AutoRotation = 5;

  static PhoneScreenChange* Instance;
  static int DeviceOrientation;
  static engine::Signal<> OnOrientationChange;
  static bool startCheck;

  int currentOrientation = 0;

  // Rotation permissions and the requested orientation.
  struct Permissions {
    bool portrait = true, portraitUpsideDown = true, landscapeLeft = true, landscapeRight = true;
    int requested = AutoRotation;
  };
  static Permissions permissions;

  static void InitScreenSetting();
  static void InitAutoRotate();
  static void ScreenAutoRotateSetting(bool all);
  // The platform's orientation: the window's shape.
  static int PlatformOrientation();
  // The layout orientation the window's shape asks for under the setting
  // (1 or 3; 0 before the first decision), whether or not the rotation
  // permissions let it count yet: while rotation is frozen it can differ from
  // DeviceOrientation (a window reshaped during the win).
  static int WantedOrientation();

  // Screen-shape change (also run when the permissions change).
  void OnRectTransformDimensionsChange();

  void Awake() override;
  void OnDestroy() override;

 private:
  static void RaiseChange();
  static int SettingMode();
  int resizeSubscription_ = 0;
};

}  // namespace game
