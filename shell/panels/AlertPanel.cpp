/*
 * Shows a message with one button on a panel that is built once and reused. Show with a status
 * picks the text and the button caption, then hands over to Show with a string, which opens the
 * panel and registers its key. The button and the back key both end in OnClick, which hides the
 * panel and, after a failed network check, starts a new time sync.
 */
#include "shell/panels/AlertPanel.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "shell/TimeCalls.h"
#include "shell/localization/LanguageText.h"
#include "shell/popup/BackKeyManager.h"
#include "shell/popup/PanelOpen.h"
#include "shell/ui/PanelKit.h"
#include "shell/ui/PanelStyle.h"

namespace shell {

// Two statuses have keys that differ from their names: DailyNetFail gives
// "Alert.DailyNetFailAlert", while NoVideoAlert simply becomes "Alert.NoVideoAlert".
std::string AlertTextKey(AlertStatus status) {
  switch (status) {
    case AlertStatus::DailyNetFail: return "Alert.DailyNetFailAlert";
    case AlertStatus::DailyDataError: return "Alert.DailyDataErrorAlert";
    default: return std::string("Alert.") + AlertStatusName(status);
  }
}

const char* AlertStatusName(AlertStatus status) {
  switch (status) {
    case AlertStatus::VegasAlert: return "VegasAlert";
    case AlertStatus::DailyNetFail: return "DailyNetFail";
    case AlertStatus::DailyDataError: return "DailyDataError";
    case AlertStatus::EmptyDealCard: return "EmptyDealCard";
    case AlertStatus::ChangePlayMode: return "ChangePlayMode";
    case AlertStatus::DailyNetCheckTimeAlert: return "DailyNetCheckTimeAlert";
    case AlertStatus::NoVideoAlert: return "NoVideoAlert";
  }
  // Reached only by a value outside the listed statuses.
  return "Unknown";
}

void AlertPanel::Awake() { instance_ = this; }

void AlertPanel::OnDestroy() {
  UnRegisterKey("AlertPanel");
  BasePopupPanel::OnDestroy();
}

AlertPanel* AlertPanel::Instance(engine::World& world) {
  if (!instance_) {
    OpenPanel(world, kPath);
    // Awake fills instance_, so it is read again after opening; it stays null if no panel was
    // made.
    if (AlertPanel* p = instance_.Get()) {
      p->AutoShow = false;
      p->GetNode()->SetActive(false);
    }
  }
  return instance_.Get();
}

void AlertPanel::Show(AlertStatus status) {
  if (BtnOkText) BtnOkText->SetText(L("UI.OK", "OK"));
  // The panel is reused, so the caption and the retry flag of the previous alert are reset before
  // this status is applied.
  needTimeTry = false;
  if (status == AlertStatus::DailyNetFail) {
    needTimeTry = true;
    if (BtnOkText) BtnOkText->SetText(L("UI.TryAgain", "Try again"));
  }
  Show(L(AlertTextKey(status), AlertTextKey(status)));
}

void AlertPanel::Show(const std::string& text) {
  if (TitleText) TitleText->SetText(text);
  // Read before MarkShown changes the state: a new text on an open panel replaces the old one
  // without replaying the pop from 0.85 to full size.
  const bool wasOpen = IsShown() && GetNode()->ActiveSelf();
  MarkShown(true);
  RegisterKey("AlertPanel", [this] { OnClick(0); });
  RegisterScreenChangeAction();
  if (!wasOpen)
    if (engine::Node* sheet = GetNode()->Find("Fit/Sheet"))
      if (auto* tweens = engine::TweenManager::Of(sheet)) {
        sheet->SetLocalScale({0.85f, 0.85f, 1});
        tweens->Scale(sheet, 1.f, 0.25f).SetEase(engine::Ease::OutBack).SetUpdate(true);
      }
}

void AlertPanel::Hide() {
  MarkShown(false);
  GetNode()->SetActive(false);
  UnRegisterKey("AlertPanel");
  CancelScreenChangeEvent();
}

void AlertPanel::OnClick(int) {
  Hide();
  if (needTimeTry) {
    // Cleared before the call, so one click starts one sync and a flag set again during it is
    // kept.
    needTimeTry = false;
    TimeCalls::StartTimeSync();
  }
}

bool AlertPanel::OnBackKeyPressed(const std::string&) {
  OnClick(0);
  return false;
}

engine::Node* AlertPanel::BuildTemplate(engine::World& world, engine::Node*) {
  if (engine::Node* open = ExistingSingleton<AlertPanel>()) return open;
  engine::Node* root = kit::PanelRoot(world, "AlertPanel");
  auto* panel = root->AddComponent<AlertPanel>();
  engine::Node* sheet = kit::Sheet(kit::Fit(root), {600, 440});
  kit::Title(sheet, "Alert.Title");
  panel->TitleText = kit::Label(sheet, "TitleText", {0, 20}, {520, 200}, style::BodySize, style::Ink, "", "",
                                engine::TextAnchor::MiddleCenter, true);
  engine::Node* ok = kit::Button(panel, sheet, "BtnOk", {0, -150}, {320, style::ButtonHeight}, ButtonKind::Primary,
                                 "", 0, "OK");
  panel->BtnOkText = ok->Find("Text")->GetComponent<engine::Text>();
  return root;
}

}  // namespace shell
