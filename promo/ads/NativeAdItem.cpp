/*
 * Copies the manager's current native ad into a panel's nodes and tells the panel how it went. The
 * ad stays owned by NativeAdManager: Show borrows it for the length of the call, and the click
 * handlers keep only weak references. Hide has the manager replace the ad, so the next Show
 * succeeds only if the new one has loaded by then.
 */
#include "promo/ads/NativeAdItem.h"

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "promo/ads/NativeAdManager.h"

namespace promo {

namespace {

void Clickable(engine::Node* n, Ad* ad) {
  auto* b = n->GetComponent<engine::Button>();
  if (!b) b = n->AddComponent<engine::Button>();
  // The manager may drop the ad while the button lives on; a weak reference turns a later click
  // into nothing.
  std::weak_ptr<Ad> weak = ad->weak_from_this();
  // Show fills the same nodes again and again, so without clearing, one click would be recorded
  // several times. This also removes handlers that others put on the button.
  b->OnClick.Clear();
  b->OnClick.Subscribe([weak] {
    if (auto a = weak.lock()) a->RecordClick();
  });
}

void FillText(engine::Node* view, const char* name, const std::string& text, Ad* ad) {
  engine::Node* n = view->Find(name);
  if (!n) return;
  n->SetActive(!text.empty());
  if (text.empty()) return;
  if (auto* t = n->GetComponentInChildren<engine::Text>(true)) t->SetText(text);
  Clickable(n, ad);
}

void FillPicture(engine::Node* view, const char* name, const engine::SpritePtr& sprite, Ad* ad) {
  engine::Node* n = view->Find(name);
  if (!n) return;
  n->SetActive(sprite != nullptr);
  if (!sprite) return;
  if (auto* img = n->GetComponent<engine::Image>()) img->SetSprite(sprite);
  Clickable(n, ad);
}

}  // namespace

bool NativeAdItem::Show() {
  engine::Node* view = GetNode();
  NativeAdManager* manager = NativeAdManager::Instance();
  Ad* ad = manager ? manager->LoadedAd() : nullptr;
  if (!ad) {
    // AskForAd leaves a load in progress alone, so repeated failed calls to Show do not restart
    // it.
    if (manager) manager->AskForAd();
    if (NativeFailed) NativeFailed(NativeType::Network1, Placement);
    if (view) view->SetActive(false);
    return false;
  }
  // LoadedAd returns an ad only while Native() is not null, so this can be dereferenced.
  const NativeAdContent& c = *ad->Native();
  if (view) {
    view->SetActive(true);
    FillPicture(view, "AdChoices", c.adChoices, ad);
    FillText(view, "Advertiser", c.advertiser, ad);
    FillPicture(view, "MainImage", c.image, ad);
    FillPicture(view, "Icon", c.icon, ad);
    FillText(view, "Headline", c.headline, ad);
    FillText(view, "Body", c.body, ad);
    FillText(view, "CallToAction", c.callToAction, ad);
  }
  if (NativeSuccessed) NativeSuccessed(NativeType::Network1, Placement);
  return true;
}

void NativeAdItem::Hide() {
  if (engine::Node* view = GetNode()) view->SetActive(false);
  // Unlike AskForAd, this drops the current ad even if it was loaded but not shown, or is still
  // loading.
  if (NativeAdManager* manager = NativeAdManager::Instance()) manager->RequestNativeAd();
}

}  // namespace promo
