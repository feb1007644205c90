/*
 * Shows the year's months as tiles, in one list for portrait and one for landscape, with the
 * details of the chosen month. Show initialises both lists, and the current month's item calls
 * back into RefreshMonthInfo on the way, so the details are filled without a click. Texts, cups
 * and rings of both layouts are updated together, so a change of layout needs no new selection.
 */
#include "daily/YearPanel.h"

#include "daily/DailyArt.h"
#include "daily/MonthItem.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/AppGameHelper.h"
#include "profile/PlayerData.h"
#include "shell/localization/LanguageText.h"

namespace daily {

using engine::Node;

void YearPanel::Awake() { instance_ = engine::Weak<YearPanel>(this); }

void YearPanel::OnDestroy() {
  // Repeated from Hide for a panel destroyed without it, since the registered handler holds a
  // plain this.
  UnRegisterKey("YearPanel");
  if (instance_.Get() == this) instance_ = {};
  BasePopupPanel::OnDestroy();
}

void YearPanel::Show() {
  MarkShown(true);
  const std::string title = shell::L("MonthPanel.Title");
  for (engine::Text* t : {TitleText, TitleTextForLandscape})
    if (t) t->SetText(title);
  const int a = TrustedNow().Month();
  auto place = [a](std::vector<MonthItem*>& list, engine::Vec2 first, int perRow, float dx) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      MonthItem* item = list[i];
      item->Init();
      // The lists must run from January to December: the month comes from the position here, but
      // Init uses MonthNumber.
      const int month = static_cast<int>(i) + 1;
      if (month > a) continue;
      // The newest month comes first. In May, item 4 has k 0 and stands at first; January has k 4,
      // which with three per row is column 1 of row 1, at first.x + 210 and first.y - 190. Later
      // months keep their template positions.
      const int k = a - 1 - static_cast<int>(i);
      item->GetNode()->SetAnchoredPosition({first.x + dx * static_cast<float>(k % perRow), first.y - 190.f * static_cast<float>(k / perRow)});
    }
  };
  place(MonthItemList, firstPos, 3, 210);
  place(LandscapeMonthItemList, landscapeFirstPos, 4, 190);
  RegisterKey("YearPanel", [this] { Hide(); });
  RegisterScreenChangeAction();
  if (Node* sheet = GetNode()->Find("Fit/Sheet"))
    if (auto* tweens = engine::TweenManager::Of(sheet)) {
      sheet->SetLocalScale({0.9f, 0.9f, 1});
      tweens->Scale(sheet, 1.f, 0.25f).SetEase(engine::Ease::OutBack).SetUpdate(true);
    }
}

void YearPanel::RefreshMonthInfo(int month, const std::string& key, int totalDay, int monthCup) {
  selected_ = month;
  const std::string title = daily::MonthTitle(month);
  for (engine::Text* t : {MonthTitle, MonthTitleForLandscape})
    if (t) t->SetText(title);
  const int g = profile::PlayerData::Instance().GetMonthDailyInfo(key);
  std::string desc;
  // A full month has no next cup to name, so monthCup + 1 is looked up only while won days are
  // missing.
  if (g >= totalDay) {
    desc = shell::L("MonthPanel.CupFinish");
  } else {
    const int r = DaysToNextCup(g, totalDay);
    const std::string next = shell::LF("MonthPanel.CupNotFinish1", {std::to_string(r), CupName(monthCup + 1)});
    desc = shell::LF("MonthPanel.CupNotFinish0", {std::to_string(g), std::to_string(totalDay), next});
  }
  for (engine::Text* t : {DescText, DescTextForLandscape})
    if (t) t->SetText(desc);
  if (engine::World* w = GetWorld())
    for (engine::Image* cup : {CurrentCup, CurrentCupForLandscape}) SetDailySprite(*w, cup, CupSpriteName(monthCup));
  for (auto* list : {&MonthItemList, &LandscapeMonthItemList})
    for (MonthItem* item : *list)
      if (item->SelectRing) item->SelectRing->SetActive(item->MonthNumber == month);
}

void YearPanel::OnClick(int index) {
  if (index >= kMonthButton + 1 && index <= kMonthButton + 12) {
    const int month = index - kMonthButton;
    // A month has an item in each list; using the list of the current layout avoids refreshing the
    // details twice.
    const auto& list = shell::IsPortraitLayout(GetWorld()) ? MonthItemList : LandscapeMonthItemList;
    for (MonthItem* item : list)
      if (item->MonthNumber == month) item->OnClick();
    return;
  }
  Hide();
}

void YearPanel::Hide() {
  // The key handler and a button can both lead here; only the first call closes the panel.
  if (hidden_) return;
  hidden_ = true;
  MarkShown(false);
  UnRegisterKey("YearPanel");
  CancelScreenChangeEvent();
  if (GetNode()) GetNode()->SetActive(false);
  DestroySelfGo();
}

}  // namespace daily
