/*
 * Fits an interface root to the screen by giving it a size and a scale whose product is the screen
 * size. OnEnable finds the Screen service, subscribes to its resizes and lays out at once; setters
 * go through Refresh. Apply remembers the last size, which serves when there is no Screen.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/screen/Screen.h"

namespace engine {

// The screen pointer and subscription id are not copied, so a copy makes its own in OnEnable and
// does not unsubscribe the source's.
CanvasScaler::CanvasScaler(const CanvasScaler& other)
    : Clonable<CanvasScaler>(other), reference_(other.reference_), match_(other.match_) {}

void CanvasScaler::SetReferenceResolution(Vec2 r) {
  if (r.x < 1) r.x = 1;
  if (r.y < 1) r.y = 1;
  reference_ = r;
  Refresh();
}

void CanvasScaler::SetMatchWidthOrHeight(float m) {
  match_ = Clamp01(m);
  Refresh();
}

float CanvasScaler::ComputeScale(Vec2 reference, float match, int screenWidth, int screenHeight) {
  const float w = static_cast<float>(std::max(1, screenWidth));
  const float h = static_cast<float>(std::max(1, screenHeight));
  const float logW = std::log2(w / std::max(1.f, reference.x));
  const float logH = std::log2(h / std::max(1.f, reference.y));
  const float t = Clamp01(match);
  // Blending the logarithms gives a geometric mean. For a 720 x 1280 reference on a 1440 x 1280
  // screen at match 0.5, logW is 1 and logH is 0, so the factor is 2^0.5, about 1.41.
  return std::exp2(logW + (logH - logW) * t);
}

void CanvasScaler::Apply(int screenWidth, int screenHeight) {
  lastW_ = std::max(1, screenWidth);
  lastH_ = std::max(1, screenHeight);
  scale_ = ComputeScale(reference_, match_, lastW_, lastH_);
  Node* n = GetNode();
  if (!n) return;
  n->SetSize({lastW_ / scale_, lastH_ / scale_});
  n->SetLocalScale({scale_, scale_, 1});
  n->SetRotation(0);
  const Vec3 centre{lastW_ * 0.5f, lastH_ * 0.5f, n->LocalPosition().z};
  if (n->Parent())
    n->SetWorldPosition(centre);
  else
    n->SetLocalPosition(centre);
}

void CanvasScaler::Refresh() {
  // Before the first layout lastW_ is 0, so without a screen a setter only stores its value.
  if (screen_)
    Apply(screen_->Width(), screen_->Height());
  else if (lastW_ > 0)
    Apply(lastW_, lastH_);
}

void CanvasScaler::OnEnable() {
  World* w = GetWorld();
  screen_ = w ? w->FindService<Screen>() : nullptr;
  if (screen_) {
    subscription_ = screen_->OnResize.Subscribe([this](int width, int height) { Apply(width, height); });
    Apply(screen_->Width(), screen_->Height());
  } else {
    Apply(lastW_ > 0 ? lastW_ : 720, lastH_ > 0 ? lastH_ : 1280);
  }
}

void CanvasScaler::OnDisable() {
  if (screen_ && subscription_) screen_->OnResize.Unsubscribe(subscription_);
  subscription_ = 0;
  screen_ = nullptr;
}

}  // namespace engine
