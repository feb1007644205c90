/*
 * Fills one month's tile from the trusted date and the player's won days, and hands its figures to
 * the owning year panel when chosen. Init must run before OnClick, since it sets the key, the day
 * count and the cup level that OnClick passes on. The year is that of the trusted date, so months
 * of earlier years do not appear.
 */
#include "daily/MonthItem.h"

#include "daily/DailyArt.h"
#include "daily/YearPanel.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/PlayerData.h"
#include "shell/localization/LanguageText.h"

namespace daily {

void MonthItem::Init() {
  const profile::DateTime today = TrustedNow();
  const int year = today.Year(), month = today.Month();
  // The month gets no leading zero: May 2024 gives "20245". RefreshCupInfo asks for the won days
  // under this text, so it must be set first.
  currentMonth = std::to_string(year) + std::to_string(MonthNumber);
  totalDay = profile::DateTime::DaysInMonth(year, MonthNumber);
  RefreshCupInfo();
  if (DoingDesc) DoingDesc->SetText("");
  if (MonthName) MonthName->SetText(daily::MonthTitle(MonthNumber));
  if (SelectRing) SelectRing->SetActive(false);
  engine::World* w = GetWorld();
  const bool after = MonthNumber > month;
  for (engine::Component* c : {static_cast<engine::Component*>(MonthBg), static_cast<engine::Component*>(CupIcon),
                               static_cast<engine::Component*>(DoingDesc)})
    if (c) c->GetNode()->SetActive(!after);
  if (Btn) Btn->SetInteractable(!after);
  if (after) return;
  // In May items 4 and 5 are marked as open. In January month - 1 is 0 and matches no item, so
  // only January is.
  if (MonthNumber == month || MonthNumber == month - 1) {
    if (DoingDesc) DoingDesc->SetText(shell::L("MonthPanel.DoingStatus0"));
    if (w) SetDailySprite(*w, MonthBg, "bg_month_green");
    // The current month selects itself, which fills the panel's details; RefreshCupInfo has
    // already set currentStep by now.
    if (MonthNumber == month) OnClick();
  } else {
    if (DoingDesc) DoingDesc->SetText(shell::L("MonthPanel.DoingStatus1"));
    if (w) SetDailySprite(*w, MonthBg, "bg_month_blue");
  }
}

void MonthItem::RefreshCupInfo() {
  const int g = profile::PlayerData::Instance().GetMonthDailyInfo(currentMonth);
  currentStep = TrophyLevel(g, totalDay);
  engine::World* w = GetWorld();
  if (!w) return;
  SetDailySprite(*w, CupIcon, CupSpriteName(currentStep));
  SetDailySprite(*w, ImageBg, currentStep > 0 ? "bg_cup_red" : "bg_cup_grey");
}

void MonthItem::OnClick() {
  if (YearPanel* p = owner.Get()) p->RefreshMonthInfo(MonthNumber, currentMonth, totalDay, currentStep);
}

}  // namespace daily
