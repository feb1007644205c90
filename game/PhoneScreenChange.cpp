/*
 * Turns the player's setting and the window's shape into one static layout value and signals its
 * changes. A resize reaches OnRectTransformDimensionsChange, which tests startCheck and the
 * permissions before it updates DeviceOrientation and emits. The Init functions set those
 * permissions from the setting. A fixed setting in InitScreenSetting writes the orientation
 * directly, while automatic mode leaves it to the shape test.
 */
#include "game/PhoneScreenChange.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/screen/Screen.h"
#include "profile/CommonSetting.h"

namespace game {

PhoneScreenChange* PhoneScreenChange::Instance = nullptr;
int PhoneScreenChange::DeviceOrientation = 0;
engine::Signal<> PhoneScreenChange::OnOrientationChange;
// While this is false, shape changes are ignored, including the recheck made when rotation is
// released.
bool PhoneScreenChange::startCheck = false;
PhoneScreenChange::Permissions PhoneScreenChange::permissions;

// Mode 0 follows the window, 1 fixes portrait and 2 fixes landscape.
int PhoneScreenChange::SettingMode() { return profile::CommonSetting::Instance().ScreenOrientation; }

// Gives only Unknown, Portrait or LandscapeLeft: 1280 x 720 is LandscapeLeft, while a square
// window counts as Portrait because the comparison is strict.
int PhoneScreenChange::PlatformOrientation() {
  if (!Instance || !Instance->GetWorld()) return Unknown;
  auto* screen = Instance->GetWorld()->FindService<engine::Screen>();
  if (!screen) return Unknown;
  return screen->Width() > screen->Height() ? LandscapeLeft : Portrait;
}

int PhoneScreenChange::WantedOrientation() {
  switch (SettingMode()) {
    case 1: return 1;
    case 2: return 3;
    default: break;
  }
  const int platform = PlatformOrientation();
  if (platform == Unknown || platform == AutoRotation) return 0;
  return platform >= LandscapeLeft ? 3 : 1;
}

void PhoneScreenChange::Awake() {
  // A second instance removes itself before it subscribes, so resizes are handled once.
  if (Instance && Instance != this) {
    GetNode()->Destroy();
    return;
  }
  Instance = this;
  if (auto* screen = GetWorld()->FindService<engine::Screen>())
    resizeSubscription_ = screen->OnResize.Subscribe([this](int, int) { OnRectTransformDimensionsChange(); });
}

void PhoneScreenChange::OnDestroy() {
  // A discarded duplicate also ends here and must not clear the pointer or the subscription of the
  // instance in use.
  if (Instance != this) return;
  if (auto* screen = GetWorld()->FindService<engine::Screen>()) screen->OnResize.Unsubscribe(resizeSubscription_);
  Instance = nullptr;
}

void PhoneScreenChange::RaiseChange() { OnOrientationChange.Emit(); }

void PhoneScreenChange::OnRectTransformDimensionsChange() {
  if (!startCheck) return;
  const int platform = PlatformOrientation();
  if (platform == Unknown || platform == AutoRotation) return;
  // A shape the rotation permissions forbid does not count (the device would
  // not have turned).
  const bool landscapeShape = platform >= LandscapeLeft;
  // Either of the two flags for a shape is enough to let it through.
  if (landscapeShape ? !(permissions.landscapeLeft || permissions.landscapeRight)
                     : !(permissions.portrait || permissions.portraitUpsideDown))
    return;
  switch (SettingMode()) {
    case 0: currentOrientation = landscapeShape ? 3 : 1; break;
    case 1: currentOrientation = 1; break;
    case 2: currentOrientation = 3; break;
    default: break;
  }
  // Emits only on a real change: going from 1 to a wide window in mode 0 stores 3 and emits once,
  // and further wide sizes stay silent. The value is stored first, so listeners read the new one.
  if (currentOrientation != DeviceOrientation && currentOrientation != 0) {
    DeviceOrientation = currentOrientation;
    RaiseChange();
  }
}

// The fixed modes emit even if the value is the same as before; mode 0 emits only if the shape
// test finds a change.
void PhoneScreenChange::InitScreenSetting() {
  switch (SettingMode()) {
    case 1:
      permissions.landscapeLeft = permissions.landscapeRight = false;
      permissions.portrait = permissions.portraitUpsideDown = true;
      permissions.requested = Portrait;
      DeviceOrientation = 1;
      RaiseChange();
      break;
    case 0:
      permissions.requested = AutoRotation;
      ScreenAutoRotateSetting(true);
      break;
    // Mode 2 and any value other than 0 and 1 end up as landscape.
    default:
      permissions.landscapeLeft = permissions.landscapeRight = true;
      permissions.requested = LandscapeLeft;
      permissions.portrait = permissions.portraitUpsideDown = false;
      DeviceOrientation = 3;
      RaiseChange();
      break;
  }
}

void PhoneScreenChange::ScreenAutoRotateSetting(bool all) {
  if (SettingMode() != 0) return;
  permissions.requested = AutoRotation;
  if (all) {
    permissions.portrait = permissions.portraitUpsideDown = true;
    permissions.landscapeLeft = permissions.landscapeRight = true;
    // A shape held back while rotation was frozen counts now.
    if (Instance) Instance->OnRectTransformDimensionsChange();
  } else {
    // Freezes rotation to the present shape. Unknown is 0, below LandscapeLeft (3), so it freezes
    // as portrait.
    const bool portraitNow = PlatformOrientation() < LandscapeLeft;
    permissions.portrait = permissions.portraitUpsideDown = portraitNow;
    permissions.landscapeLeft = permissions.landscapeRight = !portraitNow;
  }
}

// Unlike InitScreenSetting, modes 1 and 2 here change only the permissions, with no new
// DeviceOrientation and no event. Mode 0 can still emit through the recheck in
// ScreenAutoRotateSetting.
void PhoneScreenChange::InitAutoRotate() {
  switch (SettingMode()) {
    case 1:
      permissions.landscapeLeft = permissions.landscapeRight = false;
      permissions.portrait = permissions.portraitUpsideDown = true;
      permissions.requested = AutoRotation;
      break;
    case 2:
      permissions.landscapeLeft = permissions.landscapeRight = true;
      permissions.requested = AutoRotation;
      permissions.portrait = permissions.portraitUpsideDown = false;
      break;
    case 0:
      permissions.requested = AutoRotation;
      ScreenAutoRotateSetting(true);
      break;
    default: break;
  }
}

}  // namespace game
