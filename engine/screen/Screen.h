#pragma once
// The screen: the window's size in pixels (or the virtual size when headless),
// its density, and the orientation that its shape implies. Resizing the window
// is turning the device.
#include "engine/core/Signal.h"
#include "engine/core/World.h"

namespace engine {

enum class Orientation { Portrait, Landscape };

// The platform's orientation values, as a phone reports and requests them.
enum class ScreenOrientation {
  Unknown = 0,
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 3,
  LandscapeRight = 4,
  AutoRotation = 5,
};

class Screen : public WorldService {
 public:
  int Width() const { return width_; }
  int Height() const { return height_; }
  float Dpi() const { return dpi_; }
  void SetDpi(float dpi) { dpi_ = dpi; }
  Orientation GetOrientation() const { return height_ >= width_ ? Orientation::Portrait : Orientation::Landscape; }
  bool IsPortrait() const { return GetOrientation() == Orientation::Portrait; }
  // The orientation the way a phone reports it: a desktop window is never upside
  // down, so this is Portrait or LandscapeLeft by the window's shape.
  ScreenOrientation CurrentOrientation() const {
    return IsPortrait() ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
  }
  void SetSize(int width, int height) {
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    if (width == width_ && height == height_) return;
    const Orientation before = GetOrientation();
    width_ = width;
    height_ = height;
    OnResize.Emit(width, height);
    if (GetOrientation() != before) OnOrientationChanged.Emit(GetOrientation());
  }
  Signal<int, int> OnResize;
  Signal<Orientation> OnOrientationChanged;

  // Rotation requests and permissions. A desktop window is turned by resizing it,
  // so these are recorded for the game to read back; the window does not follow.
  ScreenOrientation RequestedOrientation() const { return requested_; }
  void SetRequestedOrientation(ScreenOrientation o) { requested_ = o; }
  bool AutorotateToPortrait() const { return autoPortrait_; }
  bool AutorotateToPortraitUpsideDown() const { return autoPortraitUpsideDown_; }
  bool AutorotateToLandscapeLeft() const { return autoLandscapeLeft_; }
  bool AutorotateToLandscapeRight() const { return autoLandscapeRight_; }
  void SetAutorotateToPortrait(bool on) { autoPortrait_ = on; }
  void SetAutorotateToPortraitUpsideDown(bool on) { autoPortraitUpsideDown_ = on; }
  void SetAutorotateToLandscapeLeft(bool on) { autoLandscapeLeft_ = on; }
  void SetAutorotateToLandscapeRight(bool on) { autoLandscapeRight_ = on; }

 private:
  int width_ = 720, height_ = 1280;
  float dpi_ = 96;
  ScreenOrientation requested_ = ScreenOrientation::AutoRotation;
  bool autoPortrait_ = true, autoPortraitUpsideDown_ = true;
  bool autoLandscapeLeft_ = true, autoLandscapeRight_ = true;
};

}  // namespace engine
