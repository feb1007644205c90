/*
 * Lets a headless run read the trusted clock and work the daily calendar through the same panels,
 * buttons and pointer taps as a player. RegisterDailyCommands hooks up two commands and a state
 * provider, whose answers are built by TimeState and CalendarState from the live objects. Opening
 * a given day runs through OpenCalendar, an arrow button if the month differs, and TapDay. A step
 * that cannot be done throws a CommandError, and what was opened before it stays open.
 */
#include "daily/DailyCommands.h"

#include "daily/DailyArt.h"
#include "daily/DailyChallengeItem.h"
#include "daily/DailyChallengePanel.h"
#include "daily/DailyDealKey.h"
#include "daily/DailyDeals.h"
#include "daily/TimeManager.h"
#include "engine/app/CommandMode.h"
#include "engine/app/Json.h"
#include "engine/core/World.h"
#include "engine/core/Node.h"
#include "engine/input/PointerInput.h"
#include "engine/net/Http.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/NewGamePage.h"
#include "shell/ShellCommands.h"
#include "shell/TimeCalls.h"
#include "shell/panels/AlertPanel.h"
#include "shell/popup/BasePopupPanel.h"

namespace daily {

namespace {

// Gives the dashed form, such as "2024-12-25", for reading; DayText's form without dashes is the
// one used in keys.
std::string DateOnly(profile::DateTime t) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.Year(), t.Month(), t.Day());
  return text;
}

// Lets requests under way come back before the answer is read, as the frames
// of the command mode do.
void SettleRequests(engine::World& world) {
  if (auto* http = world.FindService<engine::HttpClient>()) http->WaitUntilIdle(30);
}

// The calendar as the new-game panel's daily button opens it: only with
// trusted time, else the alert DailyNetFail. Null when it did not open.
DailyChallengePanel* OpenCalendar(engine::World& world) {
  if (!shell::TimeCalls::TimeSync()) {
    if (shell::AlertPanel* alert = shell::AlertPanel::Instance(world)) alert->Show(shell::AlertStatus::DailyNetFail);
    return nullptr;
  }
  // With a new-game page the panel opens through that page; without one it opens directly in the
  // world.
  if (game::NewGamePage* page = game::NewGamePage::Instance()) page->OpenPanel(DailyChallengePanel::kPath);
  else shell::BasePopupPanel::OpenPanel(world, DailyChallengePanel::kPath);
  DailyChallengePanel* panel = DailyChallengePanel::Instance();
  // If the instance exists but does not count as shown after the opening, its node is activated
  // first and then Show() runs.
  if (panel && !panel->IsShown()) {
    panel->GetNode()->SetActive(true);
    panel->Show();
  }
  return panel;
}

// Takes the middle of the local rectangle, wherever the node's origin lies: x = 0 and w = 80 give
// a local x of 40, x = -40 gives 0. LocalToWorld then applies the node's placement.
engine::Vec2 Centre(const engine::Node* n) {
  const engine::Rect r = n->LocalRect();
  return n->LocalToWorld({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
}

// A pointer tap on the cell of `day` in the shown month.
void TapDay(engine::World& world, DailyChallengePanel& panel, int day) {
  // The day number alone is not enough, as an inactive cell may carry it too; only a cell active
  // in the hierarchy can be tapped.
  DailyChallengeItem* cell = nullptr;
  for (DailyChallengeItem* item : panel.DailyChallengeItemList)
    if (item->DateNumber == day && item->GetNode()->ActiveInHierarchy()) cell = item;
  if (!cell) throw engine::CommandError("day " + std::to_string(day) + " is not in the shown month");
  auto* input = world.FindService<engine::PointerInput>();
  if (!input) throw engine::CommandError("no pointer input");
  const engine::Vec2 p = Centre(cell->GetNode());
  // The topmost hit must be the cell or something inside it. Otherwise another element would take
  // the tap, so the command fails instead of pressing the wrong thing.
  engine::Node* hit = input->Raycast(p);
  if (!hit || !(hit == cell->GetNode() || hit->IsChildOf(cell->GetNode())))
    throw engine::CommandError("the cell of day " + std::to_string(day) + " is covered");
  // Press and release at the same point make a tap and not a drag.
  input->Press(p.x, p.y);
  input->Release(p.x, p.y);
}

// Opens the calendar, goes to the month of `dayText` with the arrow buttons
// and taps the day, as a player does.
DailyChallengePanel& OpenCalendarOn(engine::World& world, const std::string& dayText) {
  // The text is checked before anything opens, so a malformed day leaves the screen as it was. The
  // month and day limits come later because they need the trusted date, which OpenCalendar has
  // made sure of.
  const auto day = ParseDayText(dayText);
  if (!day) throw engine::CommandError("not a day: " + dayText + " (yyyyMMdd)");
  DailyChallengePanel* panel = OpenCalendar(world);
  if (!panel) throw engine::CommandError("no trusted time: the alert DailyNetFail shows");
  const profile::DateTime today = TrustedNow();
  const bool current = day->Year() == today.Year() && day->Month() == today.Month();
  // Counting back from the first of the month handles the turn of the year and months of different
  // length: 2025-01-31 gives 2025-01-01 and then 2024-12-01.
  const profile::DateTime previous = profile::DateTime::FromParts(today.Year(), today.Month(), 1).AddMonths(-1);
  const bool last = day->Year() == previous.Year() && day->Month() == previous.Month();
  if (!current && !last) throw engine::CommandError("only this month and the one before can be shown");
  // Today itself passes; only later days of this month are refused.
  if (current && day->Day() > today.Day()) throw engine::CommandError("day " + dayText + " is not open yet");
  // One click is enough, since only two months are accepted here: button 3 leads to the current
  // month, button 2 to the one before. This must precede TapDay, which searches the cells of the
  // month on show.
  if (current != panel->ShowsCurrentMonth()) shell::ClickPanelButton(world, "DailyChallengePanel", current ? 3 : 2);
  TapDay(world, *panel, day->Day());
  return *panel;
}

// A closed calendar gives only "open": false. Widgets the panel lacks are reported as empty text,
// zero or false, so the other members are present whenever it is open.
engine::Json CalendarState() {
  engine::Json r = engine::Json::object();
  DailyChallengePanel* panel = DailyChallengePanel::Instance();
  r["open"] = panel && panel->IsShown() && panel->GetNode()->ActiveInHierarchy();
  if (!panel || !r["open"].get<bool>()) return r;
  char month[16];
  std::snprintf(month, sizeof month, "%04d-%02d", panel->ReferDateTime.Year(), panel->ReferDateTime.Month());
  r["month"] = month;
  r["title"] = panel->MonthTitle ? panel->MonthTitle->GetText() : "";
  r["selected"] = panel->SelectedDay();
  r["date"] = panel->DateText ? panel->DateText->GetText() : "";
  r["play"] = panel->PlayText ? panel->PlayText->GetText() : "";
  r["status"] = panel->NotOpenYetText ? panel->NotOpenYetText->GetText() : "";
  r["bar"] = panel->MonthBarText ? panel->MonthBarText->GetText() : "";
  r["fill"] = panel->MonthBarImage ? panel->MonthBarImage->FillAmount() : 0.f;
  r["cup"] = panel->CurrentCup && panel->CurrentCup->GetSprite() ? panel->CurrentCup->GetSprite()->Name() : "";
  r["left"] = panel->BtnLeft && panel->BtnLeft->IsInteractable();
  r["right"] = panel->BtnRight && panel->BtnRight->IsInteractable();
  engine::Json cells = engine::Json::array();
  for (DailyChallengeItem* item : panel->DailyChallengeItemList) {
    // Cells that are switched off are left out, so the list holds just the cells in use.
    if (!item->GetNode()->ActiveSelf()) continue;
    engine::Json c = engine::Json::object();
    c["day"] = item->DateNumber;
    c["playable"] = item->reachTime;
    c["state"] = item->completeStatus;
    c["selected"] = item->SelectItem;
    // The crown is tested first and wins if both icons are active; with neither, the cell counts
    // as showing its number.
    const char* shows = "number";
    if (item->CompleteIcon1 && item->CompleteIcon1->ActiveSelf()) shows = "crown";
    else if (item->CompleteIcon2 && item->CompleteIcon2->ActiveSelf()) shows = "check";
    c["shows"] = shows;
    cells.push_back(c);
  }
  r["cells"] = cells;
  return r;
}

}  // namespace

// Without a TimeManager the answer holds only "exists": false.
engine::Json TimeState() {
  engine::Json r = engine::Json::object();
  TimeManager* m = TimeManager::Init();
  r["exists"] = m != nullptr;
  if (!m) return r;
  r["sync"] = m->TimeSync;
  r["complete"] = m->SyncTimeComplete;
  // LastSource() is reported only while TimeSync holds, so an unsynchronised clock never names a
  // source.
  r["source"] = m->TimeSync ? SyncTypeName(m->LastSource()) : "NoSync";
  r["trycount"] = m->trycount;
  // One reading serves both texts below, so "now" and "today" cannot fall on different sides of
  // midnight.
  const profile::DateTime now = m->Now();
  r["now"] = profile::RoundTripText(now);
  r["today"] = DateOnly(now);
  engine::Json asked = engine::Json::array();
  for (const std::string& url : m->AskedUrls()) asked.push_back(url);
  r["asked"] = asked;
  return r;
}

void RegisterDailyCommands(engine::World& world) {
  auto* cmd = world.FindService<engine::CommandMode>();
  if (!cmd) return;
  // The handlers copy this pointer and run later, so the world must outlive its registered
  // commands.
  engine::World* w = &world;
  cmd->Register(
      "time",
      [w](const engine::CommandMode::Args& args) {
        if (!args.empty()) {
          if (args[0] != "sync") throw engine::CommandError("usage: time [sync]");
          TimeManager* m = TimeManager::Init();
          if (!m) throw engine::CommandError("no trusted clock");
          // The start only sends requests; SettleRequests then waits, so that the state below can
          // include their replies.
          m->StartTimeSync();
          SettleRequests(*w);
        }
        engine::Json r = engine::Json::object();
        r["time"] = TimeState();
        return r;
      },
      "time [sync]: the trusted clock (TimeSync, source, Now()); \"sync\" starts a new synchronisation first");
  cmd->Register(
      "daily",
      [w](const engine::CommandMode::Args& args) {
        if (args.empty() || (args[0] != "open" && args[0] != "play" && args[0] != "tap"))
          throw engine::CommandError("usage: daily open [yyyyMMdd] | daily play yyyyMMdd | daily tap DAY");
        if (args[0] == "open") {
          // With a day, "open" also selects it by a tap; without one it just opens the calendar.
          if (args.size() > 1) OpenCalendarOn(*w, args[1]);
          else if (!OpenCalendar(*w)) throw engine::CommandError("no trusted time: the alert DailyNetFail shows");
        } else if (args[0] == "play") {
          engine::CommandMode::ExpectCount(args, 2, "daily play yyyyMMdd");
          // The day must be selected before button 5 is clicked, because that button carries no
          // day of its own.
          OpenCalendarOn(*w, args[1]);
          shell::ClickPanelButton(*w, "DailyChallengePanel", 5);
        } else {
          engine::CommandMode::ExpectCount(args, 2, "daily tap DAY");
          // Unlike the other two forms, "tap" does not open the calendar; it works on the month
          // already shown.
          DailyChallengePanel* panel = DailyChallengePanel::Instance();
          if (!panel || !panel->IsShown()) throw engine::CommandError("the calendar is not open");
          TapDay(*w, *panel, engine::CommandMode::IntArg(args, 1, "DAY"));
        }
        engine::Json r = engine::Json::object();
        r["calendar"] = CalendarState();
        return r;
      },
      "daily open [yyyyMMdd] | daily play yyyyMMdd | daily tap DAY: the calendar as the daily button opens it, on a "
      "day (arrows and a tap on its cell), and that day's game (the play button)");
  cmd->AddStateProvider("daily", [w] {
    engine::Json r = engine::Json::object();
    r["time"] = TimeState();
    r["calendar"] = CalendarState();
    // FindService is used and not DailyDeals::Of, which would create the service merely because
    // the state was asked for.
    if (auto* deals = w->FindService<DailyDeals>()) {
      engine::Json d = engine::Json::object();
      d["loading"] = deals->IsLoading();
      d["source"] = deals->LastSource();
      engine::Json asked = engine::Json::array();
      // An entry can be empty: an attempt is noted before its address is found to be missing.
      for (const auto& a : deals->Attempts()) asked.push_back(a.url);
      d["asked"] = asked;
      r["deal"] = d;
    }
    return r;
  });
}

}  // namespace daily
