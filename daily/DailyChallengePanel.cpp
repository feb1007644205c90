/*
 * Lays out one month of day cells, tracks the chosen day and starts its deal. Show and Show_2 open
 * a month through InitCalendar, which places the cells and ends in RefreshDayInfo; taps on cells
 * come back to that same method. After a daily win, ShowByWinPanel first draws the month as if the
 * new win were missing, then DropCrown and CupEffect animate the change. ExceptTime carries that
 * held-back day, and stays set until the crown has landed or Show_2 opens a month.
 */
#include "daily/DailyChallengePanel.h"

#include "daily/DailyArt.h"
#include "daily/DailyChallengeItem.h"
#include "daily/DailyDealKey.h"
#include "daily/DailyDeals.h"
#include "daily/YearPanel.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/timer/Timers.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/AppGameHelper.h"
#include "profile/GameData.h"
#include "profile/PlayerData.h"
#include "shell/PromoCalls.h"
#include "shell/localization/LanguageText.h"
#include "shell/panels/AlertPanel.h"
#include "shell/popup/PanelOpen.h"

namespace daily {

using engine::Node;
using profile::DateTime;

namespace {

constexpr float kCellStepX = 95, kCellStepY = -72;
constexpr const char* kCrownName = "CrownImage";

DateTime FirstOfMonth(DateTime t) { return DateTime::FromParts(t.Year(), t.Month(), 1); }

engine::TweenManager* TweensOf(Node* n) { return n ? engine::TweenManager::Of(n) : nullptr; }

}  // namespace

void DailyChallengePanel::Awake() { instance_ = engine::Weak<DailyChallengePanel>(this); }

// The shared instance is cleared only if it still points here, so a newer panel that has replaced
// it in Awake stays registered.
void DailyChallengePanel::OnDestroy() {
  UnRegisterKey("DailyChallengePanel");
  if (instance_.Get() == this) instance_ = {};
  BasePopupPanel::OnDestroy();
}

// Compares month numbers only. The arrows lead to this month and the one before, whose numbers
// always differ.
bool DailyChallengePanel::ShowsCurrentMonth() const { return ReferDateTime.Month() == TrustedNow().Month(); }

int DailyChallengePanel::SelectedDay() const {
  for (const DailyChallengeItem* item : DailyChallengeItemList)
    if (item->SelectItem) return item->DateNumber;
  return 0;
}

// One line per cup, either won or with the days still missing. With g = 12 and n = 30 the first
// cup is won, the second needs 8 more days and the third 18.
std::string DailyChallengePanel::TrophyText(int g, int n) {
  std::string lines[3];
  const int thresholds[3] = {10, 20, n};
  for (int k = 0; k < 3; ++k) {
    const int t = thresholds[k];
    const std::string cup = CupName(k + 1);
    lines[k] = g >= t ? shell::LF("DailyChallenge.Tip", {cup}) : shell::LF("MonthPanel.CupNotFinish1", {std::to_string(t - g), cup});
  }
  return lines[0] + "\n" + lines[1] + "\n" + lines[2];
}

void DailyChallengePanel::Show() {
  chooseTime = TrustedNow().Date();
  Show_2(FirstOfMonth(chooseTime));
}

void DailyChallengePanel::Show_2(DateTime month) {
  // A day still held back by an unfinished crown drop is shown with its real state from here on.
  ExceptTime = 0;
  InitCalendar(month);
  MarkShown(true);
  RegisterScreenChangeAction();
  // Another month of the open panel keeps its one back-key entry.
  UnRegisterKey("DailyChallengePanel");
  RegisterKey("DailyChallengePanel", [this] { OnClick(0); });
}

void DailyChallengePanel::InitCalendar(DateTime month) {
  // The first cell's template position is the grid's origin. It is read once, before the loop
  // below moves that cell to its own weekday column.
  if (!firstPosKnown && !DailyChallengeItemList.empty()) {
    firstPos = DailyChallengeItemList.front()->GetNode()->AnchoredPosition();
    firstPosKnown = true;
  }
  for (DailyChallengeItem* item : DailyChallengeItemList)
    if (item->SelectItem) item->UserUnSelect();
  ReferDateTime = FirstOfMonth(month);
  const int first = ReferDateTime.DayOfWeek();
  const DateTime today = TrustedNow().Date();
  const int n = DateTime::DaysInMonth(ReferDateTime.Year(), ReferDateTime.Month());
  totalDayInMonth = n;
  const std::string title = daily::MonthTitle(ReferDateTime.Month());
  if (MonthTitle) MonthTitle->SetText(title);
  if (MonthTitleForLandscape) MonthTitleForLandscape->SetText(title);
  if (TotalDayText) TotalDayText->SetText(std::to_string(n));
  if (TotalDayHText) TotalDayHText->SetText(std::to_string(n));
  const bool current = ShowsCurrentMonth();
  if (BtnRight) BtnRight->SetInteractable(!current);
  if (BtnLeft) BtnLeft->SetInteractable(current);
  // In the current month the days after today are locked; in another month every day is open.
  const int lastPlayable = current ? today.Day() : n;
  // The loop runs upwards and overwrites this at each unwon day, so the latest unwon playable day
  // ends up chosen. If all are won, the last playable day stays.
  int selected = lastPlayable;
  auto& player = profile::PlayerData::Instance();
  for (std::size_t i = 0; i < DailyChallengeItemList.size(); ++i) {
    DailyChallengeItem* item = DailyChallengeItemList[i];
    Node* cell = item->GetNode();
    // The day comes from the list position, so the list must hold the cells in day order, starting
    // with day 1.
    const int d = static_cast<int>(i) + 1;
    if (d > n) {
      cell->SetActive(false);
      continue;
    }
    cell->SetActive(true);
    // Slots count from the first weekday column. If the month starts in column 3, day 12 has slot
    // 3 + 11 = 14, which is column 0 of row 2: no shift in x and -144 in y.
    const int slot = first + static_cast<int>(i);
    cell->SetAnchoredPosition({firstPos.x + kCellStepX * (slot % 7), firstPos.y + kCellStepY * (slot / 7)});
    if (d <= lastPlayable) {
      const DateTime day = DateTime::FromParts(ReferDateTime.Year(), ReferDateTime.Month(), d);
      int s = player.GetDayDailyInfo(day);
      // The day just won is drawn as unwon, so the dropping crown has an open cell to land on.
      if (ExceptTime != 0 && profile::PlayerData::DayKey(day) == ExceptTime) s = 0;
      item->Init(true, s);
      if (s == 0) selected = d;
    } else {
      item->Init(false, 0);
    }
  }
  // Must follow the loop, because Init clears each cell's selection and sets the reachTime that
  // RefreshDayInfo checks.
  RefreshDayInfo(selected);
  const int g = player.GetMonthDailyInfo(ReferDateTime);
  if (CurrentCup && GetWorld()) SetDailySprite(*GetWorld(), CurrentCup, CupSpriteName(TrophyLevel(g, n)));
  SetBars(g, n);
}

// Portrait and landscape have their own bar and text, and both get the same values so that a
// rotation shows no old state. A total of 0 gives an empty bar.
void DailyChallengePanel::SetBars(int shown, int total) {
  const float fill = total > 0 ? static_cast<float>(shown) / static_cast<float>(total) : 0.f;
  const std::string text = std::to_string(shown) + "/" + std::to_string(total);
  for (engine::Image* bar : {MonthBarImage, MonthBarImageForLandscape})
    if (bar) bar->SetFillAmount(fill);
  for (engine::Text* t : {MonthBarText, MonthBarTextForLandscape})
    if (t) t->SetText(text);
}

void DailyChallengePanel::RefreshDayInfo(int day) {
  chooseTime = DateTime::FromParts(ReferDateTime.Year(), ReferDateTime.Month(), day);
  const std::string date = shell::LF("DailyChallenge.DateShow", {daily::MonthInDate(ReferDateTime.Month()), std::to_string(day)});
  const int s = profile::PlayerData::Instance().GetDayDailyInfo(chooseTime);
  const std::string play = s != 0 ? shell::L("GameOver.Replay") : shell::L("UI.Play");
  const std::string state = shell::L(s != 0 ? "DailyChallenge.TodayComplete" : "DailyChallenge.TodayNotComplete");
  for (engine::Text* t : {DateText, LandscapeDateText})
    if (t) t->SetText(date);
  for (engine::Text* t : {PlayText, LandscapePlayText})
    if (t) t->SetText(play);
  for (engine::Text* t : {NotOpenYetText, LandscapeNotOpenYetText})
    if (t) t->SetText(state);
  // Clears before selecting, so at most one cell is marked and SelectedDay can stop at the first
  // it finds.
  for (DailyChallengeItem* item : DailyChallengeItemList)
    if (item->SelectItem) item->UserUnSelect();
  for (DailyChallengeItem* item : DailyChallengeItemList)
    if (item->DateNumber == day && item->reachTime) item->UserSelect();
}

// Direction 1 acts as the right arrow and -1 as the left one. If that arrow is disabled the swipe
// does nothing, without a sound or an alert. The click sound is played here because no button was
// pressed.
void DailyChallengePanel::OnSwipe(int direction) {
  engine::Button* arrow = direction == 1 ? BtnRight : direction == -1 ? BtnLeft : nullptr;
  if (!arrow || !arrow->IsInteractable()) return;
  PlayBtnClick();
  OnClick(direction == 1 ? 3 : 2);
}

void DailyChallengePanel::Hide() {
  shell::PromoCalls::LoadBannerAd(false);
  MarkShown(false);
  if (GetNode()) GetNode()->SetActive(false);
  UnRegisterKey("DailyChallengePanel");
  CancelScreenChangeEvent();
}

// Index 0 closes, 2 and 3 go to the previous and the current month, 4 tells the trophy progress, 5
// plays the chosen day and 6 opens the year view. Other values do nothing.
void DailyChallengePanel::OnClick(int index) {
  engine::World& w = *GetWorld();
  auto alert = [&w](const std::string& text) {
    if (shell::AlertPanel* a = shell::AlertPanel::Instance(w)) a->Show(text);
  };
  switch (index) {
    case 0: Hide(); break;
    case 2:
      if (ShowsCurrentMonth()) Show_2(FirstOfMonth(TrustedNow()).AddMonths(-1));
      else alert(shell::L("DailyChallenge.Tip2"));
      break;
    case 3:
      if (!ShowsCurrentMonth()) Show_2(FirstOfMonth(TrustedNow()));
      else alert(shell::L("DailyChallenge.Tip1"));
      break;
    case 4:
      alert(TrophyText(profile::PlayerData::Instance().GetMonthDailyInfo(ReferDateTime), totalDayInMonth));
      break;
    case 5: {
      Hide();
      DailyDeals::Of(w).StartDailyGame(DayText(chooseTime), chooseTime.Date());
      break;
    }
    case 6:
      if (!shell::OpenSingleton<YearPanel>(w, YearPanel::kPath)) engine::Log::Info("DailyChallengePanel: no year view");
      break;
    default: break;
  }
}

// Expects the win to be stored already, since the month's count is taken to include it. ExceptTime
// has to be set before InitCalendar, which reads it while drawing the cells.
void DailyChallengePanel::ShowByWinPanel(DateTime showTime) {
  const DateTime day = showTime.Date();
  ExceptTime = profile::PlayerData::DayKey(day);
  celebrating_ = true;
  InitCalendar(FirstOfMonth(day));
  MarkShown(true);
  RegisterScreenChangeAction();
  // Another month of the open panel keeps its one back-key entry.
  UnRegisterKey("DailyChallengePanel");
  RegisterKey("DailyChallengePanel", [this] { OnClick(0); });
  const int c = profile::PlayerData::Instance().GetMonthDailyInfo(ReferDateTime);
  const int n = totalDayInMonth;
  // Replaces the full count that InitCalendar has just shown with the one before this win; the end
  // of the crown drop brings the bars up to c.
  SetBars(c - 1, n);
  DropCrown();
  // Runs only when this win reaches a cup. In a month of 30 days, c = 10 passes level 0 as the old
  // cup and c = 30 passes level 2. InitCalendar has already put the new cup's picture in
  // CurrentCup.
  if (c == 10 || c == 20 || c == n) CupEffect(TrophyLevel(c - 1, n));
  celebrating_ = false;
}

void DailyChallengePanel::DropCrown() {
  Node* crown = CrownImage.Get();
  if (!crown) crown = GetNode()->Find(kCrownName);
  if (!crown) return;
  // Whole days since the first of the month, plus one: for the 17th the difference is 16 days,
  // which gives 17.
  const int day = static_cast<int>((ExceptTime - FirstOfMonth(DateTime(ExceptTime, profile::DateTimeKind::Unspecified)).Ticks()) /
                                   DateTime::TicksPerDay) + 1;
  DailyChallengeItem* cell = nullptr;
  for (DailyChallengeItem* item : DailyChallengeItemList)
    if (item->DateNumber == day) cell = item;
  if (!cell || !cell->CompleteIcon1) return;
  // The crown must share the icon's parent, because the tween below aims at the icon's local
  // position. As last sibling it is drawn over the cell's other parts.
  crown->SetParent(cell->CompleteIcon1->Parent(), true);
  crown->SetAsLastSibling();
  engine::TweenManager* tweens = TweensOf(crown);
  if (!tweens) return;
  const int n = totalDayInMonth;
  // The callbacks run after this method has returned, when panel, crown or cell may be gone, so
  // they hold weak handles and check each one.
  engine::Weak<DailyChallengePanel> self(this);
  engine::Weak<Node> crownRef(crown);
  engine::Weak<DailyChallengeItem> cellRef(cell);
  tweens->Scale(crown, 0.f, 0.6f).SetDelay(0.5f).SetUpdate(true);
  // Starts with the shrinking above, and both last from 0.5 s to 1.1 s. The win panel is hidden
  // only when the move begins, so it covers the calendar until the crown falls.
  tweens->MoveLocal(crown, cell->CompleteIcon1->LocalPosition(), 0.6f)
      .SetDelay(0.5f)
      .SetUpdate(true)
      .OnStart([self] {
        DailyChallengePanel* p = self.Get();
        if (!p) return;
        p->PlayOnShot("crown_drop");
        for (shell::PanelComponent* open : shell::OpenPanels(*p->GetWorld()))
          if (std::string(open->PanelName()) == "DailyChallengeWinPanel")
            if (auto* win = dynamic_cast<shell::BasePopupPanel*>(open)) win->Hide();
      })
      .OnComplete([self, crownRef, cellRef, n] {
        DailyChallengePanel* p = self.Get();
        if (!p) return;
        p->ExceptTime = 0;
        if (DailyChallengeItem* c = cellRef.Get()) {
          // Init drops the selection, so it is remembered here and put back. Init reads the stored
          // result itself, which now shows the win.
          const bool selected = c->SelectItem;
          c->Init(true);
          if (selected) c->UserSelect();
        }
        if (Node* crownNode = crownRef.Get()) {
          if (auto* img = crownNode->GetComponent<engine::Image>())
            if (auto* t = TweensOf(crownNode))
              t->Fade(img, 0.f, 0.1f).SetUpdate(true).OnComplete([crownRef] {
                if (Node* gone = crownRef.Get()) gone->Destroy();
              });
        }
        p->CrownImage = {};
        const int c = profile::PlayerData::Instance().GetMonthDailyInfo(p->ReferDateTime);
        // The numbers change at once, while the bars glide from their present fill to the new one
        // in half a second.
        const std::string text = std::to_string(c) + "/" + std::to_string(n);
        for (engine::Text* t : {p->MonthBarText, p->MonthBarTextForLandscape})
          if (t) t->SetText(text);
        const float to = n > 0 ? static_cast<float>(c) / static_cast<float>(n) : 0.f;
        for (engine::Image* bar : {p->MonthBarImage, p->MonthBarImageForLandscape})
          if (bar)
            if (auto* t = TweensOf(bar->GetNode()))
              t->Float(bar->GetNode(), [bar] { return bar->FillAmount(); }, [bar](float v) { bar->SetFillAmount(v); },
                       to, 0.5f)
                  .SetUpdate(true);
      });
}

// Swaps the old cup for the new one in timed steps. A copy with the old picture fills the place
// while the real cup is hidden; at 1.2 s, just after the crown has landed at 1.1 s, the real one
// appears at triple size and shrinks to normal by 1.7 s.
void DailyChallengePanel::CupEffect(int previousLevel) {
  if (!CurrentCup) return;
  Node* cup = CurrentCup->GetNode();
  Node* parent = cup->Parent();
  engine::World& w = *GetWorld();
  // The old cup stays in place for a moment behind the new one.
  if (Node* old = parent->Find("TempCurrentCup")) old->Destroy();
  Node* temp = parent->CreateChild("TempCurrentCup");
  // The cup's layout must be copied before the cup is enlarged below, or the copy would show at
  // triple size.
  temp->SetAnchors(cup->AnchorMin(), cup->AnchorMax());
  temp->SetPivot(cup->Pivot());
  temp->SetSize(cup->Size());
  temp->SetAnchoredPosition(cup->AnchoredPosition());
  temp->SetLocalScale(cup->LocalScale());
  auto* img = temp->AddComponent<engine::Image>(DailySprite(w, CupSpriteName(previousLevel)));
  img->SetPreserveAspect(true);
  // The copy is only a picture and must not catch taps meant for the cup.
  img->SetRaycastTarget(false);
  engine::Weak<Node> tempRef(temp);
  // At 2.0 s the new cup has reached its final size and covers the place, so the copy can go
  // before the jump starts.
  if (auto* timers = w.FindService<engine::Timers>())
    timers->After(2.0, [tempRef] {
      if (Node* t = tempRef.Get()) t->Destroy();
    }, this, engine::TimeMode::Unscaled);
  // Puts the cup after its copy in the sibling order, so it is drawn in front while both are
  // visible.
  cup->SetAsLastSibling();
  cup->SetActive(false);
  cup->SetLocalScale({3, 3, 1});
  engine::Weak<Node> cupRef(cup);
  if (auto* timers = w.FindService<engine::Timers>())
    timers->After(1.2, [cupRef] {
      Node* c = cupRef.Get();
      if (!c) return;
      c->SetActive(true);
      engine::TweenManager* tweens = TweensOf(c);
      if (!tweens) return;
      tweens->Scale(c, 1.f, 0.5f).SetUpdate(true);
      // The delay counts from the cup's appearance at 1.2 s, so the jump begins at about 2.2 s. It
      // ends where it started, as its target is the cup's own position.
      tweens->JumpLocal(c, c->LocalPosition(), 20, 2, 0.5f).SetDelay(1.0f).SetUpdate(true);
    }, this, engine::TimeMode::Unscaled);
}

void DailyChallengePanel::DeviceChangeOnOnScreenChange() {
  BasePopupPanel::DeviceChangeOnOnScreenChange();
  Node* root = GetNode();
  // A panel that is being destroyed must not ask for a banner again.
  if (!root || root->IsDestroying()) return;
  // The banner has room below the portrait sheet only.
  shell::PromoCalls::LoadBannerAd(shell::IsPortraitLayout(GetWorld()));
}

}  // namespace daily
