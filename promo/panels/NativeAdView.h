#pragma once
// The look of a native ad inside a panel's slot: a rounded card with the
// "Ad" badge, the advertiser, the icon, the headline, the body text, the main
// picture (slots of 240 units and taller) and the call-to-action button, in
// the children NativeAdItem fills. Built once per slot, at the slot's size.
namespace engine {
class Node;
}

namespace promo {

class NativeAdItem;

// The view's NativeAdItem, building the view in `slot` on first use.
NativeAdItem* NativeAdViewIn(engine::Node* slot);

}  // namespace promo
