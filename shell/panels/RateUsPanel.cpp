/*
 * Asks the player for a rating with a sheet of five stars. DelayShow() starts the mask's fade, the
 * sheet's slide and the stars' hops together and staggers them by duration and delay. OnClick()
 * closes the sheet first whatever the answer, then opens the store page or the contact route. The
 * public flag hide marks a panel that is closing and is shared by the fade's callback and Hide().
 */
#include "shell/panels/RateUsPanel.h"

#include "engine/core/Log.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/BuildSettings.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "game/AppGameHelper.h"
#include "profile/CommonSetting.h"
#include "shell/popup/PanelOpen.h"
#include "shell/ui/PanelKit.h"
#include "shell/ui/SameTextSize.h"
#include "shell/ui/PanelStyle.h"

namespace shell {

using engine::Node;

bool RateUsPanel::ShouldOffer(bool version128WasSet, bool isRated, int launchCountForQuenby) {
  // All three conditions must hold. Counts 0, 3 and 6 pass the last one, 4 and 5 do not.
  return version128WasSet && !isRated && launchCountForQuenby % 3 == 0;
}

void RateUsPanel::DelayShow() {
  MarkShown(true);
  auto* tweens = engine::TweenManager::Of(GetNode());
  engine::Weak<RateUsPanel> self(this);
  if (UIMask) {
    UIMask->SetColor({0, 0, 0, 0});
    if (tweens)
      tweens->Fade(UIMask, 0.7058824f, 1).OnComplete([self] {
        // The key handler is registered only after the one-second fade. If Hide() ran meanwhile,
        // registering now would undo its UnRegisterKey().
        if (self && !self->hide) self->RegisterKey("RateUsPanel", [p = self.Get()] { p->Hide(); });
      });
  }
  RegisterScreenChangeAction();
  if (Panel && tweens) {
    Panel->SetAnchoredPosition({0, -999});
    tweens->MoveAnchoredY(Panel, 0, 1).SetEase(engine::Ease::OutBack).SetUpdate(true);
  }
  for (size_t i = 0; i < StarList.size(); ++i) {
    Node* star = StarList[i];
    if (!star || !tweens) continue;
    const engine::Vec3 p = star->LocalPosition();
    // Each star rises 50 units and returns to its own place. The delays are 1.2, 1.4, 1.6, 1.8 and
    // 2.0 seconds, so the first hop starts after the one-second slide, and each next one starts
    // before the last has ended.
    tweens->PathLocal(star, {{p.x, p.y + 50, p.z}, p}, 0.5f)
        .SetDelay(1.2f + 0.2f * static_cast<float>(i))
        .SetUpdate(true);
  }
}

void RateUsPanel::Hide() {
  auto* tweens = engine::TweenManager::Of(GetNode());
  // A repeated call completes the running slide and starts nothing new.
  if (hide) {
    if (tweens && Panel) tweens->Complete(Panel);
    return;
  }
  hide = true;
  MarkShown(false);
  // The mask goes at once, while the sheet still needs a second to leave.
  if (UIMask) UIMask->GetNode()->SetActive(false);
  engine::Weak<RateUsPanel> self(this);
  if (tweens && Panel) {
    tweens->Kill(Panel);
    tweens->MoveAnchoredY(Panel, -999, 1).SetEase(engine::Ease::InBack).SetUpdate(true).OnComplete([self] {
      if (self) self->DestroySelfGo();
    });
  } else {
    DestroySelfGo();
  }
  CancelScreenChangeEvent();
  UnRegisterKey("RateUsPanel");
}

void RateUsPanel::OnClick(int index) {
  // Fetched before Hide(), which may destroy the panel right away when there is nothing to slide.
  // The code below uses only this local.
  engine::World* w = GetWorld();
  Hide();
  if (index == 1) {
    auto& s = profile::CommonSetting::Instance();
    // The rating counts as given from the press on, even if the store page then fails to open.
    s.IsRated = true;
    s.SaveData();
    auto* app = w->FindService<engine::AppInfo>();
    auto* settings = w->FindService<engine::BuildSettings>();
    const std::string page = settings ? settings->Get(engine::BuildSettings::kStorePage) : std::string();
    if (!app || page.empty()) engine::Log::Warning("RateUsPanel: no store page in the settings (StorePage)");
    else if (!app->OpenUrl(page)) engine::Log::Warning("RateUsPanel: the store page was not opened: " + page);
  } else if (index == 2) {
    game::AppGameHelper::ContactUs(*w);
  }
}

void RateUsPanel::OnDestroy() {
  UnRegisterKey("RateUsPanel");
  BasePopupPanel::OnDestroy();
}

engine::Node* RateUsPanel::BuildTemplate(engine::World& world, engine::Node*) {
  if (engine::Node* open = ExistingSingleton<RateUsPanel>()) return open;
  Node* root = kit::PanelRoot(world, "RateUsPanel", 0.7058824f);
  auto* panel = root->AddComponent<RateUsPanel>();
  panel->UIMask = root->Find("UIMask")->GetComponent<engine::Image>();
  Node* sheet = kit::Sheet(kit::Fit(root), {620, 620});
  panel->Panel = sheet;
  kit::Title(sheet, "Rate.Title", 64);
  kit::Label(sheet, "DescText", {0, 150}, {540, 100}, style::BodySize, style::InkSoft, "Rate.Desc", "",
             engine::TextAnchor::MiddleCenter, true);
  Node* stars = sheet->CreateChild("StarList");
  stars->SetAnchoredPosition({0, 30});
  for (int i = 0; i < 5; ++i) {
    engine::Text* star = kit::Label(stars, "Star" + std::to_string(i), {(i - 2) * 96.f, 0}, {90, 90}, 72, style::Gold,
                                    "", "\xE2\x98\x85");
    // The order of this list is the order of the hops, from x -192 on the left to 192 on the
    // right.
    panel->StarList.push_back(star->GetNode());
  }
  kit::Button(panel, sheet, "BtnRate", {0, -90}, {440, style::ButtonHeight}, ButtonKind::Primary, "Rate.Rate", 1);
  Node* feedback = kit::Button(panel, sheet, "BtnFeedback", {-135, -200}, {250, 80}, ButtonKind::Secondary, "Rate.Feedback", 2);
  Node* later = kit::Button(panel, sheet, "BtnLater", {135, -200}, {250, 80}, ButtonKind::Secondary, "Rate.Later", 0);
  SameTextSize::Attach(sheet, {feedback, later});
  return root;
}

}  // namespace shell
