/*
 * Plays random games through the driver and compares the page with a model of the rules. Play sets
 * up each game and calls Step until it returns false, maxSteps is reached or a failure is
 * recorded. Step copies the page into a TableModel, rolls one action, performs it on the page and,
 * where the rules can tell the result, on the copy, then waits for the table to settle and
 * compares the two. The copy is taken afresh at each step, so a difference points at the step just
 * made. The first failure ends the whole run.
 */
#include "game/GameBot.h"

#include <vector>

#include "engine/core/World.h"
#include "engine/screen/Screen.h"
#include "game/GameDriver.h"
#include "game/NewGamePage.h"
#include "game/PokerCard.h"
#include "game/rules/MoveRules.h"
#include "game/rules/TableModel.h"
#include "profile/CommonSetting.h"
#include "profile/GameData.h"

namespace game {

namespace {

Column FacesOfCards(const std::vector<PokerCard*>& cards) {
  Column out;
  for (const PokerCard* c : cards) out.push_back({c->CardSuit, c->CardNumber, c->IsBack(), 0});
  return out;
}

// The move count comes from GameData, not from the page, so both must be up to date when the copy
// is taken.
TableModel ModelOf(const NewGamePage& page) {
  TableModel m;
  m.columns = page.AllFaces();
  m.stock = FacesOfCards(page.washedCardsList);
  m.collected = FacesOfCards(page.CollectionCardsList_1);
  for (const auto& s : page.StepActions) m.steps.push_back({s.From, s.To, s.CardCount, s.PreCardIsBack});
  m.score = page.score;
  m.moves = profile::GameData::Instance().steps;
  return m;
}

// One word per card, with "#" in front when face down: "#13/2 " is a face-down 13 of suit 2.
// Comparing these texts compares order, number, suit and side at once, and the same text serves in
// the failure message.
std::string ColumnText(const Column& col) {
  std::string t;
  for (const CardFace& f : col) t += (f.isBack ? "#" : "") + std::to_string(f.number) + "/" + std::to_string(f.suit) + " ";
  return t;
}

std::string StepsText(const std::vector<StepRecord>& steps) {
  std::string t;
  for (const auto& s : steps)
    t += std::to_string(s.From) + "_" + std::to_string(s.To) + "_" + std::to_string(s.CardCount) + "_" +
         (s.PreCardIsBack ? "True" : "False") + "|";
  return t;
}

}  // namespace

// Columns and undo records are compared in full, but the stock and the removed cards by count
// alone, so a changed order in those two lists is not reported.
std::string GameBot::Differences(const TableModel& model, const NewGamePage& page) {
  const TableModel shown = ModelOf(page);
  std::string d;
  for (int c = 0; c < kColumnCount; ++c)
    if (ColumnText(shown.columns[c]) != ColumnText(model.columns[c]))
      d += " column " + std::to_string(c) + " shows [" + ColumnText(shown.columns[c]) + "], the rules [" +
           ColumnText(model.columns[c]) + "];";
  if (shown.stock.size() != model.stock.size()) d += " stock " + std::to_string(shown.stock.size()) + " vs " + std::to_string(model.stock.size()) + ";";
  if (shown.collected.size() != model.collected.size()) d += " removed " + std::to_string(shown.collected.size()) + " vs " + std::to_string(model.collected.size()) + ";";
  if (shown.score != model.score) d += " score " + std::to_string(shown.score) + " vs " + std::to_string(model.score) + ";";
  if (shown.moves != model.moves) d += " moves " + std::to_string(shown.moves) + " vs " + std::to_string(model.moves) + ";";
  if (StepsText(shown.steps) != StepsText(model.steps)) d += " undo [" + StepsText(shown.steps) + "] vs [" + StepsText(model.steps) + "];";
  return d;
}

BotReport GameBot::Play(int games, int maxSteps) {
  BotReport report;
  for (int g = 0; g < games && report.failure.empty(); ++g) {
    NewGamePage* page = driver_.Page();
    if (!page) {
      report.failure = "no page";
      break;
    }
    auto& setting = profile::CommonSetting::Instance();
    // The modes take turns by game number: games 0, 1, 2, 3 use 1, 2, 4, 1. The settings must be
    // in place before NewRandomGame deals.
    setting.PlayCardMode = (g % 3 == 0) ? 1 : (g % 3 == 1 ? 2 : 4);
    setting.TapToMove = Random(2) == 0;
    setting.UnlimitedDealCard = Random(2) == 0;
    page->NewRandomGame(false);
    driver_.Wait(1.8f);
    ++report.games;
    for (int s = 0; s < maxSteps && report.failure.empty(); ++s) {
      if (!Step(report)) break;
    }
  }
  return report;
}

// Returns false when this game is over, by a win, a loss or a failure; only a failure also fills
// report.failure, which is what stops Play altogether.
bool GameBot::Step(BotReport& report) {
  NewGamePage* page = driver_.Page();
  std::string error;
  const int roll = Random(100);
  // The model takes the step only when the page takes input now.
  TableModel model = ModelOf(*page);
  // With input blocked or cards still in the hand the page may ignore the action while the model
  // would carry it out, so such a step is not compared.
  bool predicted = page->State() == profile::GameState::Playing && !page->MaskBlocking() &&
                   page->SelectedCardsList.empty();
  const auto& setting = profile::CommonSetting::Instance();
  if (roll < 55) {
    // A drag: mostly legal, sometimes anywhere.
    std::vector<std::pair<int, int>> lifts;
    const Columns faces = page->AllFaces();
    for (int c = 0; c < kColumnCount; ++c) {
      const int start = LiftableStart(faces[c]);
      // Each face-up card from the start of the liftable run to the end of the column is a
      // possible grip, so a run of three gives three lifts. The clamp keeps a negative start from
      // being used as an index.
      for (int i = std::max(0, start); i < static_cast<int>(faces[c].size()); ++i)
        if (!faces[c][i].isBack) lifts.push_back({c, i});
    }
    if (!lifts.empty()) {
      auto [c, i] = lifts[Random(static_cast<int>(lifts.size()))];
      Column run(faces[c].begin() + i, faces[c].end());
      std::vector<int> targets;
      const auto allowed = DropPermissions(faces, c, run);
      for (int t = 0; t < kColumnCount; ++t)
        if (allowed[t]) targets.push_back(t);
      // Four drags in five go to a permitted column when there is one.
      const bool legal = !targets.empty() && Random(5) != 0;
      const int to = legal ? targets[Random(static_cast<int>(targets.size()))] : Random(10);
      // A drop anywhere lands where the geometry says: the model cannot tell.
      if (legal) model.Move(c, i, to);
      else predicted = false;
      driver_.Drag(c, i, to, error, 3 + Random(4));
    }
  } else if (roll < 68) {
    const int c = Random(10);
    const int size = static_cast<int>(page->DealCardsTotalList[c].size());
    const int back = 1 + Random(2);
    if (size > 0) {
      const int index = std::max(0, size - back);
      // With TapToMove off the model is left alone, so the comparison then demands that the tap
      // changed nothing.
      if (setting.TapToMove && model.CanLift(c, index)) {
        const int target = model.TapToMove(c, index);
        if (target >= 0) model.Move(c, index, target, true);
      }
      driver_.Tap(c, -back, error);
    }
  } else if (roll < 78) {
    model.StockDeal(setting.UnlimitedDealCard);
    driver_.Stock(error);
  } else if (roll < 89) {
    model.Undo();
    driver_.Undo(error);
  } else if (roll < 91) {
    // The device turns.
    if (auto* screen = driver_.World().FindService<engine::Screen>()) screen->SetSize(screen->Height(), screen->Width());
    // The model is not touched here, so after the turn the page must still show the same cards,
    // score, moves and undo list.
    driver_.Frames(2);
  } else if (roll < 93) {
    // The program pauses and the game is continued from the record.
    const size_t undo = page->StepActions.size();
    page->SaveOnPause();
    if (page->State() == profile::GameState::Playing) {
      // The table is rebuilt from the record just saved; the same number of undo steps as before
      // shows that the history came back too. The later comparison checks the cards against the
      // model taken before the pause.
      page->StartGame(false);
      driver_.Frames(1);
      if (page->State() != profile::GameState::Playing || page->StepActions.size() != undo) {
        report.failure = "step " + std::to_string(report.steps) + ": the saved game did not continue as saved";
        return false;
      }
    }
  } else {
    // A hint may not alter the table either: the untouched model is compared with the page
    // afterwards.
    driver_.HintButton(error);
    driver_.Wait(0.3f);
  }
  driver_.Wait(0.35f);
  if (predicted) {
    // Removals and turn-ups take their time on the page; the model's are done.
    for (int i = 0; i < 40 && page->MaskBlocking() && page->State() == profile::GameState::Playing; ++i)
      driver_.Wait(0.1f);
    // The loop above waits at most 40 times 0.1, about 4 seconds. A game that ended meanwhile is
    // no longer Playing and is not compared.
    if (page->SelectedCardsList.empty() && page->State() == profile::GameState::Playing) {
      const std::string d = Differences(model, *page);
      if (!d.empty()) {
        report.failure = "step " + std::to_string(report.steps + 1) + " (roll " + std::to_string(roll) +
                         "): the page differs from the rules:" + d;
        return false;
      }
    }
  }
  ++report.steps;
  std::string why;
  if (!page->CheckCardInvariant(&why)) {
    report.failure = "step " + std::to_string(report.steps) + ": " + why;
    return false;
  }
  // Cards left in the hand go back now; otherwise the next step would start with a lifted run and
  // could not be predicted.
  if (!page->SelectedCardsList.empty()) page->CancelSelectCardList(true);
  if (page->LostShown()) {
    ++report.losses;
    return false;
  }
  const auto state = page->State();
  if (state == profile::GameState::Win || state == profile::GameState::LevelClear) {
    ++report.wins;
    driver_.Wait(2.0f);
    return false;
  }
  // This is the highest number of runs removed at the end of a step that left its game going, over
  // all games, not a sum.
  report.removals = std::max(report.removals, page->RemovedRuns());
  return true;
}

}  // namespace game
