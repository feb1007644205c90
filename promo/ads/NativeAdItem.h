#pragma once
// A panel's native-ad view. Show() fills the view's parts from the loaded
// native ad (children "AdChoices", "Advertiser", "MainImage", "Icon",
// "Headline", "Body", "CallToAction", each shown only when the ad has it and
// made clickable for the ad) and reports success; without an ad it asks for
// one (unless one is on its way), reports failure and hides the view. Hiding
// the view asks for a new ad.
#include <functional>

#include "engine/core/Component.h"
#include "promo/ads/AdType.h"

namespace promo {

class NativeAdItem : public engine::Clonable<NativeAdItem> {
 public:
  NativeRequestType Placement = NativeRequestType::Menu;
  // The panel's handlers: (type, placement); the type passed is always 1.
  std::function<void(NativeType, NativeRequestType)> NativeSuccessed;
  std::function<void(NativeType, NativeRequestType)> NativeFailed;

  // True when an ad was shown.
  bool Show();
  void Hide();
};

}  // namespace promo
