#pragma once
// The screen: the window's size in pixels (or the virtual size when headless),
// its density, and the orientation that its shape implies. Resizing the window
// is turning the device.
#include "engine/core/Signal.h"
#include "engine/core/World.h"

namespace engine {

enum class Orientation { Portrait, Landscape };

class Screen : public WorldService {
 public:
  int Width() const { return width_; }
  int Height() const { return height_; }
  float Dpi() const { return dpi_; }
  void SetDpi(float dpi) { dpi_ = dpi; }
  Orientation GetOrientation() const { return height_ >= width_ ? Orientation::Portrait : Orientation::Landscape; }
  bool IsPortrait() const { return GetOrientation() == Orientation::Portrait; }
  void SetSize(int width, int height) {
    if (width == width_ && height == height_) return;
    const Orientation before = GetOrientation();
    width_ = width;
    height_ = height;
    OnResize.Emit(width, height);
    if (GetOrientation() != before) OnOrientationChanged.Emit(GetOrientation());
  }
  Signal<int, int> OnResize;
  Signal<Orientation> OnOrientationChanged;

 private:
  int width_ = 720, height_ = 1280;
  float dpi_ = 96;
};

}  // namespace engine
