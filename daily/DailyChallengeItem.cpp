/*
 * Draws one calendar cell from two facts, whether its day is playable and how it was won, and
 * passes taps on to the panel. Init sets the look and drops any selection; UserSelect and
 * UserUnSelect then change only the background colour, using the state Init stored. The panel
 * keeps the selection to one cell.
 */
#include "daily/DailyChallengeItem.h"

#include "daily/DailyChallengePanel.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/AppConfig.h"
#include "profile/PlayerData.h"

namespace daily {

namespace {
// A day that cannot be played yet: its number in dark green, alpha 180 of 255.
constexpr engine::Color kNotReachText{43 / 255.f, 69 / 255.f, 39 / 255.f, 180 / 255.f};
}  // namespace

// Reads the stored result for this cell's day in the month the panel shows. If the panel is gone
// the day counts as not won.
void DailyChallengeItem::Init(bool reachtime) {
  int state = 0;
  if (DailyChallengePanel* p = owner.Get())
    state = profile::PlayerData::Instance().GetDayDailyInfo(
        profile::DateTime::FromParts(p->ReferDateTime.Year(), p->ReferDateTime.Month(), DateNumber));
  Init(reachtime, state);
}

void DailyChallengeItem::Init(bool reachtime, int complete) {
  using profile::AppConfig;
  reachTime = reachtime;
  // A day that can't be played never keeps a win state, whatever the caller passes.
  completeStatus = reachtime ? complete : 0;
  SelectItem = false;
  if (Btn) Btn->SetInteractable(reachtime);
  // Number and both icons are hidden first, so a cell reused for another month keeps nothing of
  // its old look; the branches below switch on just one of them.
  if (NumberTextGo) NumberTextGo->SetActive(false);
  if (NumberBg) NumberBg->SetColor(AppConfig::DailyChallengeCompleteNotClickColor);
  if (CompleteIcon1) CompleteIcon1->SetActive(false);
  if (CompleteIcon2) CompleteIcon2->SetActive(false);
  if (DateText) DateText->SetColor({1, 1, 1, 1});
  if (reachtime) {
    if (complete == 2) {
      if (CompleteIcon2) CompleteIcon2->SetActive(true);
    } else if (complete == 1) {
      if (CompleteIcon1) CompleteIcon1->SetActive(true);
    } else {
      if (NumberBg) NumberBg->SetColor(AppConfig::DailyChallengeNotCompleteColor);
      if (NumberTextGo) NumberTextGo->SetActive(true);
    }
  } else {
    if (NumberTextGo) NumberTextGo->SetActive(true);
    if (DateText) DateText->SetColor(kNotReachText);
    if (NumberBg) NumberBg->SetColor(profile::AppConfig::Color1Alpha0);
  }
}

void DailyChallengeItem::UserSelect() {
  SelectItem = true;
  if (NumberBg)
    NumberBg->SetColor(completeStatus != 0 ? profile::AppConfig::DailyChallengeCompleteClickColor
                                           : profile::AppConfig::DailyChallengeReachClickColor);
}

void DailyChallengeItem::UserUnSelect() {
  SelectItem = false;
  if (!NumberBg) return;
  if (!reachTime) NumberBg->SetColor(profile::AppConfig::DailyChallengeNotReachColor);
  else if (completeStatus != 0) NumberBg->SetColor(profile::AppConfig::DailyChallengeCompleteNotClickColor);
  else NumberBg->SetColor(profile::AppConfig::DailyChallengeNotCompleteColor);
}

// The cell does not select itself: RefreshDayInfo clears the old selection, then calls UserSelect
// on the matching cell.
void DailyChallengeItem::OnClick() {
  if (DailyChallengePanel* p = owner.Get()) {
    p->PlayBtnClick();
    p->RefreshDayInfo(DateNumber);
  }
}

}  // namespace daily
