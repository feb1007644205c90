/*
 * Builds the visible part of simulated ads from engine nodes: a banner strip, and a full-screen
 * overlay with a countdown and one button. The overlay's owner advances its clock through Update,
 * which grants a video's reward once. PressButton, called by the on-screen button or by the owner,
 * closes it and reports whether the reward was earned. The canvases are kept across scene loads,
 * so they must be removed explicitly: the overlay removes its own, while the banner is left to the
 * caller.
 */
#include "promo/ads/SimulatedAdScreen.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/screen/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace promo {

using engine::Color;
using engine::Node;
using engine::Vec2;

namespace {

// Above every panel: banners under full-screen ads, both above the game.
constexpr int kBannerOrder = 20000;
constexpr int kOverlayOrder = 30000;
const Color kAdInk = Color::Rgb255(40, 40, 40);
const Color kAdPaper = Color::Rgb255(255, 236, 150);
const Color kAdAccent = Color::Rgb255(230, 120, 20);

Node* AdCanvas(engine::World& world, const std::string& name, int order) {
  Node* root = world.CreateNode(name);
  world.DontDestroyOnLoad(root);
  auto* scaler = root->AddComponent<engine::CanvasScaler>();
  // The orientation is read once, when the canvas is made; without a screen service it counts as
  // portrait.
  bool portrait = true;
  if (auto* screen = world.FindService<engine::Screen>()) portrait = screen->IsPortrait();
  scaler->SetReferenceResolution(portrait ? Vec2{720, 1280} : Vec2{1280, 720});
  root->AddComponent<engine::Canvas>()->SetSortingOrder(order);
  return root;
}

engine::Text* Label(Node* parent, const std::string& name, Vec2 pos, Vec2 size, int fontSize, Color color,
                    const std::string& text) {
  Node* n = parent->CreateChild(name);
  n->SetSize(size);
  n->SetAnchoredPosition(pos);
  auto* t = n->AddComponent<engine::Text>(text);
  t->SetFontSize(fontSize);
  t->SetColor(color);
  t->SetAlignment(engine::TextAnchor::MiddleCenter);
  // Labels let touches through, so a press on the button's caption reaches the button.
  t->SetRaycastTarget(false);
  return t;
}

}  // namespace

engine::Node* MakeSimulatedBanner(engine::World& world, AdPosition position) {
  Node* root = AdCanvas(world, "SimulatedBannerAd", kBannerOrder);
  Node* strip = root->CreateChild("Banner");
  const bool top = position == AdPosition::Top;
  // The anchors span the full width at one edge, so a size delta of 0 means as wide as the parent,
  // and 100 is the height. The pivot on the same edge makes the strip grow inwards: at the bottom
  // it covers 0 to 100.
  strip->SetAnchors({0, top ? 1.f : 0.f}, {1, top ? 1.f : 0.f});
  strip->SetPivot({0.5f, top ? 1.f : 0.f});
  strip->SetSizeDelta({0, 100});
  strip->SetAnchoredPosition({0, 0});
  strip->AddComponent<engine::Image>()->SetColor(kAdPaper);
  Node* tag = strip->CreateChild("Tag");
  tag->SetAnchors({0, 0.5f}, {0, 0.5f});
  tag->SetSize({70, 34});
  tag->SetAnchoredPosition({50, 0});
  tag->AddComponent<engine::Image>()->SetColor(kAdAccent);
  Label(tag, "TagText", {0, 0}, {70, 34}, 20, Color::White(), "AD");
  Label(strip, "Caption", {40, 0}, {580, 80}, 22, kAdInk, "Simulated banner ad - no real ad service");
  return root;
}

SimulatedOverlay::SimulatedOverlay(engine::World& world, Kind kind, std::function<void(bool)> onClose,
                                   std::function<void()> onReward)
    : kind_(kind), onClose_(std::move(onClose)), onReward_(std::move(onReward)) {
  const bool video = kind_ == Kind::Video;
  Node* root = AdCanvas(world, video ? "SimulatedRewardedAd" : "SimulatedInterstitialAd", kOverlayOrder);
  root_ = root;
  Node* shade = root->CreateChild("Shade");
  shade->FillParent();
  shade->AddComponent<engine::Image>()->SetColor({0.05f, 0.05f, 0.08f, 0.94f});  // swallows touches
  Node* card = root->CreateChild("Card");
  card->SetSize({600, 520});
  card->AddComponent<engine::Image>()->SetColor(kAdPaper);
  Label(card, "Kind", {0, 200}, {580, 60}, 28, kAdAccent, video ? "SIMULATED REWARDED VIDEO" : "SIMULATED INTERSTITIAL");
  Label(card, "Note", {0, 110}, {560, 90}, 24, kAdInk,
        video ? "A stand-in for a rewarded video.\nWatch to the end for the reward."
              : "A stand-in for a full-screen ad.\nNo real ad service is used.");
  countdown_ = Label(card, "Countdown", {0, 0}, {560, 90}, 56, kAdInk, "");
  Node* button = card->CreateChild("Button");
  button->SetSize({320, 90});
  button->SetAnchoredPosition({0, -170});
  auto* img = button->AddComponent<engine::Image>();
  img->SetColor(kAdAccent);
  auto* b = button->AddComponent<engine::Button>();
  std::weak_ptr<bool> alive = alive_;
  // The handler is kept by the button and not by the overlay, so it tests the token before it uses
  // this.
  b->OnClick.Subscribe([this, alive] {
    if (!alive.expired()) PressButton();
  });
  buttonText_ = Label(button, "ButtonText", {0, 0}, {320, 90}, 30, Color::White(), "");
  Refresh();
}

SimulatedOverlay::~SimulatedOverlay() {
  // The handle is weak because PressButton or the world may have destroyed the node already.
  if (Node* n = root_.Get()) n->Destroy();
}

// A video can be left at any time, at the price of the reward; an interstitial has to run out its
// countdown first.
bool SimulatedOverlay::CanClose() const { return kind_ == Kind::Video || elapsed_ >= kSeconds; }

void SimulatedOverlay::Update(float unscaledDt) {
  if (closed_) return;
  elapsed_ += unscaledDt;
  if (kind_ == Kind::Video && !rewarded_ && elapsed_ >= kSeconds) {
    // Set before the handler runs, so that the reward is given once. The video then stays open
    // until the button is pressed.
    rewarded_ = true;
    std::weak_ptr<bool> alive = alive_;
    if (onReward_) onReward_();
    // The reward handler may have destroyed this overlay, and then no member may be touched.
    if (alive.expired()) return;
  }
  Refresh();
}

void SimulatedOverlay::PressButton() {
  if (closed_ || !CanClose()) return;
  // Set before the handler runs, so a second press does nothing and Update stops.
  closed_ = true;
  if (Node* n = root_.Get()) n->Destroy();
  auto close = onClose_;  // may destroy this overlay
  // An interstitial always passes false, since only a video sets rewarded_.
  if (close) close(rewarded_);
}

void SimulatedOverlay::Refresh() {
  // Rounded up, so 2.3 seconds left shows 3, and 0 appears only when the full time has passed,
  // which is also when CanClose lets an interstitial go.
  const int left = static_cast<int>(std::ceil(kSeconds - elapsed_));
  if (auto* t = countdown_.Get()) t->SetText(left > 0 ? std::to_string(left) : (kind_ == Kind::Video ? "Reward earned" : ""));
  if (auto* t = buttonText_.Get()) {
    // The interstitial's button follows the countdown, while the video's follows rewarded_; Update
    // sets that before it calls Refresh, so both texts change in the same frame.
    if (kind_ == Kind::Interstitial) t->SetText(left > 0 ? "Close in " + std::to_string(left) : "Close");
    else t->SetText(rewarded_ ? "Close" : "Skip (no reward)");
  }
}

}  // namespace promo
