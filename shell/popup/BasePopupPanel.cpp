/*
 * Gives popup panels their shared life: opening from a template, coming to the front, following
 * orientation and size changes, and taking back presses. Showing runs through
 * RegisterScreenChangeAction, which hides the node, subscribes and calls
 * DeviceChangeOnOnScreenChange; that sets the canvas scale, switches the node on and calls
 * LayoutFor. Callbacks hold weak handles, so one that outlives its panel does nothing.
 */
#include "shell/popup/BasePopupPanel.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/resources/Templates.h"
#include "engine/screen/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "game/PhoneScreenChange.h"
#include "profile/AppConfig.h"
#include "shell/popup/BackKeyManager.h"

namespace shell {

namespace {
// Only ever raised, so the panel brought forward last lies on top; the first gets 101.
int g_frontOrder = 100;
}

// Values 1 and 2 count as portrait, higher ones as landscape. A device orientation of 0 is treated
// as not known: the screen's shape then gives 1 or 3, and without a screen the answer is 1.
int CurrentOrientationValue(const engine::World* world) {
  if (game::PhoneScreenChange::DeviceOrientation != 0) return game::PhoneScreenChange::DeviceOrientation;
  if (world)
    if (auto* screen = world->FindService<engine::Screen>()) return screen->IsPortrait() ? 1 : 3;
  return 1;
}

bool IsPortraitLayout(const engine::World* world) { return CurrentOrientationValue(world) <= 2; }

void BringToFront(engine::Node* panelRoot) {
  if (!panelRoot) return;
  auto* canvas = panelRoot->GetComponent<engine::Canvas>();
  if (!canvas) canvas = panelRoot->AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(++g_frontOrder);
}

engine::Node* BasePopupPanel::OpenPanel(engine::World& world, const std::string& path, engine::Node* parent) {
  if (path.empty()) return nullptr;
  auto& templates = engine::Templates::Of(world);
  if (!templates.Has(path)) {
    engine::Log::Warning("BasePopupPanel: no template " + path);
    return nullptr;
  }
  return templates.Instantiate(path, parent);
}

void BasePopupPanel::RegisterScreenChangeAction() {
  engine::Node* n = GetNode();
  if (!n) return;
  BringToFront(n);
  n->SetActive(false);
  // Asks the layout call at the end to switch the node back on, once the scaler is set. Later
  // turns find it false and leave the node's active state alone.
  showpanel = true;
  // A repeated show must not subscribe twice, or the first subscription's number would be lost and
  // could not be cancelled.
  if (!screenRegistered_) {
    screenRegistered_ = true;
    engine::Weak<BasePopupPanel> self(this);
    orientationSubscription_ = game::PhoneScreenChange::OnOrientationChange.Subscribe([self] {
      if (auto* p = self.Get()) p->DeviceChangeOnOnScreenChange();
    });
    if (auto* screen = GetWorld() ? GetWorld()->FindService<engine::Screen>() : nullptr)
      resizeSubscription_ = screen->OnResize.Subscribe([self](int, int) {
        if (auto* p = self.Get()) p->DeviceChangeOnOnScreenChange();
      });
  }
  DeviceChangeOnOnScreenChange();
}

void BasePopupPanel::CancelScreenChangeEvent() {
  if (!screenRegistered_) return;
  screenRegistered_ = false;
  game::PhoneScreenChange::OnOrientationChange.Unsubscribe(orientationSubscription_);
  if (auto* screen = GetWorld() ? GetWorld()->FindService<engine::Screen>() : nullptr)
    screen->OnResize.Unsubscribe(resizeSubscription_);
  orientationSubscription_ = resizeSubscription_ = 0;
}

void BasePopupPanel::DeviceChangeOnOnScreenChange() {
  engine::Node* n = GetNode();
  if (!n || n->IsDestroying() || IsDestroying()) return;
  if (!CanvasScaler) CanvasScaler = n->GetComponent<engine::CanvasScaler>();
  const bool portrait = IsPortraitLayout(GetWorld());
  if (CanvasScaler) {
    const engine::Vec2 ref = portrait ? profile::AppConfig::PortraitScreen : profile::AppConfig::LandscapeScreen;
    // Keep the whole reference area on screen: match the tighter side.
    float match = 0;
    // A screen wider in shape than the reference matches by height (1), otherwise by width (0).
    if (auto* screen = GetWorld() ? GetWorld()->FindService<engine::Screen>() : nullptr)
      match = static_cast<float>(screen->Width()) / std::max(1, screen->Height()) > ref.x / ref.y ? 1.f : 0.f;
    CanvasScaler->SetMatchWidthOrHeight(match);
    CanvasScaler->SetReferenceResolution(ref);
  }
  if (showpanel) n->SetActive(true);
  showpanel = false;
  LayoutFor(portrait);
}

// Shrinks the sheet to the room but does not enlarge it: the scale stays between 0.3 and 1. The
// lower limit wins even if the sheet then overflows.
void BasePopupPanel::FitSheet(float margin) {
  engine::Node* n = GetNode();
  engine::Node* fit = n ? n->Find("Fit") : nullptr;
  engine::Node* sheet = fit ? fit->Find("Sheet") : nullptr;
  if (!sheet) return;
  const engine::Vec2 room = n->Size();
  const engine::Vec2 size = sheet->Size();
  const bool portrait = IsPortraitLayout(GetWorld());
  float k = 1;
  if (size.x > 0) k = std::min(k, (room.x - 2 * margin) / size.x);
  if (size.y > 0) k = std::min(k, (room.y - kReadoutBand - 2 * margin) / size.y);
  k = std::max(0.3f, k);
  fit->SetLocalScale({k, k, 1});
  // Centred while it stays clear of the band on its side; otherwise moved
  // away from it by half the band.
  const bool clear = size.y * k <= room.y - 2 * kReadoutBand;
  fit->SetAnchoredPosition({0, clear ? 0.f : (portrait ? -kReadoutBand : kReadoutBand) * 0.5f});
}

// Portrait keeps a band free at both ends, landscape at one. The result is at least 200, even in a
// smaller room.
float BasePopupPanel::TallSheetHeight(bool portrait, float maxHeight, engine::Vec2 room) {
  return std::max(200.f, std::min(maxHeight, portrait ? room.y - 2 * kReadoutBand - 16 : room.y - kReadoutBand - 24));
}

// In a landscape room of 720, a sheet of 620 gets 26: its top is at 336, which is 24 below the
// edge at 360.
float BasePopupPanel::TallSheetY(bool portrait, float height, engine::Vec2 room) {
  // Portrait: centred, the same room above and below; landscape: 24 from the
  // top edge, so the bar's middle stays free below.
  return portrait ? 0.f : (room.y - height) * 0.5f - 24;
}

void BasePopupPanel::RegisterBackKey() { RegisterBackKey(GetNode() ? GetNode()->Name() : std::string()); }

void BasePopupPanel::RegisterBackKey(const std::string& key) {
  backKeyName = key;
  BackKeyManager* keys = BackKeyManager::Init();
  if (!keys) return;
  engine::Weak<BasePopupPanel> self(this);
  // If the panel is gone the answer is false, so the press stops at this entry.
  keys->Register(key, [self](const std::string& k) { return self ? self->OnBackKeyPressed(k) : false; }, 1);
}

void BasePopupPanel::UnRegisterBackKey() {
  if (BackKeyManager* keys = BackKeyManager::Init()) keys->UnRegister(backKeyName);
}

void BasePopupPanel::Start() {
  started_ = true;
  if (AutoShow && !shown_) Show();
}

// The first enabling is left to Start. RegisterScreenChangeAction also enables the node in the
// middle of Show, so shown_ must be set by then to keep Show from running again.
void BasePopupPanel::OnEnable() {
  if (started_ && AutoShow && !shown_) Show();
}

// An override must call this, or the subscriptions stay behind.
void BasePopupPanel::OnDestroy() { CancelScreenChangeEvent(); }

}  // namespace shell
