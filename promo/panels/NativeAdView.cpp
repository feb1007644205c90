/*
 * Lays out a native ad card inside a panel slot and returns the component that drives it. The
 * parts are sized from the slot's size at the moment of building and are not laid out again later.
 * A NativeAdItem on the slot marks it as built, so further calls reuse the same children. The
 * optional parts start inactive, while the card and its badge are visible as soon as the slot is.
 */
#include "promo/panels/NativeAdView.h"

#include <algorithm>
#include <string>

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "promo/ads/NativeAdItem.h"
#include "shell/localization/LanguageText.h"
#include "shell/ui/PanelKit.h"
#include "shell/ui/PanelStyle.h"

namespace promo {

namespace style = shell::style;
using engine::Node;
using engine::Vec2;

namespace {

// A child anchored at the slot's upper-left corner, placed by its own upper-left corner.
Node* Corner(Node* parent, const std::string& name, Vec2 topLeft, Vec2 size) {
  Node* n = parent->CreateChild(name);
  n->SetAnchors({0, 1}, {0, 1});
  n->SetPivot({0, 1});
  n->SetSize(size);
  // Callers measure y downwards from the top edge while anchored positions grow upwards, hence the
  // minus.
  n->SetAnchoredPosition({topLeft.x, -topLeft.y});
  return n;
}

engine::Text* Words(Node* n, int size, engine::Color color, bool wrap, engine::TextAnchor align) {
  auto* t = n->AddComponent<engine::Text>();
  t->SetFont(style::Font);
  t->SetFontSize(size);
  t->SetColor(color);
  t->SetAlignment(align);
  t->SetWrap(wrap);
  // Best fit shrinks long text to three quarters of the size but not under 14: size 24 may go down
  // to 18, size 18 stops at 14.
  t->SetBestFit(true, std::max(14, size * 3 / 4), size);
  t->SetRaycastTarget(false);
  return t;
}

void Build(Node* slot) {
  const Vec2 s = slot->Size();
  shell::kit::Box(slot, "Card", {0, 0}, s, style::Divider)->SetRaycastTarget(true);
  const float pad = 16;
  float top = pad;
  // A slot of 600 x 300 is tall: the picture takes 126, top moves to 152 and rest is 132, so the
  // icon gets its full 72.
  const bool tall = s.y >= 240;
  if (tall) {
    const float h = s.y * 0.42f;
    Node* main = Corner(slot, "MainImage", {pad, top}, {s.x - 2 * pad, h});
    main->AddComponent<engine::Image>()->SetPreserveAspect(true);
    main->SetActive(false);
    top += h + 10;
  }
  const float rest = s.y - top - pad;
  const float iconSize = std::min(72.f, rest * 0.8f);
  Node* icon = Corner(slot, "Icon", {pad, top}, {iconSize, iconSize});
  icon->AddComponent<engine::Image>()->SetPreserveAspect(true);
  icon->SetActive(false);
  const float textX = pad + iconSize + 14;
  const float ctaW = 170;
  // Keeps the button's width and two pads free on the right, so the text ends 16 short of the
  // button and clear of the badge.
  const float textW = s.x - textX - ctaW - 2 * pad;
  Node* badge = Corner(slot, "AdBadge", {s.x - pad - 64, top}, {64, 28});
  shell::kit::Box(badge, "Back", {0, 0}, {64, 28}, style::Gold);
  Node* badgeText = badge->CreateChild("Text");
  badgeText->FillParent();
  Words(badgeText, 18, style::Ink, false, engine::TextAnchor::MiddleCenter);
  badgeText->AddComponent<shell::LanguageText>("UI", "NativeAd.Badge");
  const float lineH = std::min(36.f, rest * 0.34f);
  Node* headline = Corner(slot, "Headline", {textX, top}, {textW, lineH});
  headline->CreateChild("Text")->FillParent();
  Words(headline->Find("Text"), style::BodySize, style::Ink, false, engine::TextAnchor::MiddleLeft);
  headline->AddComponent<engine::Image>()->SetColor({1, 1, 1, 0});
  Node* advertiser = Corner(slot, "Advertiser", {textX, top + lineH}, {textW, 24});
  advertiser->CreateChild("Text")->FillParent();
  Words(advertiser->Find("Text"), 18, style::InkSoft, false, engine::TextAnchor::MiddleLeft);
  advertiser->AddComponent<engine::Image>()->SetColor({1, 1, 1, 0});
  const float bodyTop = top + lineH + 24;
  // Takes what remains above the bottom padding, but at least 30 units on a low slot.
  Node* body = Corner(slot, "Body", {textX, bodyTop}, {textW, std::max(30.f, s.y - bodyTop - pad)});
  body->CreateChild("Text")->FillParent();
  Words(body->Find("Text"), style::SmallSize, style::InkSoft, true, engine::TextAnchor::UpperLeft);
  body->AddComponent<engine::Image>()->SetColor({1, 1, 1, 0});
  const float ctaH = std::min(64.f, rest - 8);
  Node* cta = Corner(slot, "CallToAction", {s.x - pad - ctaW, s.y - pad - ctaH}, {ctaW, ctaH});
  shell::kit::Box(cta, "Back", {0, 0}, {ctaW, ctaH}, style::Primary)->SetRaycastTarget(false);
  cta->AddComponent<engine::Image>()->SetColor({1, 1, 1, 0});
  Node* ctaText = cta->CreateChild("Text");
  ctaText->FillParent();
  Words(ctaText, style::ButtonTextSize, style::PrimaryText, false, engine::TextAnchor::MiddleCenter);
  // Each part shows only when the loaded ad has it.
  for (const char* part : {"Headline", "Advertiser", "Body", "CallToAction"}) slot->Find(part)->SetActive(false);
}

}  // namespace

NativeAdItem* NativeAdViewIn(Node* slot) {
  if (!slot) return nullptr;
  if (auto* item = slot->GetComponent<NativeAdItem>()) return item;
  // The children exist before the component is added, so a slot with a NativeAdItem has its parts
  // too.
  Build(slot);
  return slot->AddComponent<NativeAdItem>();
}

}  // namespace promo
